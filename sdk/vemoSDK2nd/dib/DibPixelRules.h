#pragma once

// The pixel rules of the 32-bit DIB's blits, one small functor each, and the
// row kernel that runs one of them over a row, optionally leaving out source
// pixels equal to a colour key. Pixels are words 0xAARRGGBB.
//
// Every rule gives d' from the destination pixel d and the source pixel s:
//   copy        s
//   no alpha    s with alpha byte 0
//   keep alpha  colour bytes of s, alpha byte of d
//   half        (s AND d) + ((s XOR d) >> 1 AND 0x7F7F7F): each colour
//               channel (s + d) / 2, alpha (alpha s) AND (alpha d)
//   ratio       min(255, s sr / 256 + d dr / 256) per colour channel with the
//               call's per-channel ratios; alpha 0
//   alpha       a = alpha of s; source weight ws = a (256 for a = 255);
//               destination weight wd = 255 - a (256 for a = 0) in the integer
//               form, 256 - ws in the vector form; then as the ratio rule
//   alpha ratio per a: k = a (256 for 255), ws = k sr / 256, wd = 255 -
//               k (255 - dr) / 256 per channel; then as the ratio rule
//   add, sub    colour channels saturate at 255 and 0; the alpha byte wraps
//               (integer form) or saturates too (vector form)
// (all divisions truncate).
//
// The integer forms (CDIB32P5) work on whole words: saturating sums from
// carry masks, products of two channels at once. The vector forms
// (CDIB32PMMX) run four pixels per step with SSE2, with a one-pixel form of
// the same arithmetic for the rest of a row.
#include "draw/pixel/PixelLayout.h"
#include "platform/Types.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VMO_DIB_SSE2 1
#else
#define VMO_DIB_SSE2 0
#endif

namespace dibpx {

using pixel::Load32;
using pixel::Store32;

// ---- whole-word helpers

// Saturating sum of the three colour bytes (each byte that overflows is
// forced to 255); the alpha byte of the result is 0.
inline DWORD AddColourSaturated(DWORD a, DWORD b)
{
    a &= 0xFFFFFF;
    b &= 0xFFFFFF;
    const DWORD carries = (((a & b) << 1) + ((a ^ b) & 0xFEFEFE)) & 0x1010100;
    const DWORD overflow = ((carries >> 8) + 0x7F7F7F) ^ 0x7F7F7F;
    return ((a + b - carries) | overflow) & 0xFFFFFF;
}

// d - s per colour byte, floored at 0: the complement of the saturating sum
// of the complement.
inline DWORD SubColourSaturated(DWORD d, DWORD s)
{
    return ~AddColourSaturated(~d, s) & 0xFFFFFF;
}

// The three colour channels of p times w (0-256), each divided by 256.
inline DWORD ScaleColour(DWORD p, DWORD w)
{
    const DWORD rb = ((p & 0xFF00FF) * w >> 8) & 0xFF00FF;
    const DWORD g = ((p & 0x00FF00) * w >> 8) & 0x00FF00;
    return rb | g;
}

// One weight (0-256) per colour channel, in the 16-bit fields of a 64-bit
// word (blue 0-15, green 16-31, red 32-47, the alpha field 0): the lanes the
// vector forms multiply with.
struct SChannelWeights
{
    std::uint64_t packed = 0; // blue | green << 16 | red << 32, each 0-256
    static SChannelWeights Of(unsigned r, unsigned g, unsigned b)
    {
        return SChannelWeights{static_cast<std::uint64_t>(b) | static_cast<std::uint64_t>(g) << 16 |
                               static_cast<std::uint64_t>(r) << 32};
    }
    unsigned B() const { return static_cast<unsigned>(packed & 0xFFFF); }
    unsigned G() const { return static_cast<unsigned>(packed >> 16 & 0xFFFF); }
    unsigned R() const { return static_cast<unsigned>(packed >> 32 & 0xFFFF); }
};

// min(255, s ws / 256 + d wd / 256) per colour channel; alpha 0.
inline DWORD WeighChannels(DWORD d, DWORD s, SChannelWeights wd, SChannelWeights ws)
{
    const DWORD sp = ((s & 0xFF) * ws.B() >> 8) | ((s >> 8 & 0xFF) * ws.G() >> 8) << 8 |
                     ((s >> 16 & 0xFF) * ws.R() >> 8) << 16;
    const DWORD dp = ((d & 0xFF) * wd.B() >> 8) | ((d >> 8 & 0xFF) * wd.G() >> 8) << 8 |
                     ((d >> 16 & 0xFF) * wd.R() >> 8) << 16;
    return AddColourSaturated(sp, dp);
}

#if VMO_DIB_SSE2
// ---- vector helpers: four pixels in one register.

inline __m128i Load4(const BYTE* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store4(BYTE* p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// s ws / 256 + d wd / 256 on the 16-bit lanes of two pixels, the weights in
// 16-bit lanes; the sum saturated to a byte when the halves are joined.
inline __m128i WeighHalf(__m128i d16, __m128i s16, __m128i wd, __m128i ws)
{
    return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, ws), 8),
                         _mm_srli_epi16(_mm_mullo_epi16(d16, wd), 8));
}

