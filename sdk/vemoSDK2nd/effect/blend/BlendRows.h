#pragma once

// Whole unstretched rows of the busiest blend rules, several pixels per step
// with SSE2. Each kernel computes exactly what the table rule of BlendSteps.h
// gives for every pixel:
//   - d + S[k][s - d], the step (s - d) k / 255 truncated toward zero: the
//     magnitude |s - d| k / 255 is taken as (p * 0x8081) >> 23 with
//     p = |s - d| k <= 65025, which equals p / 255 for every such p; at one
//     weight k < 255 for a whole row as (|s - d| K) >> 16 with
//     K = ceil(65536 k / 255), which equals |s - d| k / 255 for every
//     |s - d| <= 255 (k = 255 is the source itself);
//   - MUL[a][r] = a r / 255 the same way;
//   - L[l][p], each channel c of a colour word times l / 15: c l <= 945, and
//     (c l * 4370) >> 16 equals c l / 15 for every such product.
// Each kernel handles a prefix of the row and returns how many pixels (bytes
// for MoveBytesRow) it did; the caller does the rest with the per-pixel rule.
// Without SSE2 they do nothing and return 0.
#include "platform/Types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace blend::rows {

#if defined(__SSE2__)
namespace detail {

// d + trunc((s - d) k / 255) on 16 bytes; k holds the weight of each byte in
// 16-bit lanes (klo for bytes 0-7, khi for bytes 8-15).
inline __m128i Move16(__m128i d, __m128i s, __m128i klo, __m128i khi)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i up = _mm_subs_epu8(s, d);   // s - d where s > d, else 0
    const __m128i down = _mm_subs_epu8(d, s); // d - s where d > s, else 0
    const __m128i diff = _mm_or_si128(up, down);
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(diff, zero), klo);
    __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(diff, zero), khi);
    lo = _mm_srli_epi16(_mm_mulhi_epu16(lo, magic), 7);
    hi = _mm_srli_epi16(_mm_mulhi_epu16(hi, magic), 7);
    // q <= |s - d|, so the smaller of q and the rising (falling) part is q
    // where s is above (below) d and 0 elsewhere.
    const __m128i q = _mm_packus_epi16(lo, hi);
    return _mm_sub_epi8(_mm_add_epi8(d, _mm_min_epu8(q, up)), _mm_min_epu8(q, down));
}

// The same at one weight k < 255 for all 16 bytes, given as
// K = ceil(65536 k / 255) in every 16-bit lane.
inline __m128i Move16At(__m128i d, __m128i s, __m128i K)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i up = _mm_subs_epu8(s, d);
    const __m128i down = _mm_subs_epu8(d, s);
    const __m128i diff = _mm_or_si128(up, down);
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(diff, zero), K);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(diff, zero), K);
    const __m128i q = _mm_packus_epi16(lo, hi);
    return _mm_sub_epi8(_mm_add_epi8(d, _mm_min_epu8(q, up)), _mm_min_epu8(q, down));
}

// a r / 255 for 16-bit lanes a, r <= 255.
inline __m128i MulDiv255(__m128i a, __m128i r)
{
    const __m128i magic = _mm_set1_epi16(static_cast<short>(0x8081));
    return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(a, r), magic), 7);
}

// c l / 15 for 16-bit lanes with c l <= 945.
inline __m128i Div15(__m128i x)
{
    return _mm_mulhi_epu16(x, _mm_set1_epi16(4370));
}

