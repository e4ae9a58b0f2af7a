#include "game/effect/CEffect4.h"

#include "draw/PlaneLocks.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>

CEffect4::CEffect4() : CEffectBase("CEffect4")
{
    LoadPicture(m_Light, kPicture);
}

void CEffect4::OnDraw(CPlaneBase* plane, int value)
{
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    int pw = 0, ph = 0, lw = 0, lh = 0;
    target->GetSize(&pw, &ph);
    m_Light.GetSize(&lw, &lh);
    // The alpha would not be made for pictures of different sizes, and the
    // cleared plane would then be drawn over with stale alpha: draw nothing.
    if (lw != kWidth || lh != kHeight || pw != kWidth || ph != kHeight) {
        LogOnce("::OnDrawでライト画像(" + std::to_string(lw) + "x" + std::to_string(lh) + ")と画面(" +
                std::to_string(pw) + "x" + std::to_string(ph) + ")のサイズが違います");
        return;
    }
    // Alpha 255 everywhere leaves the plane as it is, alpha 0 everywhere
    // leaves it cleared: the same pixels without the work plane.
    if (value <= 0) return;
    if (value >= 383) {
        Drawn(target->Clear(), "Clear");
        return;
    }
    if (m_Light.GetSurfaceType() == target->GetSurfaceType()) {
        const int shaded = ShadeInPlace(*target, value);
        if (shaded >= 0) {
            Drawn(shaded, "Lock");
            return;
        }
    }
    int ww = 0, wh = 0;
    m_Work.GetSize(&ww, &wh);
    if (!m_Work.IsAlpha() || ww != kWidth || wh != kHeight) {
        m_bShadeValid = false;
        if (!Drawn(m_Work.Create(kWidth, kHeight, true), "Create")) return;
    }
    const int low = 255 - value; // the light's grey ramp (value 1-382 here)
    const int work = m_Work.GetSurfaceType();
    if ((work == 10 || work == 11) && target->GetSurfaceType() == work - 7) {
        // 16-bit layouts: the alpha blit's sum L[15 - a][fill] + L[a][d] is
        // the same as that of a shade of the fill colour at alpha 15 - a
        // drawn straight onto the plane, whose 4-bit alpha from the inverse
        // ramp is exactly 15 - a.
        const DWORD fill = target->GetFillColor();
        if (!m_bShadeValid || m_dwShadeFill != fill) {
            if (!Drawn(FillShade(fill), "Lock")) return;
            m_bShadeValid = true;
            m_dwShadeFill = fill;
        }
        if (!Drawn(m_Work.MakeAlphaFromGrey(&m_Light, low, low + 128, 0, 255, 0, 0), "MakeAlphaFromGrey"))
            return;
        Drawn(target->AlphaBlt(&m_Work, 0, 0), "AlphaBlt");
        return;
    }
    m_bShadeValid = false;
    if (!Drawn(m_Work.CopyBlt(target, 0, 0), "CopyBlt")) return;
    if (!Drawn(m_Work.MakeAlphaFromGrey(&m_Light, low, low + 128, 255, 0, 0, 0), "MakeAlphaFromGrey")) return;
    if (!Drawn(target->Clear(), "Clear")) return;
    Drawn(target->AlphaBlt(&m_Work, 0, 0), "AlphaBlt");
}

