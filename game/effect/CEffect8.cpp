#include "game/effect/CEffect8.h"

#include "dib/CDIB32Base.h"
#include "draw/CFastPlane.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// k steps of the recurrence as one map s -> a x s + b (mod 2^32).
struct SSteps
{
    DWORD a, b;
    DWORD operator()(DWORD s) const { return a * s + b; }
};

SSteps StepsOf(DWORD k)
{
    SSteps all{1, 0}, power{9, 5};
    for (; k != 0; k >>= 1) {
        if (k & 1) all = SSteps{power.a * all.a, power(all.b)};
        power = SSteps{power.a * power.a, power(power.b)};
    }
    return all;
}

// Bytes per pixel of the plain layouts 3-8.
int BytesOfType(int type)
{
    return type <= 4 ? 2 : type <= 6 ? 3 : 4;
}

// Sixteen pixels side by side: lane i holds the seed of pixel p + i, and each
// step moves every lane sixteen pixels on.
constexpr int kLanes = 16;
static_assert(CEffect8::kWidth % kLanes == 0);

// The values of a row, one byte per pixel, their seeds carried in seeds.
void NoiseRow(DWORD (&seeds)[kLanes], const SSteps& jump, BYTE* values)
{
#if defined(__SSE2__)
    // Each seed in the low half of a 64-bit lane, where the 32 x 32-bit
    // multiply reads it; the high halves are never read.
    __m128i v[kLanes / 2];
    for (int k = 0; k < kLanes / 2; ++k)
        v[k] = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(seeds + 2 * k)),
                                  _mm_setzero_si128());
    const __m128i a = _mm_set1_epi32(static_cast<int>(jump.a));
    const __m128i b = _mm_set_epi32(0, static_cast<int>(jump.b), 0, static_cast<int>(jump.b));
    const __m128i low = _mm_set1_epi32(0xFF);
    for (int x = 0; x < CEffect8::kWidth; x += kLanes) {
        // Four seeds in order from two registers, then their bits 16-23.
        auto value = [&](int q) {
            const __m128i four = _mm_castps_si128(_mm_shuffle_ps(
                _mm_castsi128_ps(v[2 * q]), _mm_castsi128_ps(v[2 * q + 1]), _MM_SHUFFLE(2, 0, 2, 0)));
            return _mm_and_si128(_mm_srli_epi32(four, 16), low);
        };
        const __m128i bytes =
            _mm_packus_epi16(_mm_packs_epi32(value(0), value(1)), _mm_packs_epi32(value(2), value(3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(values + x), bytes);
        for (int k = 0; k < kLanes / 2; ++k)
            v[k] = _mm_add_epi32(_mm_mul_epu32(v[k], a), b);
    }
    for (int k = 0; k < kLanes / 2; ++k) {
        seeds[2 * k] = static_cast<DWORD>(_mm_cvtsi128_si32(v[k]));
        seeds[2 * k + 1] = static_cast<DWORD>(_mm_cvtsi128_si32(_mm_srli_si128(v[k], 8)));
    }
#else
    for (int x = 0; x < CEffect8::kWidth; x += kLanes)
        for (int i = 0; i < kLanes; ++i) {
            values[x + i] = static_cast<BYTE>(seeds[i] >> 16);
            seeds[i] = jump(seeds[i]);
        }
#endif
}

} // namespace

template <class Put> void CEffect8::Generate(Put put)
{
    // seeds[i]: the seed after the step of pixel i (its value in bits 16-23).
    DWORD seeds[kLanes];
    DWORD seed = m_dwSeed;
    for (int i = 0; i < kLanes; ++i)
        seeds[i] = seed = seed * 9u + 5u;
    const SSteps jump = StepsOf(kLanes);
    BYTE values[kWidth];
    for (int y = 0; y < kHeight; ++y) {
        NoiseRow(seeds, jump, values);
        put(y, values);
    }
    m_dwSeed = StepsOf(static_cast<DWORD>(kWidth) * kHeight)(m_dwSeed); // the seed of the frame's last pixel
}

