#pragma once

// A deliberately naive model of the blend and alpha effects, written straight
// from the written rules with plain integer arithmetic (no lookup tables):
// which destination pixel reads which source pixel, and what every rule does
// to one destination pixel. The tests compare the planes against it.
#include "support/BlitGeometry.h"
#include "draw/DrawTestSupport.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace blendmodel {

using ::Geometry;
using ::GeometryRanges;
using ::RandomGeometry;

// ---------------------------------------------------------------- arithmetic

inline int Mul(int k, int j)
{
    return k * j / 255;
}
inline int Inv(int k, int j)
{
    return j * (255 - k) / 255;
}
// d moved toward s by k / 255, the step truncated toward zero.
inline int Move(int d, int s, int k)
{
    const int step = (s - d) * k / 255; // C++ division truncates toward zero
    return d + step;
}

inline bool IsWord16(int t)
{
    return t == 3 || t == 4;
}
inline bool IsAlpha16(int t)
{
    return t == 10 || t == 11;
}
inline bool IsAlpha32(int t)
{
    return t == 12 || t == 13;
}
inline bool IsPlain32(int t)
{
    return t == 7 || t == 8;
}
inline bool Is555(int t)
{
    return t == 4 || t == 11;
}
inline bool IsAlphaType(int t)
{
    return t >= 10 && t <= 13;
}

inline int Word(const BYTE* p)
{
    return p[0] | p[1] << 8;
}
inline void PutWord(std::vector<BYTE>& px, int w)
{
    px[0] = static_cast<BYTE>(w);
    px[1] = static_cast<BYTE>(w >> 8);
}

// Each channel of a 16-bit colour word times l / 15, truncated (bit 15 of a
// 555 word ignored).
inline int Level(bool is555, int l, int p)
{
    if (is555) {
        const int r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
        return (r * l / 15) << 10 | (g * l / 15) << 5 | (b * l / 15);
    }
    const int r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return (r * l / 15) << 11 | (g * l / 15) << 5 | (b * l / 15);
}

struct Rgb
{
    int r, g, b;
};
// The 8-bit channels of a colour word (low bits zero).
inline Rgb Widen(bool is555, int p)
{
    if (is555) return Rgb{((p >> 10) & 31) << 3, ((p >> 5) & 31) << 3, (p & 31) << 3};
    return Rgb{((p >> 11) & 31) << 3, ((p >> 5) & 63) << 2, (p & 31) << 3};
}
inline int Pack(bool is555, Rgb c)
{
    if (is555) return (c.r & 0xF8) << 7 | (c.g & 0xF8) << 2 | (c.b >> 3);
    return (c.r & 0xF8) << 8 | (c.g & 0xFC) << 3 | (c.b >> 3);
}

// ---------------------------------------------------------------- one pixel

// The blend at one weight w (0-255): the one-ratio blends, the ratio-scaled
// alpha blit and the pattern blit.
inline void OneWeight(int dt, int st, std::vector<BYTE>& d, const BYTE* s, int w)
{
    if (IsWord16(dt) && st == dt) {
        const int sw = Word(s), dw = Word(d.data());
        if (sw == dw) return;
        const int l = w >> 4;
        PutWord(d, Level(Is555(dt), 15 - l, dw) + Level(Is555(dt), l, sw));
    } else if (IsWord16(dt)) {
        const int l = Mul(w, 16 * (s[2] & 15)) >> 4;
        PutWord(d, Level(Is555(dt), 15 - l, Word(d.data())) + Level(Is555(dt), l, Word(s)));
    } else if (IsAlpha16(dt)) {
        const int k = Mul(16 * (s[2] & 15), w);
        const Rgb cs = Widen(Is555(dt), Word(s)), cd = Widen(Is555(dt), Word(d.data()));
        PutWord(d, Pack(Is555(dt), Rgb{Mul(k, cs.r) + Inv(k, cd.r), Mul(k, cs.g) + Inv(k, cd.g),
                                       Mul(k, cs.b) + Inv(k, cd.b)}));
    } else {
        const int k = IsAlpha32(st) ? Mul(s[3], w) : w;
        for (int i = 0; i < 3; ++i)
            d[i] = static_cast<BYTE>(Move(d[i], s[i], k));
        if (IsPlain32(dt)) d[3] = 0;
        if (IsAlpha32(dt)) d[3] = 255;
    }
}

// Source at rs plus destination at rd, wrapping.
inline void TwoRatios(int dt, int st, std::vector<BYTE>& d, const BYTE* s, int rs, int rd)
{
    if (IsWord16(dt) && st == dt) {
        PutWord(d, Level(Is555(dt), rs >> 4, Word(s)) + Level(Is555(dt), rd >> 4, Word(d.data())));
    } else if (IsWord16(dt)) {
        const int ls = Mul(rs, 16 * (s[2] & 15)) >> 4;
        const int ld = Mul(rd, 240) >> 4;
        PutWord(d, Level(Is555(dt), ls, Word(s)) + Level(Is555(dt), ld, Word(d.data())));
    } else if (IsAlpha16(dt)) {
        const int ws = Mul(16 * (s[2] & 15), rs), wd = Mul(16 * (d[2] & 15), rd);
        const Rgb cs = Widen(Is555(dt), Word(s)), cd = Widen(Is555(dt), Word(d.data()));
        PutWord(d, Pack(Is555(dt),
                        Rgb{(Mul(ws, cs.r) + Mul(wd, cd.r)) & 255, (Mul(ws, cs.g) + Mul(wd, cd.g)) & 255,
                            (Mul(ws, cs.b) + Mul(wd, cd.b)) & 255}));
    } else {
        const int a = IsAlpha32(st) ? Mul(s[3], rs) : rs;
        const int b = IsAlpha32(dt) ? Mul(d[3], rd) : rd;
        for (int i = 0; i < 3; ++i)
            d[i] = static_cast<BYTE>(Mul(a, s[i]) + Mul(b, d[i]));
        if (IsPlain32(dt)) d[3] = 0;
        if (IsAlpha32(dt)) d[3] = 255;
    }
}

