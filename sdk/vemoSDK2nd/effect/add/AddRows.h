#pragma once

// Whole unstretched rows of the weighted additive blit between two plain
// 32-bit planes, four pixels per step with SSE2. Each pixel gets what the
// per-pixel rule (AddSubSteps.h) gives: the source's channels 0-2 times k / 255
// truncated (ScaleBytes; byte 3 weighs 0), added to the destination's with
// saturation at 255, byte 3 of the destination kept (Add32 with a source
// byte 3 of 0). For k < 255 the product c k / 255 is taken as (c K) >> 16
// with K = ceil(65536 k / 255), which equals c k / 255 for every c <= 255;
// k = 255 is the source itself.
#include "platform/Types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace addsub::rows {

// Adds w pixels of s weighed by k (0-255) to d. Returns the pixels done (a
// multiple of 4); the caller does the rest with the per-pixel rule. Without
// SSE2 it does nothing and returns 0.
inline int AddScaledRow32(BYTE* d, const BYTE* s, int w, unsigned k)
{
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    const __m128i zero = _mm_setzero_si128();
    const __m128i K = _mm_set1_epi16(static_cast<short>((k * 65536 + 254) / 255));
    int i = 0;
    for (; i + 4 <= w; i += 4) {
        __m128i sv = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i)), colour);
        if (k < 255) {
            const __m128i lo = _mm_mulhi_epu16(_mm_unpacklo_epi8(sv, zero), K);
            const __m128i hi = _mm_mulhi_epu16(_mm_unpackhi_epi8(sv, zero), K);
            sv = _mm_packus_epi16(lo, hi);
        }
        __m128i* dp = reinterpret_cast<__m128i*>(d + 4 * i);
        _mm_storeu_si128(dp, _mm_adds_epu8(_mm_loadu_si128(dp), sv));
    }
    return i;
#else
    (void)d;
    (void)s;
    (void)w;
    (void)k;
    return 0;
#endif
}

} // namespace addsub::rows