inline __m128i Weigh4(__m128i d, __m128i s, __m128i wdLo, __m128i wsLo, __m128i wdHi, __m128i wsHi)
{
    const __m128i z = _mm_setzero_si128();
    const __m128i lo = WeighHalf(_mm_unpacklo_epi8(d, z), _mm_unpacklo_epi8(s, z), wdLo, wsLo);
    const __m128i hi = WeighHalf(_mm_unpackhi_epi8(d, z), _mm_unpackhi_epi8(s, z), wdHi, wsHi);
    return _mm_packus_epi16(lo, hi);
}

inline __m128i Lanes(std::uint64_t a, std::uint64_t b)
{
    return _mm_set_epi64x(static_cast<long long>(b), static_cast<long long>(a));
}
#endif

// ---- rules

struct CopyRule
{
    static constexpr bool kRowCopy = true;
    DWORD operator()(DWORD, DWORD s) const { return s; }
#if VMO_DIB_SSE2
    __m128i operator()(__m128i, __m128i s) const
    {
        return s;
    }
#endif
};

struct NoAlphaRule
{
    DWORD operator()(DWORD, DWORD s) const { return s & 0xFFFFFF; }
#if VMO_DIB_SSE2
    __m128i operator()(__m128i, __m128i s) const
    {
        return _mm_and_si128(s, _mm_set1_epi32(0xFFFFFF));
    }
#endif
};

struct KeepAlphaRule
{
    DWORD operator()(DWORD d, DWORD s) const { return (s & 0xFFFFFF) | (d & 0xFF000000); }
#if VMO_DIB_SSE2
    __m128i operator()(__m128i d, __m128i s) const
    {
        const __m128i m = _mm_set1_epi32(0xFFFFFF);
        return _mm_or_si128(_mm_and_si128(s, m), _mm_andnot_si128(m, d));
    }
#endif
};

struct HalfRule
{
    DWORD operator()(DWORD d, DWORD s) const { return (s & d) + (((s ^ d) >> 1) & 0x7F7F7F); }
#if VMO_DIB_SSE2
    __m128i operator()(__m128i d, __m128i s) const
    {
        const __m128i half = _mm_and_si128(_mm_srli_epi32(_mm_xor_si128(s, d), 1), _mm_set1_epi32(0x7F7F7F));
        return _mm_add_epi32(_mm_and_si128(s, d), half);
    }
#endif
};

