/*
 * Forwards each plane operation to the implementation object chosen at construction, converting
 * plane sources into their implementations on the way. When the allocation failed, every call
 * answers with a fixed failure value or an empty result.
 */
#include "dib/CDIB32.h"

#include "dib/CDIB32P5.h"
#include "dib/CDIB32P6.h"
#include "dib/CDIB32PMMX.h"
#include "dib/CpuClass.h"

#include <new>

namespace {

// The implementation of a source plane, or null for a missing source or one
// of another plane kind. Kind 2 is only ever answered by DIB planes.
CDIB32Base* SourceOf(CPlaneBase* src)
{
    // The kind check is what makes the static_cast valid. A source of any other kind is passed on
    // as null rather than cast.
    return src && src->GetPlaneKind() == 2 ? static_cast<CDIB32*>(src)->GetDIB32BasePtr() : nullptr;
}
CDIB32Base* SourceOf(CDIB32* src)
{
    return src ? src->GetDIB32BasePtr() : nullptr;
}

CDIB32Base* NewImplementation()
{
    // Any class other than 3 or 4 gets CDIB32P5. Because of nothrow, a failed allocation yields
    // null rather than an exception.
    switch (GetCpuClass()) {
    case 3:
        return new (std::nothrow) CDIB32PMMX;
    case 4:
        return new (std::nothrow) CDIB32P6;
    default:
        return new (std::nothrow) CDIB32P5;
    }
}

// The status every forwarded operation returns when the plane has no implementation.
constexpr int kNoImplementation = 1;

} // namespace

// The implementation may be null, so every method checks it before use.
CDIB32::CDIB32() : m_lpDIB32Base(NewImplementation(), true) {}

CDIB32::~CDIB32() = default;

int CDIB32::GetPlaneKind()
{
    return 2;
}

// The macro returns from the enclosing method. The call, including its SourceOf argument, is
// evaluated only when an implementation exists.
#define CDIB32_FORWARD(call)                                                                                 \
    do {                                                                                                     \
        CDIB32Base* impl = m_lpDIB32Base.get();                                                              \
        return impl ? impl->call : kNoImplementation;                                                        \
    } while (0)

int CDIB32::ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                        const RECT* clip)
{
    CDIB32_FORWARD(ColorKeyBlt(SourceOf(src), x, y, srcRect, dstSize, clip));
}

int CDIB32::CopyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    CDIB32_FORWARD(CopyBlt(SourceOf(src), x, y, srcRect, dstSize, clip));
}

int CDIB32::ColorKeyBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                                const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    CDIB32_FORWARD(ColorKeyBlendBltRGB(SourceOf(src), x, y, dstRGB, srcRGB, srcRect, dstSize, clip));
}

int CDIB32::BlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,
                        const SIZE* dstSize, const RECT* clip)
{
    CDIB32_FORWARD(BlendBltRGB(SourceOf(src), x, y, dstRGB, srcRGB, srcRect, dstSize, clip));
}

int CDIB32::AlphaBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,
                             const SIZE* dstSize, const RECT* clip)
{
    CDIB32_FORWARD(AlphaBlendBltRGB(SourceOf(src), x, y, dstRGB, srcRGB, srcRect, dstSize, clip));
}

int CDIB32::AlphaBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                     const RECT* clip)
{
    CDIB32_FORWARD(AlphaBlt(SourceOf(src), x, y, srcRect, dstSize, clip));
}

int CDIB32::RatioBlt(CPlaneBase* src, int x, int y, int ratio)
{
    // With ratio 64, n x 0x010101 = 0x404040 is the source ratio and 0xFFFFFF - 0x404040 =
    // 0xBFBFBF the destination ratio. The null rectangles ask for the whole source, unscaled and
    // unclipped.
    const DWORD n = static_cast<DWORD>(ratio);
    return AlphaBlendBltRGB(src, x, y, 0xFFFFFFu - n * 0x010101u, n * 0x010101u, nullptr, nullptr, nullptr);
}

int CDIB32::MosaicBlt(int step, const RECT* rect)
{
    CDIB32_FORWARD(MosaicBlt(step, rect));
}

int CDIB32::FlushBlt(const RECT* rect)
{
    CDIB32_FORWARD(FlushBlt(rect));
}

void CDIB32::GetSize(int* width, int* height)
{
    // Without an implementation, both outputs are set to 0 so callers always read defined sizes.
    if (m_lpDIB32Base.get()) {
        m_lpDIB32Base->GetSize(width, height);
    } else {
        *width = 0;
        *height = 0;
    }
}

bool CDIB32::IsLoaded()
{
    // A plane without an implementation reports neither loaded nor alpha.
    return m_lpDIB32Base.get() && m_lpDIB32Base->IsLoaded();
}

bool CDIB32::IsAlpha()
{
    return m_lpDIB32Base.get() && m_lpDIB32Base->IsAlpha();
}

int CDIB32::Clear(const RECT* rect)
{
    // 0xFFFFFFFF is the value CDIB32Base::Clear reads as "use the fill colour".
    CDIB32_FORWARD(Clear(0xFFFFFFFFu, rect));
}

int CDIB32::TransparentBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect,
                                const SIZE* dstSize, const RECT* clip)
{
    CDIB32_FORWARD(TransparentBlendBlt(SourceOf(src), x, y, ratio, srcRect, dstSize, clip));
}

int CDIB32::TransparentBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                           const RECT* clip)
{
    CDIB32_FORWARD(TransparentBlt(SourceOf(src), x, y, srcRect, dstSize, clip));
}

int CDIB32::Load(std::string fileName, bool flag)
{
    CDIB32_FORWARD(Load(fileName, flag));
}

int CDIB32::LoadByDepth(std::string, std::string, bool)
{
    // Fails without touching the implementation, whatever the arguments.
    return 1;
}

int CDIB32::Release()
{
    CDIB32_FORWARD(Release());
}

int CDIB32::SetColorKeyRGB(int r, int g, int b)
{
    CDIB32_FORWARD(SetColorKeyRGB(r, g, b));
}

int CDIB32::SetColorKeyPos(int x, int y)
{
    CDIB32_FORWARD(SetColorKeyPos(x, y));
}

int CDIB32::Create(int width, int height, bool)
{
    CDIB32_FORWARD(Create(width, height));
}

int CDIB32::GetAlphaAt(int x, int y)
{
    // Here the result is an alpha value rather than a status, so a missing implementation answers
    // 0 instead of kNoImplementation.
    return m_lpDIB32Base.get() ? m_lpDIB32Base->GetAlphaAt(x, y) : 0;
}

int CDIB32::MakeAlphaFromGrey(CDIB32* src, int t1, int t2, int a, int b, const RECT* rect)
{
    // These operations take CDIB32 sources, so the CDIB32 overload of SourceOf applies: no kind
    // check, and a null source stays null.
    CDIB32_FORWARD(MakeAlphaFromGrey(SourceOf(src), t1, t2, a, b, rect));
}

int CDIB32::FadeAlphaRect(int ratio, const RECT* rect)
{
    CDIB32_FORWARD(FadeAlphaRect(ratio, rect));
}

int CDIB32::CopyWithAlphaRatio(CDIB32* src, int ratio, const RECT* rect)
{
    CDIB32_FORWARD(CopyWithAlphaRatio(SourceOf(src), ratio, rect));
}

int CDIB32::FadeRect(int ratio, const RECT* rect)
{
    CDIB32_FORWARD(FadeRect(ratio, rect));
}

int CDIB32::FlushAlpha(const RECT* rect)
{
    CDIB32_FORWARD(FlushAlpha(rect));
}