namespace {

// The plain layouts the spotlight shades in place, with the byte of the
// light's blue channel in a 32-bit pixel.
enum class EShadeLayout { None, Word565, Word555, Bytes32Blue0, Bytes32Blue2 };

EShadeLayout ShadeLayoutOf(int type)
{
    switch (type) {
    case 3:
        return EShadeLayout::Word565;
    case 4:
        return EShadeLayout::Word555;
    case 7:
        return EShadeLayout::Bytes32Blue0;
    case 8:
        return EShadeLayout::Bytes32Blue2;
    default:
        return EShadeLayout::None;
    }
}

// Pixel arithmetic of the alpha blit without its tables:
//   floor(x / 255) for 0 <= x <= 255 x 255 is (x x 32897) >> 23, and
//   floor(x / 15) for 0 <= x <= 63 x 15 is (x x 4370) >> 16,
// so the channel rules below are the tables' entries exactly.
constexpr bool Div255Holds()
{
    for (unsigned x = 0; x <= 255u * 255u; ++x)
        if ((x * 32897u) >> 23 != x / 255) return false;
    return true;
}
constexpr bool Div15Holds()
{
    for (unsigned x = 0; x <= 63u * 15u; ++x)
        if ((x * 4370u) >> 16 != x / 15) return false;
    return true;
}
static_assert(Div255Holds() && Div15Holds());

// The light's ramp at grey g: clamp(g - low, 0, 128) scaled to 0-255 (the
// 16-bit shade's alpha), or 255 minus that (the 32-bit pixel's alpha). The
// same values as BuildAlphaRamp(low, low + 128, 0, 255) and (..., 255, 0).
inline unsigned RampUp(int g, int low)
{
    const int t = std::clamp(g - low, 0, 128);
    return static_cast<unsigned>(255 * t) >> 7;
}

// 32-bit rows: each colour byte fill + S[a][pixel - fill] (the alpha blit of
// the pixel over the cleared plane: the difference times a / 255, truncated
// toward zero), byte 3 cleared as the blit leaves it. From pixel x on.
void ShadeRow32(BYTE* d, const BYTE* light, int blue, int low, const BYTE (&fill)[3], int x, int w)
{
    const BYTE* l = light + 4LL * x + blue;
    for (BYTE* p = d + 4LL * x; x < w; ++x, p += 4, l += 4) {
        const unsigned a = 255 - RampUp(*l, low);
        for (int c = 0; c < 3; ++c) {
            const int diff = p[c] - fill[c];
            const int moved = static_cast<int>(a * static_cast<unsigned>(diff < 0 ? -diff : diff) / 255);
            p[c] = static_cast<BYTE>(fill[c] + (diff < 0 ? -moved : moved));
        }
        p[3] = 0;
    }
}

// 16-bit rows: L[15 - a][pixel] + L[a][fill], each channel times its level /
// 15 (truncated), a the light's 4-bit alpha from the inverse ramp (the shade
// of the fill drawn over the pixel); bit 15 of a 555 word becomes 0. From
// pixel x on.
template <bool Is555> WORD Levelled(unsigned word, unsigned level)
{
    const unsigned r = Is555 ? (word >> 10) & 31 : word >> 11 & 31;
    const unsigned g = Is555 ? (word >> 5) & 31 : (word >> 5) & 63;
    const unsigned b = word & 31;
    return static_cast<WORD>((r * level / 15) << (Is555 ? 10 : 11) | (g * level / 15) << 5 | b * level / 15);
}

template <bool Is555> void ShadeRow16(BYTE* d, const BYTE* light, int low, WORD fill, int x, int w)
{
    for (const BYTE* l = light + 2LL * x; x < w; ++x, l += 2) {
        WORD l16, p;
        std::memcpy(&l16, l, 2);
        std::memcpy(&p, d + 2LL * x, 2);
        const unsigned a = RampUp((l16 & 31) << 3, low) >> 4;
        const WORD v = static_cast<WORD>(Levelled<Is555>(p, 15 - a) + Levelled<Is555>(fill, a));
        std::memcpy(d + 2LL * x, &v, 2);
    }
}

#if defined(__SSE2__)
// The rules above, four 32-bit or eight 16-bit pixels at a time; they return
// the pixels done.

inline __m128i RampUp8(__m128i grey, __m128i low)
{
    const __m128i t =
        _mm_min_epi16(_mm_max_epi16(_mm_sub_epi16(grey, low), _mm_setzero_si128()), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_mullo_epi16(t, _mm_set1_epi16(255)), 7);
}

template <bool BlackFill>
int ShadeRow32Wide(BYTE* d, const BYTE* light, int blue, int low, const BYTE (&fill)[3], int w)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i by255 = _mm_set1_epi16(static_cast<short>(32897));
    const __m128i lowV = _mm_set1_epi16(static_cast<short>(low));
    const __m128i f = _mm_set_epi16(0, fill[2], fill[1], fill[0], 0, fill[2], fill[1], fill[0]);
    const __m128i fillPixels = _mm_packus_epi16(f, f);
    const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
    // fill + (p - fill) x a / 255 truncated toward zero, on 16-bit lanes: the
    // part above the fill added, the part below it taken away.
    auto move = [&](__m128i p, __m128i a) {
        // Over black nothing lies below the fill.
        if constexpr (BlackFill) return _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(p, a), by255), 7);
        const __m128i up =
            _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(_mm_subs_epu16(p, f), a), by255), 7);
        const __m128i down =
            _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(_mm_subs_epu16(f, p), a), by255), 7);
        return _mm_sub_epi16(_mm_add_epi16(f, up), down);
    };
    // Four pixels from a 16-bit lane's alpha: each alpha on its pixel's four
    // lanes, then the pixels moved.
    auto four = [&](__m128i* at, __m128i alphas) {
        const __m128i a01 = _mm_unpacklo_epi32(alphas, alphas);
        const __m128i a23 = _mm_unpackhi_epi32(alphas, alphas);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i out =
            _mm_packus_epi16(move(_mm_unpacklo_epi8(p, zero), a01), move(_mm_unpackhi_epi8(p, zero), a23));
        _mm_storeu_si128(at, _mm_and_si128(out, colourBytes));
    };
    const __m128i greyByte = _mm_set1_epi32(0xFF);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m128i l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(light + 4 * x));
        const __m128i l1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(light + 4 * x + 16));
        const __m128i grey = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(l0, 8 * blue), greyByte),
                                             _mm_and_si128(_mm_srli_epi32(l1, 8 * blue), greyByte));
        const __m128i a = _mm_sub_epi16(c255, RampUp8(grey, lowV));
        __m128i* at = reinterpret_cast<__m128i*>(d + 4 * x);
        // Pixels of alpha 255 keep their colour, of alpha 0 get the fill.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(a, c255)) == 0xFFFF) {
            _mm_storeu_si128(at, _mm_and_si128(_mm_loadu_si128(at), colourBytes));
            _mm_storeu_si128(at + 1, _mm_and_si128(_mm_loadu_si128(at + 1), colourBytes));
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(a, zero)) == 0xFFFF) {
            _mm_storeu_si128(at, fillPixels);
            _mm_storeu_si128(at + 1, fillPixels);
            continue;
        }
        four(at, _mm_unpacklo_epi16(a, a));     // a0 a0 a1 a1 a2 a2 a3 a3
        four(at + 1, _mm_unpackhi_epi16(a, a)); // a4 a4 ... a7 a7
    }
    return x;
}

