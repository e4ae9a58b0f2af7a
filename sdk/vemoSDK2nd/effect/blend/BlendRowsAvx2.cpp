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

#else

int blend::rows::MoveByAlphaRowAvx2(BYTE*, const BYTE*, int, unsigned, bool)
{
    return 0;
}

#endif
