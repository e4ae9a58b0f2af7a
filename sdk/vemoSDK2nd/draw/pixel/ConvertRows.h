#pragma once

// Whole unstretched rows of the converting copy between 565 words and the
// plain 32-bit layouts, several pixels per step with SSE2. Each kernel gives
// exactly what PixelConvert gives for every pixel:
//   - 565 to 32 bits: red (w >> 8) & 0xF8, green (w >> 3) & 0xFC, blue
//     (w << 3) & 0xF8 in the layout's bytes, byte 3 = 0;
//   - 32 bits to 565: the top 5, 6 and 5 bits of red, green and blue; byte 3
//     is not read.
// R0 is the byte that holds red (2 for BGRX, 0 for RGBX). Each kernel handles
// a prefix of the row and returns how many pixels it did (a multiple of 8);
// the caller does the rest pixel by pixel. Without SSE2 they do nothing.
//
// KeyedCopyRow is the keyed copy within one layout of 16 or 32 bits: each
// pixel takes the source's value where it differs from the key (all 16 or 32
// bits compared), else keeps its own.
#include "platform/Types.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixel::rows {

template <int R0> inline int WidenRow565(BYTE* d, const BYTE* s, int w)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i top5 = _mm_set1_epi16(0xF8);
    const __m128i green = _mm_set1_epi16(static_cast<short>(0xFC00));
    for (; i + 8 <= w; i += 8) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
        const __m128i r = _mm_and_si128(_mm_srli_epi16(x, 8), top5);
        const __m128i g = _mm_and_si128(_mm_slli_epi16(x, 5), green); // green in the high byte
        const __m128i b = _mm_and_si128(_mm_slli_epi16(x, 3), top5);
        // Bytes 0-1 and bytes 2-3 of each pixel.
        const __m128i low = _mm_or_si128(R0 == 2 ? b : r, g);
        const __m128i high = R0 == 2 ? r : b;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_unpacklo_epi16(low, high));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i + 16), _mm_unpackhi_epi16(low, high));
    }
#else
    (void)d, (void)s, (void)w;
#endif
    return i;
}

template <int R0> inline int NarrowRow565(BYTE* d, const BYTE* s, int w)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i red = _mm_set1_epi32(0xF800);
    const __m128i green = _mm_set1_epi32(0x07E0);
    const __m128i blue = _mm_set1_epi32(0x001F);
    auto words = [&](__m128i v) {
        const __m128i r = R0 == 2 ? _mm_srli_epi32(v, 8) : _mm_slli_epi32(v, 8);
        const __m128i b = R0 == 2 ? _mm_srli_epi32(v, 3) : _mm_srli_epi32(v, 19);
        const __m128i word =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(r, red), _mm_and_si128(_mm_srli_epi32(v, 5), green)),
                         _mm_and_si128(b, blue));
        return _mm_srai_epi32(_mm_slli_epi32(word, 16), 16); // sign-extended, kept by the saturating pack
    };
    for (; i + 8 <= w; i += 8) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i));
        const __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * i + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * i), _mm_packs_epi32(words(v0), words(v1)));
    }
#else
    (void)d, (void)s, (void)w;
#endif
    return i;
}

// Bytes: 2 or 4. Returns the pixels done (a multiple of 16 / Bytes); none
// when the two rows overlap, where the pixel-by-pixel order decides what is
// read.
template <int Bytes> inline int KeyedCopyRow(BYTE* d, const BYTE* s, int w, DWORD key)
{
    static_assert(Bytes == 2 || Bytes == 4, "16-bit or 32-bit pixels");
    int i = 0;
#if defined(__SSE2__)
    const long long bytes = static_cast<long long>(w) * Bytes;
    if (d < s + bytes && s < d + bytes) return 0;
    constexpr int kStep = 16 / Bytes;
    const __m128i k =
        Bytes == 2 ? _mm_set1_epi16(static_cast<short>(key & 0xFFFF)) : _mm_set1_epi32(static_cast<int>(key));
    auto load = [&](int at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + Bytes * at)); };
    auto keys = [&](__m128i sv) { return Bytes == 2 ? _mm_cmpeq_epi16(sv, k) : _mm_cmpeq_epi32(sv, k); };
    // One step of kStep pixels at pixel `at`.
    auto step = [&](int at, __m128i sv, __m128i isKey) {
        const int mask = _mm_movemask_epi8(isKey);
        if (mask == 0xFFFF) return; // all key: the destination stays
        __m128i* dp = reinterpret_cast<__m128i*>(d + Bytes * at);
        if (mask == 0) {
            _mm_storeu_si128(dp, sv);
        } else {
            const __m128i dv = _mm_loadu_si128(dp);
            _mm_storeu_si128(dp, _mm_or_si128(_mm_and_si128(isKey, dv), _mm_andnot_si128(isKey, sv)));
        }
    };
    // Four steps at once first: keyed pictures are mostly key (the space
    // around a figure), and four independent loads with one test pass over
    // such runs faster than one step at a time.
    for (; i + 4 * kStep <= w; i += 4 * kStep) {
        const __m128i s0 = load(i), s1 = load(i + kStep), s2 = load(i + 2 * kStep), s3 = load(i + 3 * kStep);
        const __m128i k0 = keys(s0), k1 = keys(s1), k2 = keys(s2), k3 = keys(s3);
        if (_mm_movemask_epi8(_mm_and_si128(_mm_and_si128(k0, k1), _mm_and_si128(k2, k3))) == 0xFFFF)
            continue;
        step(i, s0, k0);
        step(i + kStep, s1, k1);
        step(i + 2 * kStep, s2, k2);
        step(i + 3 * kStep, s3, k3);
    }
    for (; i + kStep <= w; i += kStep) {
        const __m128i sv = load(i);
        step(i, sv, keys(sv));
    }
#else
    (void)d, (void)s, (void)w, (void)key;
#endif
    return i;
}

} // namespace pixel::rows