namespace {

// Writes a row of greys as N-byte pixels. The destination steps by pointer:
// an int index times the pixel size would overflow long before a row could.
template <int N> void PutGreys(BYTE* at, const DWORD* grey, const BYTE* v, int n)
{
    for (const BYTE* end = v + std::max(n, 0); v != end; ++v, at += N)
        std::memcpy(at, &grey[*v], N);
}

// The greys of the 32-bit and 565 layouts worked out from their values
// several pixels at a time: v v v 0 and the 565 word of (v, v, v). Return
// the pixels done; the caller does the rest through the table.
int PutGreys32(BYTE* at, const BYTE* v, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        const __m128i pairs[2] = {_mm_unpacklo_epi8(x, x), _mm_unpackhi_epi8(x, x)};
        const __m128i words[2] = {_mm_unpacklo_epi8(x, zero), _mm_unpackhi_epi8(x, zero)};
        for (int h = 0; h < 2; ++h) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 4 * i + 32 * h),
                             _mm_unpacklo_epi16(pairs[h], words[h]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 4 * i + 32 * h + 16),
                             _mm_unpackhi_epi16(pairs[h], words[h]));
        }
    }
#else
    (void)at, (void)v, (void)n;
#endif
    return i;
}

int PutGreys565(BYTE* at, const BYTE* v, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i five = _mm_set1_epi16(0xF8);
    const __m128i six = _mm_set1_epi16(0xFC);
    auto word = [&](__m128i g) {
        const __m128i f = _mm_and_si128(g, five); // (v >> 3) << 3
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(f, 8), _mm_slli_epi16(_mm_and_si128(g, six), 3)),
                            _mm_srli_epi16(f, 3));
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 2 * i), word(_mm_unpacklo_epi8(x, zero)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 2 * i + 16), word(_mm_unpackhi_epi8(x, zero)));
    }
#else
    (void)at, (void)v, (void)n;
#endif
    return i;
}

// Which of the worked-out forms gives every entry of the grey table.
enum class EGreyForm { Table, Bytes32, Word565 };

EGreyForm FormOf(const DWORD (&grey)[256], int bytes)
{
    bool as32 = bytes == 4, as565 = bytes == 2;
    for (DWORD v = 0; v < 256; ++v) {
        as32 = as32 && grey[v] == v * 0x010101u;
        as565 = as565 && grey[v] == ((v >> 3) << 11 | (v >> 2) << 5 | v >> 3);
    }
    return as32 ? EGreyForm::Bytes32 : as565 ? EGreyForm::Word565 : EGreyForm::Table;
}

} // namespace

void CEffect8::OnDraw(CPlaneBase* plane, int)
{
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    const int type = target->GetSurfaceType();
    if (type >= 3 && type <= 8) {
        // Plain layouts: each grey in the plane's own pixel format, written
        // row by row through the plane's pitch.
        DWORD grey[256];
        for (int v = 0; v < 256; ++v)
            grey[v] = target->ColorToPixel(RGB(v, v, v));
        if (!Drawn(target->Lock(), "Lock")) return;
        const SSurfaceInfo* info = target->GetSurfaceInfo();
        const int w = std::min<int>(kWidth, info->rcRect.right);
        const int h = std::min<int>(kHeight, info->rcRect.bottom);
        const int bytes = BytesOfType(type);
        const EGreyForm form = FormOf(grey, bytes);
        Generate([&](int y, const BYTE* v) {
            if (y >= h) return;
            BYTE* at = info->lpBits + static_cast<long long>(y) * info->lPitch;
            int done = 0;
            if (form == EGreyForm::Bytes32)
                done = PutGreys32(at, v, w);
            else if (form == EGreyForm::Word565)
                done = PutGreys565(at, v, w);
            at += static_cast<long long>(done) * bytes;
            if (bytes == 2)
                PutGreys<2>(at, grey, v + done, w - done);
            else if (bytes == 3)
                PutGreys<3>(at, grey, v + done, w - done);
            else
                PutGreys<4>(at, grey, v + done, w - done);
        });
        target->Unlock();
        return;
    }
    // Other layouts: the picture goes through the DIB exchange.
    int bw = 0, bh = 0;
    m_Buffer.GetSize(&bw, &bh);
    if ((bw != kWidth || bh != kHeight) && !Drawn(m_Buffer.Create(kWidth, kHeight), "CDIB32::Create")) return;
    const SSurfaceInfo* info = m_Buffer.GetDIB32BasePtr()->GetSurfaceInfo();
    Generate([&](int y, const BYTE* v) {
        BYTE* const row = info->lpBits + static_cast<long long>(y) * info->lPitch;
        const int done = PutGreys32(row, v, kWidth);
        BYTE* at = row + static_cast<std::ptrdiff_t>(done) * 4;
        for (const BYTE* g = v + done; g != v + kWidth; ++g, at += 4) {
            const DWORD pixel = *g * 0x010101u;
            std::memcpy(at, &pixel, 4);
        }
    });
    Drawn(target->BltFromDIB32(&m_Buffer, 0, 0), "BltFromDIB32");
}
