#pragma once

// Whole rows of the rectangle fade, several pixels per step with SSE2. Each
// kernel gives what the table rule of FadeRectWorker.cpp gives for every
// pixel:
//   - 16-bit plain words: each channel c times l / 15 (the level tables), as
//     (c l 4370) >> 16, which equals c l / 15 for every c l <= 945
//     (blend::rows::detail::LevelWords); 555 words lose bit 15;
//   - bytes of 32-bit pixels: each colour byte c times r / 255 (BlendMulTable)
//     as (c K) >> 16 with K = ceil(65536 r / 255), which equals c r / 255 for
//     every c <= 255 (r = 255 keeps c); byte 3 becomes 0 or 255.
// Each kernel handles a prefix of the row and returns how many pixels it did;
// the caller does the rest with the per-pixel rule. Without SSE2 they do
// nothing and return 0.
#include "effect/blend/BlendRows.h"
#include "platform/Types.h"

namespace fade::rows {

// w 16-bit colour words at d times level l (0-15).
template <bool Is555> inline int LevelRow(BYTE* d, int w, unsigned l)
{
#if defined(__SSE2__)
    const __m128i K = _mm_set1_epi16(static_cast<short>(4370 * l));
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        __m128i* p = reinterpret_cast<__m128i*>(d + 2 * i);
        _mm_storeu_si128(p, blend::rows::detail::LevelWords<Is555>(_mm_loadu_si128(p), l, K));
    }
    return i;
#else
    (void)d;
    (void)w;
    (void)l;
    return 0;
#endif
}

// w 32-bit pixels at d: bytes 0-2 times r / 255 (r 0-255), byte 3 set to 255
// (alpha) or 0.
inline int ScaleBytesRow32(BYTE* d, int w, unsigned r, bool alpha)
{
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i byte3 = alpha ? _mm_set1_epi32(static_cast<int>(0xFF000000u)) : _mm_setzero_si128();
    const __m128i zero = _mm_setzero_si128();
    const __m128i K = _mm_set1_epi16(static_cast<short>((r * 65536 + 254) / 255));
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + 4 * i);
        __m128i v = _mm_loadu_si128(p);
        if (r < 255) {
            const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(v, zero), K);
            const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(v, zero), K);
            v = _mm_packus_epi16(lo, hi);
        }
        _mm_storeu_si128(p, _mm_or_si128(_mm_and_si128(v, colour), byte3));
    }
    return i;
#else
    (void)d;
    (void)w;
    (void)r;
    (void)alpha;
    return 0;
#endif
}

} // namespace fade::rows
