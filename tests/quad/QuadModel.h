/*
 * Reference pixel rules that the quad tests compare each blit against. Small helpers read a
 * pixel's bytes as a 16-bit word or a dword, split a word into channels, scale channels by a level
 * from 0 to 15, and widen channels to 8 bits and narrow them back. QuadBlend, QuadAdd and QuadCopy
 * take the destination and source layout codes, a copy of the destination pixel and the source
 * pixel, and return the pixel the blit should leave. Randomise fills a plane with input for them.
 * The functions share no state, so they can be called in any order.
 */
#pragma once

// A deliberately naive model of the pixel rules of the quad blend, quad
// additive and quad copy blits, of the silhouette blit and of the one-pixel
// blends, written from the written rules with plain integer arithmetic (no
// lookup tables). Pixels are byte vectors in the layout's own order.
#include "draw/DrawTestSupport.h"

#include <algorithm>
#include <random>
#include <vector>

namespace quadmodel {

using Bytes = std::vector<BYTE>;

// Truncating weight k/255 on j; e.g. Mul(128, 200) = 25600 / 255 = 100.
inline int Mul(int k, int j)
{
    return k * j / 255;
}
// j weighted by 255 - k: Inv(0, j) is j and Inv(255, j) is 0.
inline int Inv(int k, int j)
{
    return j * (255 - k) / 255;
}
// d moved toward s by k / 255, the step truncated toward zero.
inline int Move(int d, int s, int k)
{
    // E.g. Move(10, 0, 128): -1280 / 255 truncates to -5, giving 5.
    return d + (s - d) * k / 255;
}

inline bool Is16(int t)
{
    return t == 3 || t == 4;
}
inline bool IsA16(int t)
{
    return t == 10 || t == 11;
}
inline bool IsA32(int t)
{
    return t == 12 || t == 13;
}
inline bool IsPlain32(int t)
{
    return t == 7 || t == 8;
}
inline bool Is24(int t)
{
    return t == 5 || t == 6;
}
inline bool Is555(int t)
{
    // Taken from both the 16-bit and the alpha-16 groups; the other code of each group splits as
    // 565.
    return t == 4 || t == 11;
}
inline bool IsAlpha(int t)
{
    return t >= 10 && t <= 13;
}
// Red in byte 0 (else in byte 2) for the byte layouts.
inline bool RedFirst(int t)
{
    return t == 6 || t == 8 || t == 13;
}

inline int Word(const Bytes& p)
{
    // Little-endian word from bytes 0 and 1; any later byte is ignored.
    return p[0] | p[1] << 8;
}
inline void SetWord(Bytes& p, int w)
{
    p[0] = static_cast<BYTE>(w);
    p[1] = static_cast<BYTE>(w >> 8);
}
inline DWORD Dword(const Bytes& p)
{
    DWORD v = 0;
    // Reads at most four bytes, so a shorter pixel has zero upper bytes when compared with a key.
    for (std::size_t i = 0; i < p.size() && i < 4; ++i)
        v |= static_cast<DWORD>(p[i]) << (8 * i);
    return v;
}

// Channels of a colour word, at their own widths.
struct Rgb
{
    int r, g, b;
};
inline Rgb Split(int w, bool is555)
{
    if (is555) return {(w >> 10) & 31, (w >> 5) & 31, w & 31};
    // The 565 green is six bits wide; bits above the channels are dropped.
    return {(w >> 11) & 31, (w >> 5) & 63, w & 31};
}
inline int Join(Rgb c, bool is555)
{
    // No channel is masked here, so callers must keep each channel within its width.
    return is555 ? (c.r << 10 | c.g << 5 | c.b) : (c.r << 11 | c.g << 5 | c.b);
}
// Each channel c of the word replaced by floor(c l / 15); 555 bit 15 dropped.
inline int Level(int w, int l, bool is555)
{
    const Rgb c = Split(w, is555);
    // E.g. red 31 at level 8 becomes 248 / 15 = 16.
    return Join({c.r * l / 15, c.g * l / 15, c.b * l / 15}, is555);
}
// 8-bit channels with zero low bits, and back (low bits dropped).
inline Rgb Widen(int w, bool is555)
{
    if (is555) return {(w >> 7) & 0xF8, (w >> 2) & 0xF8, (w << 3) & 0xF8};
    // E.g. 565 word 0xFFFF widens to 0xF8, 0xFC, 0xF8.
    return {(w >> 8) & 0xF8, (w >> 3) & 0xFC, (w << 3) & 0xF8};
}
inline int Pack(Rgb c, bool is555)
{
    if (is555) return ((c.r & 0xF8) << 7) | ((c.g & 0xF8) << 2) | (c.b >> 3);
    return ((c.r & 0xF8) << 8) | ((c.g & 0xFC) << 3) | (c.b >> 3);
}

inline bool SameBytes3(const Bytes& s, DWORD key)
{
    // Only the key's low three bytes take part; a fourth pixel byte never matters.
    return s[0] == (key & 255) && s[1] == ((key >> 8) & 255) && s[2] == ((key >> 16) & 255);
}

// Bytes 0-2 of d moved toward s by k.
inline void MoveBytes(Bytes& d, const Bytes& s, int k)
{
    for (int i = 0; i < 3; ++i)
        d[i] = static_cast<BYTE>(Move(d[i], s[i], k));
}

// Alpha-16 colour words: each widened channel INV[w][d] + MUL[w][s].
inline int BlendWords(int dw, int sw, int w, bool is555)
{
    const Rgb cd = Widen(dw, is555);
    const Rgb cs = Widen(sw, is555);
    return Pack({Inv(w, cd.r) + Mul(w, cs.r), Inv(w, cd.g) + Mul(w, cs.g), Inv(w, cd.b) + Mul(w, cs.b)},
                is555);
}

// ---------------------------------------------------------------- quad blend

inline Bytes QuadBlend(int dt, int st, Bytes d, const Bytes& s, int ratio, DWORD key)
{
    // Only the low byte counts: -1 acts as 255 and 300 as 44.
    const int r = ratio & 255;
    if (Is16(dt) && IsA16(st)) {
        // The key is matched against the colour word alone, so the alpha byte s[2] plays no part.
        if (Word(s) == static_cast<int>(key & 0xFFFF)) return d;
        const int a = s[2];
        // Level 0-15 from the 0-15 alpha and the ratio; e.g. a = 15, r = 128: Mul(128, 240) = 120,
        // and 120 >> 4 = 7.
        const int l = Mul(r, a * 16) >> 4;
        // floor(c(15-l)/15) + floor(cl/15) never exceeds c, so the sum cannot carry into the next
        // channel.
        SetWord(d, Level(Word(d), 15 - l, Is555(dt)) + Level(Word(s), l, Is555(dt)));
    } else if (Is16(dt)) {
        // An equal pair is skipped, so d stays exact; the two truncated levels could otherwise add
        // up to less than it.
        if (Word(s) == static_cast<int>(key & 0xFFFF) || Word(d) == Word(s)) return d;
        // r 255 gives level 15 (source only) and r below 16 gives level 0.
        const int l = r >> 4;
        SetWord(d, Level(Word(d), 15 - l, Is555(dt)) + Level(Word(s), l, Is555(dt)));
    } else if (IsA16(dt)) {
        if (Word(s) == static_cast<int>(key & 0xFFFF)) return d;
        // Weight up to 240; SetWord writes bytes 0 and 1 only, so the destination's alpha byte
        // stays.
        SetWord(d, BlendWords(Word(d), Word(s), Mul(s[2] * 16, r), Is555(dt)));
    } else if (IsA32(st)) {
        if (SameBytes3(s, key)) return d;
        // The weight is the source's fourth byte scaled by the ratio.
        MoveBytes(d, s, Mul(s[3], r));
        if (IsPlain32(dt)) d[3] = 0;
        // A plain 32-bit destination gets a zero fourth byte and an alpha one gets 255; a 24-bit
        // one has no fourth byte to set.
        if (IsA32(dt)) d[3] = 255;
    } else {
        // 24-bit sources match three bytes; the others match the whole dword, fourth byte
        // included.
        if (Is24(st) ? SameBytes3(s, key) : Dword(s) == key) return d;
        MoveBytes(d, s, r);
        if (IsPlain32(dt)) d[3] = 0;
    }
    return d;
}

// ---------------------------------------------------------------- quad additive

inline Bytes QuadAdd(int dt, int st, Bytes d, const Bytes& s, int ratio)
{
    const int r = ratio & 255;
    // No colour key applies to the additive rule, so every covered pixel is added.
    if (Is16(dt)) {
        const bool is555 = Is555(dt);
        int w;
        if (IsA16(st)) {
            const Rgb c = Widen(Word(s), is555);
            w = Pack({Mul(r, c.r), Mul(r, c.g), Mul(r, c.b)}, is555);
            // The 565 layouts drop the alpha's low bit, so only even levels occur.
            w = Level(w, is555 ? (s[2] & 15) : (s[2] & 14), is555);
        } else {
            // E.g. r = 255 gives level 15 for 555 but 14 for 565.
            w = Level(Word(s), is555 ? r >> 4 : (r >> 5) * 2, is555);
        }
        const Rgb a = Split(Word(d), is555);
        const Rgb b = Split(w, is555);
        const int gmax = is555 ? 31 : 63;
        const int sum =
            Join({std::min(31, a.r + b.r), std::min(gmax, a.g + b.g), std::min(31, a.b + b.b)}, is555);
        // Each channel saturates at its own width; 555 keeps the destination's bit 15.
        SetWord(d, sum | (Word(d) & (is555 ? 0x8000 : 0)));
    } else if (IsA16(dt)) {
        const bool is555 = Is555(dt);
        const Rgb c = Widen(Word(s), is555);
        // The scaled source goes back through Pack, so its low bits are dropped before the 8-bit
        // saturating add.
        const Rgb w = Widen(Pack({Mul(r, c.r), Mul(r, c.g), Mul(r, c.b)}, is555), is555);
        const Rgb e = Widen(Word(d), is555);
        SetWord(d,
                Pack({std::min(255, e.r + w.r), std::min(255, e.g + w.g), std::min(255, e.b + w.b)}, is555));
    } else {
        for (int i = 0; i < 3; ++i) {
            int w = Mul(r, s[i]);
            // Only an alpha-32 source onto a non-alpha-32 destination is weighted by the source
            // alpha.
            if (IsA32(st) && !IsA32(dt)) w = Mul(s[3], w);
            d[i] = static_cast<BYTE>(std::min(255, d[i] + w));
        }
        if (IsA32(dt)) d[3] = 255;
    }
    return d;
}

// ---------------------------------------------------------------- quad copy

inline Bytes QuadCopy(int dt, int st, Bytes d, const Bytes& s, DWORD key)
{
    // For the same layout, a source pixel matching the key is skipped; any other is copied as raw
    // bytes.
    if (dt == st) {
        if (Is16(st) || IsA16(st)) {
            if (Word(s) == static_cast<int>(key & 0xFFFF)) return d;
        } else if (Is24(st) || IsA32(st)) {
            if (SameBytes3(s, key)) return d;
        } else if (Dword(s) == key) {
            return d;
        }
        // For alpha-16, three bytes are copied (the word and the alpha byte).
        const std::size_t n = IsA16(st) ? 3 : s.size();
        std::copy(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n), d.begin());
        return d;
    }
    // An alpha source onto another layout has no key test; its alpha is the weight.
    if (IsAlpha(st)) {
        if (Is16(dt)) {
            const int a = s[2];
            // The 0-15 alpha byte is used directly as the level.
            SetWord(d, Level(Word(d), 15 - a, Is555(dt)) + Level(Word(s), a, Is555(dt)));
        } else {
            MoveBytes(d, s, s[3]);
            if (IsPlain32(dt)) d[3] = 0;
        }
        return d;
    }
    // A plain source onto an alpha destination.
    if (Is16(st)) {
        if (Word(s) == static_cast<int>(key & 0xFFFF)) return d;
        d[0] = s[0];
        d[1] = s[1];
        // The copied word gets the top alpha level, 15.
        d[2] = 15;
        return d;
    }
    if (Is24(st) ? SameBytes3(s, key) : Dword(s) == key) return d;
    // E.g. a source whose red is in byte 2 onto one whose red is in byte 0 reverses bytes 0-2.
    const bool swap = RedFirst(st) != RedFirst(dt);
    for (int i = 0; i < 3; ++i)
        d[i] = s[swap ? 2 - i : i];
    d[3] = 255;
    return d;
}

// ---------------------------------------------------------------- planes

// Random pixel bytes: alpha-16 alpha bytes stay within 0-15.
inline void Randomise(CFastPlane& plane, std::mt19937& rng)
{
    std::vector<BYTE> bytes = drawtest::PlaneBytes(plane);
    for (BYTE& b : bytes)
        b = static_cast<BYTE>(rng());
    drawtest::SetPlaneBytes(plane, bytes);
    // Alpha-16 planes then have their alpha bytes masked pixel by pixel, so every level is 0-15.
    if (IsA16(plane.GetSurfaceType())) {
        int w = 0;
        int h = 0;
        plane.GetSize(&w, &h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Bytes p = drawtest::GetPixel(plane, x, y);
                p[2] &= 15;
                drawtest::PutPixel(plane, x, y, p);
            }
    }
}

} // namespace quadmodel
