#pragma once

// A deliberately naive model of the 32-bit DIB's blits, written straight from
// the written rules with per-channel integer arithmetic: which source pixel
// each destination pixel reads (same size, stretched, mirrored, clipped) and
// what each pixel rule makes of one destination pixel. The tests compare the
// planes against it.
#include "dib/CDIB32P5.h"
#include "dib/CDIB32P6.h"
#include "dib/CDIB32PMMX.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace dibmodel {

enum class Variant { Integer, Vector, VectorP6 };

inline const char* NameOf(Variant v)
{
    return v == Variant::Integer ? "integer" : v == Variant::Vector ? "vector" : "vector(P6)";
}

inline std::unique_ptr<CDIB32Base> Make(Variant v)
{
    switch (v) {
    case Variant::Integer:
        return std::make_unique<CDIB32P5>();
    case Variant::Vector:
        return std::make_unique<CDIB32PMMX>();
    default:
        return std::make_unique<CDIB32P6>();
    }
}

// ---------------------------------------------------------------- planes

// A plane of w x h pixels with the given values, row by row.
inline std::unique_ptr<CDIB32Base> Plane(Variant v, int w, int h, const std::vector<DWORD>& px)
{
    auto p = Make(v);
    if (p->CreateSurface(w, h) != 0) return nullptr;
    std::memcpy(p->GetBits(), px.data(), static_cast<std::size_t>(w) * h * 4);
    return p;
}

inline std::vector<DWORD> PixelsOf(const CDIB32Base& p)
{
    int w, h;
    p.GetSize(&w, &h);
    std::vector<DWORD> px(static_cast<std::size_t>(w) * h);
    if (!px.empty()) std::memcpy(px.data(), p.GetBits(), px.size() * 4);
    return px;
}

// ---------------------------------------------------------------- pixel rules

enum class Rule { Copy, Half, Ratio, Add, Sub, NoAlpha, AlphaRatio, Alpha, KeepAlpha };
enum class Key { None, Whole, Colour };

inline int Ch(DWORD p, int c)
{
    return static_cast<int>(p >> (8 * c) & 0xFF);
}
inline DWORD Make4(int b, int g, int r, int a)
{
    return static_cast<DWORD>(b) | static_cast<DWORD>(g) << 8 | static_cast<DWORD>(r) << 16 |
           static_cast<DWORD>(a) << 24;
}

// d after the rule with source s; dr, sr the call's ratios (0x00RRGGBB).
inline DWORD Apply(Rule rule, Variant v, DWORD d, DWORD s, DWORD dr, DWORD sr)
{
    const bool integer = v == Variant::Integer;
    int c[3];
    const int sa = Ch(s, 3), da = Ch(d, 3);
    switch (rule) {
    case Rule::Copy:
        return s;
    case Rule::NoAlpha:
        return s & 0xFFFFFF;
    case Rule::KeepAlpha:
        return (s & 0xFFFFFF) | (d & 0xFF000000);
    case Rule::Half:
        for (int i = 0; i < 3; ++i)
            c[i] = (Ch(s, i) + Ch(d, i)) / 2;
        return Make4(c[0], c[1], c[2], sa & da);
    case Rule::Ratio:
        for (int i = 0; i < 3; ++i)
            c[i] = std::min(255, Ch(s, i) * Ch(sr, i) / 256 + Ch(d, i) * Ch(dr, i) / 256);
        return Make4(c[0], c[1], c[2], 0);
    case Rule::Alpha: {
        const int ws = sa == 255 ? 256 : sa;
        const int wd = integer ? (sa == 0 ? 256 : 255 - sa) : (sa == 255 ? 0 : 256 - sa);
        for (int i = 0; i < 3; ++i)
            c[i] = std::min(255, Ch(s, i) * ws / 256 + Ch(d, i) * wd / 256);
        return Make4(c[0], c[1], c[2], 0);
    }
    case Rule::AlphaRatio: {
        const int k = sa == 255 ? 256 : sa;
        for (int i = 0; i < 3; ++i) {
            const int ws = k * Ch(sr, i) / 256;
            const int wd = 255 - k * (255 - Ch(dr, i)) / 256;
            c[i] = std::min(255, Ch(s, i) * ws / 256 + Ch(d, i) * wd / 256);
        }
        return Make4(c[0], c[1], c[2], 0);
    }
    case Rule::Add:
        for (int i = 0; i < 3; ++i)
            c[i] = std::min(255, Ch(s, i) + Ch(d, i));
        return Make4(c[0], c[1], c[2], integer ? (da + sa) % 256 : std::min(255, da + sa));
    case Rule::Sub:
        for (int i = 0; i < 3; ++i)
            c[i] = std::max(0, Ch(d, i) - Ch(s, i));
        return Make4(c[0], c[1], c[2], integer ? (da - sa + 256) % 256 : std::max(0, da - sa));
    }
    return d;
}