// The alpha blit by the source's own alpha.
inline void Alpha(int dt, int st, std::vector<BYTE>& d, const BYTE* s)
{
    if (IsWord16(dt)) {
        const int a = s[2] & 15;
        PutWord(d, Level(Is555(dt), 15 - a, Word(d.data())) + Level(Is555(dt), a, Word(s)));
    } else if (IsAlpha16(dt)) {
        const int as = (s[2] & 15) * 16, ad = (d[2] & 15) * 16;
        const int t = Mul(ad, 240 - as);
        const int sum = as + t;
        d[2] = static_cast<BYTE>(sum >> 4);
        if (sum == 0) return;
        PutWord(d, Level(Is555(dt), as * 15 / sum, Word(s)) + Level(Is555(dt), t * 15 / sum, Word(d.data())));
    } else if (IsAlpha32(dt)) {
        const int as = s[3];
        const int t = Mul(d[3], 255 - as);
        if (as + t == 0) return;
        const int ws = as * 255 / (as + t), wd = t * 255 / (as + t);
        for (int i = 0; i < 3; ++i)
            d[i] = static_cast<BYTE>(Mul(ws, s[i]) + Mul(wd, d[i]));
        d[3] = 255;
    } else {
        (void)st;
        for (int i = 0; i < 3; ++i)
            d[i] = static_cast<BYTE>(Move(d[i], s[i], s[3]));
        if (IsPlain32(dt)) d[3] = 0;
    }
}

// Whether source pixel s of type st counts as the key K.
inline bool IsKey(int st, const BYTE* s, DWORD key)
{
    if (IsWord16(st) || IsAlpha16(st)) return Word(s) == static_cast<int>(key & 0xFFFF);
    if (IsPlain32(st)) {
        const DWORD v = s[0] | s[1] << 8 | s[2] << 16 | static_cast<DWORD>(s[3]) << 24;
        return v == key;
    }
    return s[0] == (key & 255) && s[1] == ((key >> 8) & 255) && s[2] == ((key >> 16) & 255);
}

// The alpha ramp, entry by entry from its three parts.
inline std::vector<int> Ramp(long long t1, long long t2, long long a, long long b)
{
    std::vector<int> ramp(256);
    for (long long i = 0; i < 256; ++i) {
        if (i <= t1) ramp[i] = static_cast<int>(a & 255);
        if (i > t1 && i < t2) {
            long long v = a + (b - a) * (i - t1) / (t2 - t1);
            ramp[i] = static_cast<int>(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    }
    for (long long i = t2 < 0 ? 0 : t2; i < 256; ++i)
        ramp[i] = static_cast<int>(b & 255);
    return ramp;
}

// Alpha from the source's grey (blue widened to 8 bits) through the ramp.
inline void GreyAlpha(int dt, int st, std::vector<BYTE>& d, const BYTE* s, const std::vector<int>& ramp)
{
    int grey;
    if (IsWord16(st) || IsAlpha16(st))
        grey = (Word(s) & 31) * 8;
    else
        grey = (st == 5 || st == 7 || st == 12) ? s[0] : s[2];
    if (IsAlpha16(dt))
        d[2] = static_cast<BYTE>(ramp[grey] >> 4);
    else
        d[3] = static_cast<BYTE>(ramp[grey]);
}

// ---------------------------------------------------------------- geometry

// The source offset that destination index i reads when w source pixels are
// drawn over dw destination pixels.
inline long long SourceOffset(long long i, long long w, long long dw)
{
    const long long rem = w % dw;
    return i * (w / dw) + (rem > 0 ? ((i + 1) * rem - 1) / dw : 0);
}

// Calls pixel(X, Y, sc, sr) for every destination pixel (X, Y) the blit
// draws, with the source column and row it reads. Destination pixels that
// would read outside the source plane are not drawn.
template <class F> void ForEachDrawn(const Geometry& g, int sw, int sh, int dw, int dh, F&& pixel)
{
    const RECT R = g.hasSrcRect ? g.srcRect : RECT{0, 0, sw, sh};
    const long long W = static_cast<long long>(R.right) - R.left;
    const long long H = static_cast<long long>(R.bottom) - R.top;
    const long long DW = g.hasSize ? g.size.cx : W;
    const long long DH = g.hasSize ? g.size.cy : H;
    if (W <= 0 || H <= 0 || DW <= 0 || DH <= 0) return;
    const RECT K = g.hasClip ? g.clip : RECT{0, 0, dw, dh};
    for (int Y = 0; Y < dh; ++Y) {
        for (int X = 0; X < dw; ++X) {
            if (X < K.left || X >= K.right || Y < K.top || Y >= K.bottom) continue;
            const long long i = X - g.x, j = Y - g.y;
            if (i < 0 || i >= DW || j < 0 || j >= DH) continue;
            const long long sc = R.left + SourceOffset(i, W, DW);
            const long long sr = R.top + SourceOffset(j, H, DH);
            if (sc < 0 || sc >= sw || sr < 0 || sr >= sh) continue;
            pixel(X, Y, static_cast<int>(sc), static_cast<int>(sr));
        }
    }
}

} // namespace blendmodel
