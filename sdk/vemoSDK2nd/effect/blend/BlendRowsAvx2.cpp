// Built with AVX2 enabled (see the top-level CMakeLists.txt): reached only
// after Avx2RowsUsable() said yes. Everything here but the kernels' entry
// points has internal linkage, so no AVX2 copy of a shared inline function
// can replace another file's.
#include "effect/blend/BlendRowsAvx2.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace {

// d + trunc((s - d) k / 255) on 32 bytes, as BlendRows.h's Move16: the
// magnitude |s - d| k <= 65025 divided by 255 as (p * 0x8081) >> 23.
inline __m256i Move32(__m256i d, __m256i s, __m256i klo, __m256i khi)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i up = _mm256_subs_epu8(s, d);
    const __m256i down = _mm256_subs_epu8(d, s);
    const __m256i diff = _mm256_or_si256(up, down);
    const __m256i magic = _mm256_set1_epi16(static_cast<short>(0x8081));
    __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(diff, zero), klo);
    __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(diff, zero), khi);
    lo = _mm256_srli_epi16(_mm256_mulhi_epu16(lo, magic), 7);
    hi = _mm256_srli_epi16(_mm256_mulhi_epu16(hi, magic), 7);
    // The unpacks and the pack work within each 128-bit half alike, so every
    // byte meets its own weight.
    const __m256i q = _mm256_packus_epi16(lo, hi);
    return _mm256_sub_epi8(_mm256_add_epi8(d, _mm256_min_epu8(q, up)), _mm256_min_epu8(q, down));
}

// a r / 255 for 16-bit lanes a, r <= 255.
inline __m256i MulDiv255(__m256i a, __m256i r)
{
    const __m256i magic = _mm256_set1_epi16(static_cast<short>(0x8081));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(a, r), magic), 7);
}

// AlphaLevelsRow (BlendRows.h) sixteen pixels per step: the same levels, the
// same products c l / 15 as (c l 4370) >> 16.
template <bool Is555> int AlphaLevels(BYTE* d, const BYTE* s, int w, unsigned r)
{
    constexpr int kRedShift = Is555 ? 10 : 11;
    const __m256i five = _mm256_set1_epi16(31);
    const __m256i green = _mm256_set1_epi16(Is555 ? 31 : 63);
    const __m256i fifteen = _mm256_set1_epi16(15);
    const __m256i div15 = _mm256_set1_epi16(4370);
    const __m256i alphaBits = _mm256_set1_epi32(0x000F0000);
    const __m256i rv = _mm256_set1_epi16(static_cast<short>(r));
    const bool full = r >= 255;
    int i = 0;
    for (; i + 16 <= w; i += 16) {
        const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
        const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i + 32));
        if (!Is555 && _mm256_testz_si256(_mm256_or_si256(s0, s1), alphaBits)) continue;
        // The packs work within each 128-bit half, giving pixels 0-3, 8-11,
        // 4-7, 12-15; the permutation puts them in order.
        __m256i a = _mm256_permute4x64_epi64(
            _mm256_packs_epi32(_mm256_srli_epi32(_mm256_and_si256(s0, alphaBits), 16),
                               _mm256_srli_epi32(_mm256_and_si256(s1, alphaBits), 16)),
            0xD8);
        if (!full) {
            a = _mm256_srli_epi16(MulDiv255(_mm256_slli_epi16(a, 4), rv), 4);
            if (!Is555 && _mm256_testz_si256(a, a)) continue;
        }
        const __m256i sw =
            _mm256_permute4x64_epi64(_mm256_packs_epi32(_mm256_srai_epi32(_mm256_slli_epi32(s0, 16), 16),
                                                        _mm256_srai_epi32(_mm256_slli_epi32(s1, 16), 16)),
                                     0xD8);
        if (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi16(a, fifteen))) == 0xFFFFFFFFu) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 2 * i),
                                Is555 ? _mm256_and_si256(sw, _mm256_set1_epi16(0x7FFF)) : sw);
            continue;
        }
        const __m256i m = _mm256_xor_si256(a, fifteen);
        const __m256i dw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 2 * i));
        auto channel = [&](__m256i sc, __m256i dc) {
            return _mm256_add_epi16(_mm256_mulhi_epu16(_mm256_mullo_epi16(sc, a), div15),
                                    _mm256_mulhi_epu16(_mm256_mullo_epi16(dc, m), div15));
        };
        const __m256i red = channel(_mm256_and_si256(_mm256_srli_epi16(sw, kRedShift), five),
                                    _mm256_and_si256(_mm256_srli_epi16(dw, kRedShift), five));
        const __m256i g = channel(_mm256_and_si256(_mm256_srli_epi16(sw, 5), green),
                                  _mm256_and_si256(_mm256_srli_epi16(dw, 5), green));
        const __m256i b = channel(_mm256_and_si256(sw, five), _mm256_and_si256(dw, five));
        const __m256i out =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(red, kRedShift), _mm256_slli_epi16(g, 5)), b);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 2 * i), out);
    }
    return i;
}

} // namespace

int blend::rows::MoveByAlphaRowAvx2(BYTE* d, const BYTE* s, int w, unsigned r, bool full)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i rv = _mm256_set1_epi16(static_cast<short>(r));
    const __m256i keep = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i bytes = _mm256_set1_epi32(0x0101);
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + 4 * i));
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i));
        __m256i k = _mm256_srli_epi32(sv, 24);
        if (!full) k = MulDiv255(k, rv);
        const __m256i kb = _mm256_or_si256(_mm256_mullo_epi16(k, bytes), _mm256_slli_epi32(k, 16));
        const __m256i res = Move32(dv, sv, _mm256_unpacklo_epi8(kb, zero), _mm256_unpackhi_epi8(kb, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 4 * i), _mm256_and_si256(res, keep));
    }
    return i;
}

int blend::rows::AlphaLevelsRowAvx2(BYTE* d, const BYTE* s, int w, unsigned r, bool is555)
{
    return is555 ? AlphaLevels<true>(d, s, w, r) : AlphaLevels<false>(d, s, w, r);
}

#else

int blend::rows::AlphaLevelsRowAvx2(BYTE*, const BYTE*, int, unsigned, bool)
{
    return 0;
}

int blend::rows::MoveByAlphaRowAvx2(BYTE*, const BYTE*, int, unsigned, bool)
{
    return 0;
}

#endif