// Each channel of eight 16-bit colour words times l / 15, packed back into
// words; 555 words lose bit 15. For l < 15, K = 4370 l in every lane:
// (c K) >> 16 is (c l 4370) >> 16, which is c l / 15 (see Div15).
template <bool Is555> inline __m128i LevelWords(__m128i w, unsigned l, __m128i K)
{
    if (l >= 15) return Is555 ? _mm_and_si128(w, _mm_set1_epi16(0x7FFF)) : w;
    constexpr int kRedShift = Is555 ? 10 : 11;
    const __m128i five = _mm_set1_epi16(31);
    const __m128i green = _mm_set1_epi16(Is555 ? 31 : 63);
    const __m128i red =
        Is555 ? _mm_and_si128(_mm_srli_epi16(w, kRedShift), five) : _mm_srli_epi16(w, kRedShift);
    const __m128i r = _mm_mulhi_epu16(red, K);
    const __m128i g = _mm_mulhi_epu16(_mm_and_si128(_mm_srli_epi16(w, 5), green), K);
    const __m128i b = _mm_mulhi_epu16(_mm_and_si128(w, five), K);
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, kRedShift), _mm_slli_epi16(g, 5)), b);
}

} // namespace detail
#endif

// Bytes of a row moved toward the source at one weight k (0-255): n bytes of
// 24-bit pixels, or n bytes of 32-bit pixels with every fourth byte then set
// to 0 (clearByte3). Returns the bytes done (a multiple of 16).
inline int MoveBytesRow(BYTE* d, const BYTE* s, int n, unsigned k, bool clearByte3)
{
#if defined(__SSE2__)
    const __m128i keep = clearByte3 ? _mm_set1_epi32(0x00FFFFFF) : _mm_set1_epi32(-1);
    int i = 0;
    if (k >= 255) {
        for (; i + 16 <= n; i += 16) {
            const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(sv, keep));
        }
        return i;
    }
    const __m128i K = _mm_set1_epi16(static_cast<short>((k * 65536 + 254) / 255));
    for (; i + 16 <= n; i += 16) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(detail::Move16At(dv, sv, K), keep));
    }
    return i;
#else
    (void)d, (void)s, (void)n, (void)k, (void)clearByte3;
    return 0;
#endif
}

// 32-bit pixels of one plain layout moved toward the source at one weight k
// (0-255) on bytes 0-2, byte 3 := 0; where key is given, pixels whose source
// equals *key (all 32 bits) are left alone. Returns the pixels done (a
// multiple of 4).
inline int MovePixelsRow(BYTE* d, const BYTE* s, int w, unsigned k, const DWORD* key)
{
#if defined(__SSE2__)
    const __m128i keep = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keyv = _mm_set1_epi32(key ? static_cast<int>(*key) : 0);
    const __m128i K = _mm_set1_epi16(static_cast<short>(k >= 255 ? 0 : (k * 65536 + 254) / 255));
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i skip = key ? _mm_cmpeq_epi32(sv, keyv) : _mm_setzero_si128();
        if (_mm_movemask_epi8(skip) == 0xFFFF) continue;
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        const __m128i res = _mm_and_si128(k >= 255 ? sv : detail::Move16At(dv, sv, K), keep);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i),
                         _mm_or_si128(_mm_and_si128(skip, dv), _mm_andnot_si128(skip, res)));
    }
    return i;
#else
    (void)d, (void)s, (void)w, (void)k, (void)key;
    return 0;
#endif
}

// 32-bit destination pixels under alpha-32 source pixels (same byte order),
// each moved toward its source at k = MUL[alpha][r] (k = alpha when full);
// byte 3 of the destination := 0. Returns the pixels done (a multiple of 4).
inline int MoveByAlphaRow(BYTE* d, const BYTE* s, int w, unsigned r, bool full)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i rv = _mm_set1_epi16(static_cast<short>(r));
    const __m128i keep = _mm_set1_epi32(0x00FFFFFF);
    const __m128i bytes = _mm_set1_epi32(0x0101);
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        __m128i k = _mm_srli_epi32(sv, 24); // alpha in the low 16 bits of each 32-bit lane
        if (!full) k = detail::MulDiv255(k, rv);
        // The weight into bytes 0-2 of each pixel (k * 0x0101 fills bytes 0
        // and 1), then into 16-bit lanes.
        const __m128i kb = _mm_or_si128(_mm_mullo_epi16(k, bytes), _mm_slli_epi32(k, 16));
        const __m128i res = detail::Move16(dv, sv, _mm_unpacklo_epi8(kb, zero), _mm_unpackhi_epi8(kb, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_and_si128(res, keep));
    }
    return i;