template <bool Is555> int ShadeRow16Wide(BYTE* d, const BYTE* light, int low, WORD fill, int w)
{
    const __m128i lowV = _mm_set1_epi16(static_cast<short>(low));
    const __m128i five = _mm_set1_epi16(31);
    const __m128i greenMask = _mm_set1_epi16(Is555 ? 31 : 63);
    const __m128i fifteen = _mm_set1_epi16(15);
    const __m128i by15 = _mm_set1_epi16(4370);
    const unsigned rf = Is555 ? (fill >> 10) & 31 : fill >> 11 & 31;
    const unsigned gf = Is555 ? (fill >> 5) & 31 : (fill >> 5) & 63;
    const __m128i fr = _mm_set1_epi16(static_cast<short>(rf));
    const __m128i fg = _mm_set1_epi16(static_cast<short>(gf));
    const __m128i fb = _mm_set1_epi16(static_cast<short>(fill & 31));
    const __m128i fillWord = _mm_set1_epi16(static_cast<short>(Levelled<Is555>(fill, 15)));
    const bool black = Levelled<Is555>(fill, 15) == 0;
    auto scale = [&](__m128i c, __m128i level) { return _mm_mulhi_epu16(_mm_mullo_epi16(c, level), by15); };
    auto word = [&](__m128i r, __m128i g, __m128i b) {
        return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(r, Is555 ? 10 : 11), _mm_slli_epi16(g, 5)), b);
    };
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(light + 2 * x));
        const __m128i a = _mm_srli_epi16(RampUp8(_mm_slli_epi16(_mm_and_si128(l, five), 3), lowV), 4);
        __m128i* at = reinterpret_cast<__m128i*>(d + 2 * x);
        // Eight pixels of alpha 0 keep their colour (a 555 word loses bit
        // 15), of alpha 15 get the fill's.
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(a, _mm_setzero_si128())) == 0xFFFF) {
            if (Is555) _mm_storeu_si128(at, _mm_and_si128(_mm_loadu_si128(at), _mm_set1_epi16(0x7FFF)));
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(a, fifteen)) == 0xFFFF) {
            _mm_storeu_si128(at, fillWord);
            continue;
        }
        const __m128i keep = _mm_sub_epi16(fifteen, a);
        const __m128i p = _mm_loadu_si128(at);
        const __m128i r = _mm_and_si128(_mm_srli_epi16(p, Is555 ? 10 : 11), five);
        const __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), greenMask);
        const __m128i b = _mm_and_si128(p, five);
        const __m128i pixel = word(scale(r, keep), scale(g, keep), scale(b, keep));
        // A black fill adds nothing.
        _mm_storeu_si128(at, black ? pixel
                                   : _mm_add_epi16(pixel, word(scale(fr, a), scale(fg, a), scale(fb, a))));
    }
    return x;
}
#endif

} // namespace