inline bool Skips(Key key, DWORD s, DWORD k)
{
    switch (key) {
    case Key::Whole:
        return s == k;
    case Key::Colour:
        return (s & 0xFFFFFF) == k;
    default:
        return false;
    }
}

// ---------------------------------------------------------------- geometry

// One axis of a stretched blit as written: the accumulator starts at -W (the
// mirrored form doubles the sizes, not the start); a cut of k clipped
// positions adds S k and moves the start by a / D + 1 when positive; steps
// q = S / D, r = S - q D; the accumulator is lowered by one; then each
// destination position reads, moves q, adds r and on reaching 0 moves once
// more and subtracts D. Reads are held inside [lo, hi).
inline std::vector<long long> StretchAxis(long long lo, long long hi, long long W, long long k, long long n,
                                          bool doubled, bool reversed, bool* empty)
{
    const long long sw = hi - lo;
    const long long S = doubled ? 2 * sw : sw;
    const long long D = doubled ? 2 * W : W;
    long long a = -W;
    long long start = reversed ? hi - 1 : lo;
    long long moved = 0;
    if (k > 0) {
        a += S * k;
        if (a > 0) {
            moved = a / D + 1;
            a -= D * moved;
        }
    }
    *empty = moved >= sw;
    start += reversed ? -moved : moved;
    const long long q = S / D, r = S - q * D;
    a -= 1;
    std::vector<long long> out;
    long long pos = start;
    for (long long i = 0; i < n; ++i) {
        out.push_back(std::clamp(pos, lo, hi - 1));
        pos += reversed ? -q : q;
        a += r;
        if (a >= 0) {
            pos += reversed ? -1 : 1;
            a -= D;
        }
    }
    return out;
}

struct Where
{
    long long x, y;
};

// For every destination pixel (row by row) the source pixel it reads, if any.
inline std::vector<std::optional<Where>> Geometry(int dstW, int dstH, int srcW, int srcH, int x, int y,
                                                  const RECT* srcRect, const SIZE* size, const RECT* clip,
                                                  bool mirror)
{
    std::vector<std::optional<Where>> map(static_cast<std::size_t>(dstW) * dstH);
    const RECT sr = srcRect ? *srcRect : RECT{0, 0, srcW, srcH};
    if (mirror && srcRect && sr.left > sr.right) return map;
    RECT C{0, 0, dstW, dstH};
    if (clip) {
        C = RECT{std::max<LONG>(clip->left, 0), std::max<LONG>(clip->top, 0),
                 std::min<LONG>(clip->right, dstW), std::min<LONG>(clip->bottom, dstH)};
    }
    auto inSource = [&](long long sx, long long sy) { return sx >= 0 && sy >= 0 && sx < srcW && sy < srcH; };
    const long long sw = static_cast<long long>(sr.right) - sr.left;
    const long long sh = static_cast<long long>(sr.bottom) - sr.top;
    const bool same = !size || (size->cx == sw && size->cy == sh);
    if (same) {
        for (long long dy = C.top; dy < C.bottom; ++dy)
            for (long long dx = C.left; dx < C.right; ++dx) {
                const long long i = dx - x, j = dy - y;
                if (i < 0 || j < 0 || i >= sw || j >= sh) continue;
                const long long sx = mirror ? sr.right - 1 - i : sr.left + i;
                const long long sy = sr.top + j;
                if (inSource(sx, sy)) map[dy * dstW + dx] = Where{sx, sy};
            }
        return map;
    }
    const long long W = size->cx, H = size->cy;
    if (W <= 0 || H <= 0 || sw <= 0 || sh <= 0) return map;
    const long long left = std::max<long long>(x, C.left), top = std::max<long long>(y, C.top);
    const long long right = std::min<long long>(x + W, C.right),
                    bottom = std::min<long long>(y + H, C.bottom);
    if (left >= right || top >= bottom) return map;
    bool e1, e2;
    const auto cols = StretchAxis(sr.left, sr.right, W, left - x, right - left, mirror, mirror, &e1);
    const auto rows = StretchAxis(sr.top, sr.bottom, H, top - y, bottom - top, mirror, false, &e2);
    if (e1 || e2) return map;
    for (long long dy = top; dy < bottom; ++dy)
        for (long long dx = left; dx < right; ++dx) {
            const long long sx = cols[dx - left], sy = rows[dy - top];
            if (inSource(sx, sy)) map[dy * dstW + dx] = Where{sx, sy};
        }
    return map;
}

} // namespace dibmodel