// The ratio rule; the ratios are 0x00RRGGBB words.
struct RatioRule
{
    RatioRule(DWORD dstRGB, DWORD srcRGB)
        : wd(SChannelWeights::Of(dstRGB >> 16 & 0xFF, dstRGB >> 8 & 0xFF, dstRGB & 0xFF)),
          ws(SChannelWeights::Of(srcRGB >> 16 & 0xFF, srcRGB >> 8 & 0xFF, srcRGB & 0xFF))
    {
#if VMO_DIB_SSE2
        vd = Lanes(wd.packed, wd.packed);
        vs = Lanes(ws.packed, ws.packed);
#endif
    }
    DWORD operator()(DWORD d, DWORD s) const
    {
        return WeighChannels(d, s, wd, ws);
    }
#if VMO_DIB_SSE2
    __m128i operator()(__m128i d, __m128i s) const
    {
        return Weigh4(d, s, vd, vs, vd, vs);
    }
    __m128i vd, vs;
#endif
    SChannelWeights wd, ws;
};

// The alpha-ratio rule: the weight tables of the call, per alpha level.
struct AlphaRatioRule
{
    AlphaRatioRule(DWORD dstRGB, DWORD srcRGB)
    {
        const unsigned dr[3] = {dstRGB >> 16 & 0xFF, dstRGB >> 8 & 0xFF, dstRGB & 0xFF};
        const unsigned sr[3] = {srcRGB >> 16 & 0xFF, srcRGB >> 8 & 0xFF, srcRGB & 0xFF};
        for (unsigned a = 0; a < 256; ++a) {
            const unsigned k = a == 255 ? 256 : a;
            unsigned s[3], d[3];
            for (int c = 0; c < 3; ++c) {
                s[c] = k * sr[c] / 256;
                d[c] = 255 - k * (255 - dr[c]) / 256;
            }
            ws[a] = SChannelWeights::Of(s[0], s[1], s[2]);
            wd[a] = SChannelWeights::Of(d[0], d[1], d[2]);
        }
    }
    DWORD operator()(DWORD d, DWORD s) const { return WeighChannels(d, s, wd[s >> 24], ws[s >> 24]); }
#if VMO_DIB_SSE2
    __m128i operator()(__m128i d, __m128i s) const
    {
        alignas(16) DWORD p[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(p), s);
        const unsigned a0 = p[0] >> 24, a1 = p[1] >> 24, a2 = p[2] >> 24, a3 = p[3] >> 24;
        return Weigh4(d, s, Lanes(wd[a0].packed, wd[a1].packed), Lanes(ws[a0].packed, ws[a1].packed),
                      Lanes(wd[a2].packed, wd[a3].packed), Lanes(ws[a2].packed, ws[a3].packed));
    }
#endif
    SChannelWeights ws[256];
    SChannelWeights wd[256];
};

// The alpha rule of the integer form.
struct AlphaRuleInteger
{
    DWORD operator()(DWORD d, DWORD s) const
    {
        const DWORD a = s >> 24;
        const DWORD ws = a == 255 ? 256 : a;
        const DWORD wd = a == 0 ? 256 : 255 - a;
        // ws + wd <= 256: no channel can overflow.
        return ScaleColour(s, ws) + ScaleColour(d, wd);
    }
};

// The alpha rule of the vector form.
struct AlphaRuleVector
{
    DWORD operator()(DWORD d, DWORD s) const
    {
        const DWORD a = s >> 24;
        const DWORD ws = a == 255 ? 256 : a;
        return ScaleColour(s, ws) + ScaleColour(d, 256 - ws);
    }
#if VMO_DIB_SSE2
    __m128i operator()(__m128i d, __m128i s) const
    {
        __m128i a = _mm_srli_epi32(s, 24);
        a = _mm_sub_epi32(a, _mm_cmpeq_epi32(a, _mm_set1_epi32(255))); // 255 -> 256
        const __m128i pair = _mm_or_si128(a, _mm_slli_epi32(a, 16));   // ws in both 16-bit halves
        const __m128i colour = _mm_set_epi32(0x0000FFFF, -1, 0x0000FFFF, -1);
        const __m128i wsLo = _mm_and_si128(_mm_unpacklo_epi32(pair, pair), colour);
        const __m128i wsHi = _mm_and_si128(_mm_unpackhi_epi32(pair, pair), colour);
        const __m128i full = _mm_and_si128(_mm_set1_epi16(256), colour);
        return Weigh4(d, s, _mm_sub_epi16(full, wsLo), wsLo, _mm_sub_epi16(full, wsHi), wsHi);
    }
#endif
};