int CEffect4::ShadeInPlace(CFastPlane& target, int value)
{
    const EShadeLayout layout = ShadeLayoutOf(target.GetSurfaceType());
    if (layout == EShadeLayout::None) return -1;
    const int low = 255 - value;
    const DWORD fill = target.GetFillColor();
    return WithPlanesLocked(&target, &m_Light, [&] {
        const SSurfaceInfo* t = target.GetSurfaceInfo();
        const SSurfaceInfo* l = m_Light.GetSurfaceInfo();
        const BYTE bytes[3] = {static_cast<BYTE>(fill), static_cast<BYTE>(fill >> 8),
                               static_cast<BYTE>(fill >> 16)};
        const int blue = layout == EShadeLayout::Bytes32Blue0 ? 0 : 2;
        for (int y = 0; y < kHeight; ++y) {
            BYTE* d = t->lpBits + static_cast<long long>(y) * t->lPitch;
            const BYTE* light = l->lpBits + static_cast<long long>(y) * l->lPitch;
            int done = 0;
            switch (layout) {
            case EShadeLayout::Word565:
#if defined(__SSE2__)
                done = ShadeRow16Wide<false>(d, light, low, static_cast<WORD>(fill), kWidth);
#endif
                ShadeRow16<false>(d, light, low, static_cast<WORD>(fill), done, kWidth);
                break;
            case EShadeLayout::Word555:
#if defined(__SSE2__)
                done = ShadeRow16Wide<true>(d, light, low, static_cast<WORD>(fill), kWidth);
#endif
                ShadeRow16<true>(d, light, low, static_cast<WORD>(fill), done, kWidth);
                break;
            default:
#if defined(__SSE2__)
                done = (bytes[0] | bytes[1] | bytes[2]) == 0
                           ? ShadeRow32Wide<true>(d, light, blue, low, bytes, kWidth)
                           : ShadeRow32Wide<false>(d, light, blue, low, bytes, kWidth);
#endif
                ShadeRow32(d, light, blue, low, bytes, done, kWidth);
                break;
            }
        }
        return 0;
    });
}

int CEffect4::FillShade(DWORD fill)
{
    if (m_Work.Lock() != 0) return 1;
    const SSurfaceInfo* info = m_Work.GetSurfaceInfo();
    const BYTE word[2] = {static_cast<BYTE>(fill), static_cast<BYTE>(fill >> 8)};
    for (int y = 0; y < kHeight; ++y) {
        BYTE* p = info->lpBits + static_cast<long long>(y) * info->lPitch;
        for (int x = 0; x < kWidth; ++x, p += 4)
            std::memcpy(p, word, 2); // the colour word; the alpha byte follows
    }
    m_Work.Unlock();
    return 0;
}