#else
    (void)d, (void)s, (void)w, (void)r, (void)full;
    return 0;
#endif
}

// 16-bit destination words under alpha-16 source pixels (colour word, alpha
// byte, pad byte): d := L[15 - l][d] + L[l][s] with a the low four bits of the
// alpha byte and l = a at full ratio (r = 255), else l = MUL[r][16 a] >> 4;
// 555 words (Is555) ignore bit 15 and leave it 0. Returns the pixels done (a
// multiple of 8).
template <bool Is555> inline int AlphaLevelsRow(BYTE* d, const BYTE* s, int w, unsigned r = 255)
{
#if defined(__SSE2__)
    constexpr int kRedShift = Is555 ? 10 : 11;
    const __m128i five = _mm_set1_epi16(31);
    const __m128i green = _mm_set1_epi16(Is555 ? 31 : 63);
    const __m128i fifteen = _mm_set1_epi16(15);
    const __m128i alphaBits = _mm_set1_epi32(0x000F0000);
    const __m128i rv = _mm_set1_epi16(static_cast<short>(r));
    const bool full = r >= 255;
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i + 16));
        // Eight clear pixels leave the 565 words as they are (what the levels
        // below give too); told from the alpha bits before anything is
        // unpacked, since most of a standing figure's box is clear.
        if (!Is555 && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(s0, s1), alphaBits),
                                                        _mm_setzero_si128())) == 0xFFFF)
            continue;
        // The alphas of the eight source pixels, scaled by the ratio: l =
        // (16 a r / 255) >> 4.
        __m128i a = _mm_packs_epi32(_mm_srli_epi32(_mm_and_si128(s0, alphaBits), 16),
                                    _mm_srli_epi32(_mm_and_si128(s1, alphaBits), 16));
        if (!full) {
            a = _mm_srli_epi16(detail::MulDiv255(_mm_slli_epi16(a, 4), rv), 4);
            if (!Is555 && _mm_movemask_epi8(_mm_cmpeq_epi16(a, _mm_setzero_si128())) == 0xFFFF) continue;
        }
        // Colour words, sign-extended so that the saturating pack keeps them.
        const __m128i sw = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(s0, 16), 16),
                                           _mm_srai_epi32(_mm_slli_epi32(s1, 16), 16));
        // Eight solid pixels give the source's words (what the levels give).
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(a, fifteen)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i),
                             Is555 ? _mm_and_si128(sw, _mm_set1_epi16(0x7FFF)) : sw);
            continue;
        }
        const __m128i m = _mm_xor_si128(a, fifteen);
        const __m128i dw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 2 * i));

        auto channel = [&](__m128i sc, __m128i dc) {
            return _mm_add_epi16(detail::Div15(_mm_mullo_epi16(sc, a)),
                                 detail::Div15(_mm_mullo_epi16(dc, m)));
        };
        const __m128i red = channel(_mm_and_si128(_mm_srli_epi16(sw, kRedShift), five),
                                    _mm_and_si128(_mm_srli_epi16(dw, kRedShift), five));
        const __m128i g =
            channel(_mm_and_si128(_mm_srli_epi16(sw, 5), green), _mm_and_si128(_mm_srli_epi16(dw, 5), green));
        const __m128i b = channel(_mm_and_si128(sw, five), _mm_and_si128(dw, five));
        const __m128i out =
            _mm_or_si128(_mm_or_si128(_mm_slli_epi16(red, kRedShift), _mm_slli_epi16(g, 5)), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i), out);
    }
    return i;
#else
    (void)d, (void)s, (void)w, (void)r;
    return 0;
#endif
}