struct AddRuleInteger
{
    DWORD operator()(DWORD d, DWORD s) const
    {
        return AddColourSaturated(d, s) | (((d >> 24) + (s >> 24)) & 0xFF) << 24;
    }
};

struct SubRuleInteger
{
    DWORD operator()(DWORD d, DWORD s) const
    {
        return SubColourSaturated(d, s) | (((d >> 24) - (s >> 24)) & 0xFF) << 24;
    }
};

struct AddRuleVector
{
    DWORD operator()(DWORD d, DWORD s) const
    {
        const DWORD a = (d >> 24) + (s >> 24);
        return AddColourSaturated(d, s) | (a > 255 ? 255u : a) << 24;
    }
#if VMO_DIB_SSE2
    __m128i operator()(__m128i d, __m128i s) const
    {
        return _mm_adds_epu8(d, s);
    }
#endif
};

struct SubRuleVector
{
    DWORD operator()(DWORD d, DWORD s) const
    {
        const DWORD da = d >> 24, sa = s >> 24;
        return SubColourSaturated(d, s) | (da > sa ? da - sa : 0u) << 24;
    }
#if VMO_DIB_SSE2
    __m128i operator()(__m128i d, __m128i s) const
    {
        return _mm_subs_epu8(d, s);
    }
#endif
};

// ---- colour keys

struct NoKey
{
    NoKey() = default;
    explicit NoKey(DWORD) {}
    bool Skip(DWORD) const { return false; }
};

// The whole word equals the key.
struct WholeKey
{
    DWORD key;
    bool Skip(DWORD s) const { return s == key; }
#if VMO_DIB_SSE2
    __m128i Mask(__m128i s) const
    {
        return _mm_cmpeq_epi32(s, _mm_set1_epi32(static_cast<int>(key)));
    }
#endif
};

// The colour bytes equal the key (the alpha byte is not compared).
struct ColourKey
{
    DWORD key;
    bool Skip(DWORD s) const { return (s & 0xFFFFFF) == key; }
#if VMO_DIB_SSE2
    __m128i Mask(__m128i s) const
    {
        return _mm_cmpeq_epi32(_mm_and_si128(s, _mm_set1_epi32(0xFFFFFF)),
                               _mm_set1_epi32(static_cast<int>(key)));
    }
#endif
};

template <class Rule>
concept RowCopyRule = requires
{
    requires Rule::kRowCopy;
};

// The row kernel (see draw/pixel/SampleWalk.h): the rule on w pixels, four
// at a time with the vector body when Vector is set.
template <class Rule, class Key, bool Vector> struct DibRow
{
    const Rule& rule;
    Key key;

    void Row(BYTE* d, const BYTE* s, int w) const
    {
        if constexpr (RowCopyRule<Rule> && std::is_same_v<Key, NoKey>) {
            std::memmove(d, s, static_cast<std::size_t>(w) * 4);
            return;
        }
        int i = 0;
#if VMO_DIB_SSE2
        if constexpr (Vector) {
            for (; i + 4 <= w; i += 4) {
                const __m128i sv = Load4(s + i * 4);
                const __m128i dv = Load4(d + i * 4);
                __m128i r = rule(dv, sv);
                if constexpr (!std::is_same_v<Key, NoKey>) {
                    const __m128i m = key.Mask(sv);
                    r = _mm_or_si128(_mm_and_si128(m, dv), _mm_andnot_si128(m, r));
                }
                Store4(d + i * 4, r);
            }
        }
#endif
        for (; i < w; ++i) {
            const DWORD sv = Load32(s + i * 4);
            if (key.Skip(sv)) continue;
            Store32(d + i * 4, rule(Load32(d + i * 4), sv));
        }
    }
};

} // namespace dibpx
