#pragma once

// Whole rows of the operations that scale colour channels by a weight: the
// rectangle fade and the weighted addition between plain 32-bit planes,
// several pixels per step with SSE2. Each kernel gives what the table rule
// gives for every pixel:
//   - 16-bit plain words (the fade's level tables): each channel c times
//     l / 15, as (c l 4370) >> 16, which equals c l / 15 for every
//     c l <= 945 (blend::rows::detail::LevelWords); 555 words lose bit 15;
//   - colour bytes times r / 255 (BlendMulTable, ScaleBytes): (c K) >> 16
//     with K = ceil(65536 r / 255), which equals c r / 255 for every c <= 255
//     (r = 255 keeps c).
// Each kernel handles a prefix of the row and returns how many pixels it did;
// the caller does the rest with the per-pixel rule. Without SSE2 they do
// nothing and return 0.
#include "effect/blend/BlendRows.h"
#include "platform/Types.h"

namespace scaled::rows {

#if defined(__SSE2__)
namespace detail {

// Bytes 0-2 of four 32-bit pixels times r / 255 (K as above), byte 3 0.
inline __m128i ScaleColour4(__m128i v, unsigned r, __m128i K)
{
    v = _mm_and_si128(v, _mm_set1_epi32(0x00FFFFFF));
    if (r >= 255) return v;
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(v, zero), K);
    const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(v, zero), K);
    return _mm_packus_epi16(lo, hi);
}

inline __m128i WeightK(unsigned r)
{
    return _mm_set1_epi16(static_cast<short>((r * 65536 + 254) / 255));
}

} // namespace detail
#endif

// Fade: w 16-bit colour words at d times level l (0-15).
template <bool Is555> inline int LevelRow(BYTE* d, int w, unsigned l)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i K = _mm_set1_epi16(static_cast<short>(4370 * l));
    for (; i + 8 <= w; i += 8) {
        __m128i* p = reinterpret_cast<__m128i*>(d + 2 * i);
        _mm_storeu_si128(p, blend::rows::detail::LevelWords<Is555>(_mm_loadu_si128(p), l, K));
    }
#endif
    return i;
}

// Fade: w 32-bit pixels at d, bytes 0-2 times r / 255 (r 0-255), byte 3 set
// to 255 (alpha) or 0.
inline int ScaleBytesRow32(BYTE* d, int w, unsigned r, bool alpha)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i byte3 = alpha ? _mm_set1_epi32(static_cast<int>(0xFF000000u)) : _mm_setzero_si128();
    const __m128i K = detail::WeightK(r);
    for (; i + 4 <= w; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + 4 * i);
        _mm_storeu_si128(p, _mm_or_si128(detail::ScaleColour4(_mm_loadu_si128(p), r, K), byte3));
    }
#endif
    return i;
}

// Weighted addition: w pixels of s, bytes 0-2 times k / 255 (k 0-255), added
// to d's with saturation at 255; byte 3 of d kept (the source's byte 3 weighs
// 0, as ScaleBytes gives it to Add32).
inline int AddScaledRow32(BYTE* d, const BYTE* s, int w, unsigned k)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i K = detail::WeightK(k);
    for (; i + 4 <= w; i += 4) {
        const __m128i sv =
            detail::ScaleColour4(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i)), k, K);
        __m128i* p = reinterpret_cast<__m128i*>(d + 4 * i);
        _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), sv));
    }
#endif
    return i;
}

} // namespace scaled::rows