// 16-bit words of one layout at one level l (0-15): d := L[15 - l][d] +
// L[l][s], except where the source word equals the destination word or, when
// key is given, the low 16 bits of *key: those stay. Returns the pixels done
// (a multiple of 8).
template <bool Is555> inline int LevelsRow(BYTE* d, const BYTE* s, int w, unsigned l, const DWORD* key)
{
#if defined(__SSE2__)
    const __m128i Ks = _mm_set1_epi16(static_cast<short>(l * 4370));
    const __m128i Kd = _mm_set1_epi16(static_cast<short>((15 - l) * 4370));
    const __m128i keyv = _mm_set1_epi16(static_cast<short>(key ? *key & 0xFFFF : 0));
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 2 * i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
        __m128i skip = _mm_cmpeq_epi16(sv, dv);
        if (key) skip = _mm_or_si128(skip, _mm_cmpeq_epi16(sv, keyv));
        if (_mm_movemask_epi8(skip) == 0xFFFF) continue;
        const __m128i res =
            _mm_add_epi16(detail::LevelWords<Is555>(sv, l, Ks), detail::LevelWords<Is555>(dv, 15 - l, Kd));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i),
                         _mm_or_si128(_mm_and_si128(skip, dv), _mm_andnot_si128(skip, res)));
    }
    return i;
#else
    (void)d, (void)s, (void)w, (void)l, (void)key;
    return 0;
#endif
}

// 32-bit pixels of one plain layout: bytes 0-2 := MUL[rs][s] + MUL[rd][d]
// modulo 256, byte 3 := 0; where key is given, pixels whose source equals
// *key (all 32 bits) are left alone. Returns the pixels done (a multiple of 4).
inline int TwoRatioBytesRow(BYTE* d, const BYTE* s, int w, unsigned rs, unsigned rd, const DWORD* key)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i rsv = _mm_set1_epi16(static_cast<short>(rs));
    const __m128i rdv = _mm_set1_epi16(static_cast<short>(rd));
    const __m128i low = _mm_set1_epi16(0xFF);
    const __m128i keep = _mm_set1_epi32(0x00FFFFFF);
    const __m128i keyv = _mm_set1_epi32(key ? static_cast<int>(*key) : 0);
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4 * i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        auto half = [&](__m128i sh, __m128i dh) {
            return _mm_and_si128(_mm_add_epi16(detail::MulDiv255(sh, rsv), detail::MulDiv255(dh, rdv)), low);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        __m128i res = _mm_and_si128(_mm_packus_epi16(lo, hi), keep);
        if (key) {
            const __m128i skip = _mm_cmpeq_epi32(sv, keyv);
            res = _mm_or_si128(_mm_and_si128(skip, dv), _mm_andnot_si128(skip, res));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), res);
    }
    return i;
#else
    (void)d, (void)s, (void)w, (void)rs, (void)rd, (void)key;
    return 0;
#endif
}

// 16-bit words of one layout: d := L[ls][s] + L[ld][d] as one 16-bit sum
// (ls, ld 0-15); where key is given, pixels whose source word equals the low
// 16 bits of *key are left alone. Returns the pixels done (a multiple of 8).
template <bool Is555>
inline int TwoLevelsRow(BYTE* d, const BYTE* s, int w, unsigned ls, unsigned ld, const DWORD* key)
{
#if defined(__SSE2__)
    const __m128i Ks = _mm_set1_epi16(static_cast<short>(ls * 4370));
    const __m128i Kd = _mm_set1_epi16(static_cast<short>(ld * 4370));
    const __m128i keyv = _mm_set1_epi16(static_cast<short>(key ? *key & 0xFFFF : 0));
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 2 * i));
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
        __m128i res =
            _mm_add_epi16(detail::LevelWords<Is555>(sv, ls, Ks), detail::LevelWords<Is555>(dv, ld, Kd));
        if (key) {
            const __m128i skip = _mm_cmpeq_epi16(sv, keyv);
            res = _mm_or_si128(_mm_and_si128(skip, dv), _mm_andnot_si128(skip, res));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i), res);
    }
    return i;
#else
    (void)d, (void)s, (void)w, (void)ls, (void)ld, (void)key;
    return 0;
#endif
}

} // namespace blend::rows
