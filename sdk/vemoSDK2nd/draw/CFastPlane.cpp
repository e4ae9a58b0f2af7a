/*
 * Implements planes whose pixels sit either in a display surface made by the current screen's
 * device or in memory the plane owns (a heap buffer or a DIB section). InnerCreateSurface and
 * CreateMemoryPlane fill m_sSurfaceInfo with bits, pitch and the plane's rectangle, and pixel
 * reads, fills and blits use it between Lock and Unlock. The colour key and fill colour are each
 * kept as a COLORREF and as a pixel converted by ColorToPixel for the current surface type. Both
 * pixels are derived again whenever the pixels are re-made. Each constructed plane joins a
 * process-wide registry, and after a display change RestoreAll re-makes every plane by copying its
 * pixels, reloading its file or starting blank.
 */
#include "draw/blit/BltOutcome.h"
#include "draw/CFastPlane.h"

#include "log/CErrorLog.h"
#include "dib/CDIB32Base.h"
#include "draw/CDirectDrawSurfaceManager.h"
#include "draw/CFastDraw.h"
#include "draw/PlaneLocks.h"
#include "draw/ScreenBpp.h"
#include "draw/SurfaceType.h"
#include "draw/blit/ColorKeyBltWorker.h"
#include "draw/blit/CopyBltWorker.h"
#include "draw/pixel/BasicSteps.h"
#include "draw/pixel/BltWalk.h"
#include "draw/pixel/LayoutSwitch.h"
#include "platform/display/DibSection.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/Surface.h"

#include <cstring>
#include <new>
#include <set>
#include <vector>

namespace {
// Every fast plane of the process, ordered by address.
std::set<CFastPlane*>& Registry()
{
    // A function-local static is built on its first use, so a plane constructed during static
    // initialisation still finds the set.
    static std::set<CFastPlane*> registry;
    return registry;
}

// Null when CFastDraw::GetCurrent gives no screen; every creation path treats null as failure.
platform::DisplayDevice* CurrentDirectDraw()
{
    CFastDraw* screen = CFastDraw::GetCurrent();
    return screen ? screen->GetDirectDraw() : nullptr;
}

// 0 without a screen; InnerCreateSurface and Restore branch on this type.
int CurrentDisplayType()
{
    CFastDraw* screen = CFastDraw::GetCurrent();
    return screen ? screen->GetPrimarySurfaceType() : 0;
}

// Locks the surface, asking again for as long as it is still being drawn.
bool LockSurface(platform::Surface* surface, BYTE** bits, int* pitch)
{
    // Any answer other than Ok or Failed makes it ask again at once, with no wait and no limit on
    // retries.
    for (;;) {
        const platform::LockResult r = surface->Lock(bits, pitch);
        if (r == platform::LockResult::Ok) return true;
        if (r == platform::LockResult::Failed) return false;
    }
}

// The fast plane behind a plane pointer, or null for a missing source or
// another plane kind. Plane kind 3 is only ever answered by fast planes and
// the planes derived from them.
CFastPlane* AsFastPlane(CPlaneBase* plane)
{
    return plane && plane->GetPlaneKind() == 3 ? static_cast<CFastPlane*>(plane) : nullptr;
}

// Only types 3-8 and 10-13 can be copy sources; for any other type CopyBltInner answers 0 and
// draws nothing.
bool IsBlitSourceType(int type)
{
    return (type >= 3 && type <= 8) || (type >= 10 && type <= 13);
}

// Memory planes bigger than this are refused.
constexpr long long kMaxMemoryPlaneBytes = 1LL << 30;
} // namespace

// ---------------------------------------------------------------- lifetime

CFastPlane::CFastPlane()
{
    // The registry only holds raw pointers and owns nothing; the destructor removes the entry.
    Registry().insert(this);
}

CFastPlane::~CFastPlane()
{
    // Erased before the pixels go, so RestoreAll's membership check never picks a plane that is
    // being destroyed.
    Registry().erase(this);
    ReleasePixels();
}

int CFastPlane::GetPlaneKind()
{
    return 3;
}

void CFastPlane::ReleasePixels()
{
    // A DIB section supplies its own drawing context. Clearing m_hDC here keeps the surface branch
    // from handing that context to ReleaseDC, and clearing m_bOwnsMemory skips the heap branch.
    if (m_lpDIBSection) {
        m_bOwnsMemory = false;
        m_hDC = nullptr;
        m_lpDIBSection.reset();
    }
    if (m_bOwnsMemory) {
        m_lpMemory.reset();
        m_bOwnsMemory = false;
    }
    // A lock taken by Lock and a context taken by BeginPaint are both given back before the
    // surface is destroyed.
    if (m_lpSurface) {
        if (m_bLocked) m_lpSurface->Unlock();
        if (m_hDC) m_lpSurface->ReleaseDC(m_hDC);
        m_hDC = nullptr;
        m_lpSurface.reset();
    }
    m_bLocked = false;
    // With bValid cleared and no surface left, a later Lock answers 1 until the plane is created
    // again.
    m_sSurfaceInfo = SSurfaceInfo{};
    m_nMemoryType = 0;
}

// m_bAlpha, m_bDisplayFormat and m_bLoadFlag are not reset here; the next creation or load sets
// them.
int CFastPlane::Release()
{
    ReleasePixels();
    m_strFileName.clear();
    m_nWidth = 0;
    m_nHeight = 0;
    m_nSurfaceType = 0;
    m_bLoadedFor8Bit = false;
    return 0;
}

// The key is reset to position mode first, so ApplyColorKey reads pixel (0, 0) of the freshly
// cleared plane. The clear itself used the fill pixel held before, and black is set only
// afterwards; SetFillColor's -1 for memory planes is ignored.
int CFastPlane::Create(int width, int height, bool alpha)
{
    ResetColorKey();
    const int r = InnerCreateSurface(width, height, alpha, false);
    if (r != 0) return r;
    ApplyColorKey();
    SetFillColor(0);
    return 0;
}

int CFastPlane::InnerCreateSurface(int width, int height, bool alpha, bool displayFormat)
{
    Release();
    // Release has already run, so a zero size leaves an emptied plane and answers 1.
    if (width == 0 || height == 0) return 1;
    const int display = CurrentDisplayType();
    if (alpha) {
        // An alpha plane is a memory plane of the display's alpha layout. A
        // display without one (no screen, no primary, an unknown format) can
        // make nothing, which is a failure rather than an empty success.
        const int layout = SurfaceType::AlphaLayoutOf(display);
        if (layout == 0) return 1;
        return CreateMemoryPlane(width, height, layout);
    }
    m_bDisplayFormat = displayFormat;
    // On an 8-bit display a plain plane becomes a 16-bit 555 memory plane, unless displayFormat
    // asks for the display's own format.
    if (display == SurfaceType::Palette8 && !displayFormat)
        return CreateMemoryPlane(width, height, SurfaceType::RGB555);

    // A 24-bit display gets surfaces of even width; the plane keeps its own.
    int surfaceWidth = width;
    // For example, width 101 on a 24-bit display makes a surface 102 pixels wide. rcRect still
    // uses m_nWidth 101, so the extra column lies outside the plane.
    if (GetScreenBppCached() == 24 && (width & 1)) ++surfaceWidth;
    m_nWidth = width;
    m_nHeight = height;
    platform::DisplayDevice* dd = CurrentDirectDraw();
    if (!dd) return 1;
    m_lpSurface = dd->CreateOffscreenSurface(surfaceWidth, height, m_bSystemMemory);
    if (!m_lpSurface) {
        Err.Out("CFastPlane::InnerCreateSurfaceのCreateSurfaceに失敗");
        return 2;
    }
    // This must run before ClearRect, which needs the type, bits and pitch read from the new
    // surface.
    UpdateSurfaceInfo();
    ClearRect(nullptr);
    m_bAlpha = false;
    return 0;
}

int CFastPlane::CreateMemoryPlane(int width, int height, int type)
{
    // Only the pixels are dropped; the file name and options stay.
    ReleasePixels();
    m_nWidth = width;
    m_nHeight = height;
    // Two bytes per pixel for 555 and four for the alpha layouts; the type check follows on the
    // next line.
    const int bytes = type == SurfaceType::RGB555 ? 2 : 4;
    if (type != SurfaceType::RGB555 && (type < SurfaceType::A565 || type > SurfaceType::ABGR)) return 1;
    if (width <= 0 || height <= 0) return 1;
    // Rows are packed (pitch = width x bytes) and computed in 64 bits. A 1000 x 1000 alpha plane
    // needs 4,000,000 bytes and is made, while 20000 x 20000 x 4 = 1.6e9 exceeds 1 << 30 and
    // answers 1.
    const long long pitch = static_cast<long long>(width) * bytes;
    if (pitch * height > kMaxMemoryPlaneBytes) return 1;
    // A DIB section is used only for 555 planes and only after SetDIBSectionWanted(true);
    // BeginPaint then hands out its context.
    if (type == SurfaceType::RGB555 && m_bDIBSectionWanted) {
        m_lpDIBSection = platform::DibSection::Create16(width, height);
        if (!m_lpDIBSection) return 1;
        m_hDC = m_lpDIBSection->GetDC();
        m_sSurfaceInfo.lpBits = m_lpDIBSection->Bits();
    } else {
        // nothrow new turns an allocation failure into result 1 instead of an exception.
        m_lpMemory.reset(new (std::nothrow) BYTE[static_cast<std::size_t>(pitch * height)]);
        if (!m_lpMemory) return 1;
        std::memset(m_lpMemory.get(), 0, static_cast<std::size_t>(pitch * height));
        m_sSurfaceInfo.lpBits = m_lpMemory.get();
    }
    m_sSurfaceInfo.lPitch = static_cast<int>(pitch);
    m_sSurfaceInfo.rcRect = RECT{0, 0, width, height};
    m_sSurfaceInfo.bValid = true;
    m_nMemoryType = type;
    // Because of the range check above, this is true exactly for the alpha layouts A565-ABGR, so
    // 555 memory planes are plain.
    m_bAlpha = type >= SurfaceType::A565;
    m_nSurfaceType = type;
    // Marks the heap buffer or DIB section as the plane's to free in ReleasePixels.
    m_bOwnsMemory = true;
    ClearRect(nullptr);
    return 0;
}

int CFastPlane::CreatePrimary(int width, int height)
{
    Release();
    ResetColorKey();
    platform::DisplayDevice* dd = CurrentDirectDraw();
    if (!dd) return 1;
    m_lpSurface = dd->CreatePrimarySurface();
    if (!m_lpSurface) {
        Err.Out("CFastPlane::CreatePrimaryに失敗");
        return 1;
    }
    // Size 0 takes the screen's size; GetCurrent is non-null here because CurrentDirectDraw just
    // found a device through it.
    if (width != 0 && height != 0) {
        m_nWidth = width;
        m_nHeight = height;
    } else {
        CFastDraw::GetCurrent()->GetSize(&m_nWidth, &m_nHeight);
    }
    // The plane never reaches past its surface.
    if (m_nWidth > m_lpSurface->Width()) m_nWidth = m_lpSurface->Width();
    if (m_nHeight > m_lpSurface->Height()) m_nHeight = m_lpSurface->Height();
    UpdateSurfaceInfo();
    // A primary on an 8-bit display counts as display format, so Restore keeps it while the
    // display stays 8-bit.
    if (m_nSurfaceType == SurfaceType::Palette8) m_bDisplayFormat = true;
    return 0;
}

int CFastPlane::CreateSecondary(CFastPlane* primary)
{
    Release();
    ResetColorKey();
    if (!CurrentDirectDraw()) return 1;
    int width = 0;
    int height = 0;
    // primary must not be null; its size was already clamped to its surface by CreatePrimary.
    primary->GetSize(&width, &height);
    const int r = InnerCreateSurface(width, height, false, false);
    if (r != 0) {
        Err.Out("CFastPlane::CreateSecondaryに失敗");
        return r;
    }
    return 0;
}

int CFastPlane::UpdateSurfaceInfo()
{
    m_nSurfaceType = CDirectDrawSurfaceManager::GetSurfaceType(m_lpSurface.get());
    BYTE* bits = nullptr;
    int pitch = 0;
    // The lock only reads the bits and pitch and is released at once. Lock reads them again for
    // planes whose surfaces are not in system memory.
    if (!m_lpSurface || !LockSurface(m_lpSurface.get(), &bits, &pitch)) {
        m_sSurfaceInfo.bValid = false;
        return 1;
    }
    m_sSurfaceInfo.lpBits = bits;
    m_sSurfaceInfo.lPitch = pitch;
    m_sSurfaceInfo.rcRect = RECT{0, 0, m_nWidth, m_nHeight};
    m_sSurfaceInfo.bValid = true;
    // 0 marks a surface-backed plane.
    m_nMemoryType = 0;
    m_lpSurface->Unlock();
    return 0;
}

int CFastPlane::SetSystemMemory(bool systemMemory)
{
    m_bSystemMemory = systemMemory;
    return 0;
}

// ---------------------------------------------------------------- pixel access

int CFastPlane::Lock()
{
    // This shortcut answers 0 without locking and leaves m_bLocked false, so the paired Unlock
    // does nothing. Memory planes have no surface, so they pass only through this shortcut, and
    // only while m_bSystemMemory is set.
    if (m_sSurfaceInfo.bValid && m_bSystemMemory) return 0;
    if (!m_lpSurface) return 1;
    BYTE* bits = nullptr;
    int pitch = 0;
    if (!LockSurface(m_lpSurface.get(), &bits, &pitch)) return 1;
    m_bLocked = true;
    m_sSurfaceInfo.lpBits = bits;
    m_sSurfaceInfo.lPitch = pitch;
    return 0;
}

void CFastPlane::Unlock()
{
    // Only a lock that Lock really took is undone.
    if (!m_bLocked) return;
    m_bLocked = false;
    m_lpSurface->Unlock();
}

HDC CFastPlane::BeginPaint()
{
    // A DIB section plane returns the same context on every call, with no pairing check.
    if (m_lpDIBSection) return m_hDC;
    // Only one context can be out at a time; a second BeginPaint before EndPaint gets null.
    if (m_hDC) {
        Err.Out("CFastPlane::EndPaintが呼び出されていないのにBeginPaintが呼び出された");
        return nullptr;
    }
    if (!m_lpSurface) return nullptr;
    m_hDC = m_lpSurface->GetDC();
    return m_hDC;
}

void CFastPlane::EndPaint()
{
    if (m_lpDIBSection) return;
    if (!m_hDC) {
        Err.Out("CFastPlane::BeginPaintが呼び出されていないのにEndPaintが呼び出された");
        return;
    }
    // m_hDC is cleared only when ReleaseDC succeeds; otherwise later BeginPaint calls are refused.
    if (m_lpSurface && m_lpSurface->ReleaseDC(m_hDC)) m_hDC = nullptr;
}

// ---------------------------------------------------------------- queries

void CFastPlane::GetSize(int* width, int* height)
{
    *width = m_nWidth;
    *height = m_nHeight;
}

bool CFastPlane::IsLoaded()
{
    return !m_strFileName.empty();
}

bool CFastPlane::IsAlpha()
{
    return m_bAlpha;
}

DWORD CFastPlane::ColorToPixel(COLORREF c)
{
    // The colour -1 passes through as "no colour". The same value signals failure for unknown
    // types, so callers test for 0xFFFFFFFF.
    if (c == 0xFFFFFFFFu) return 0xFFFFFFFFu;
    const DWORD r = GetRValue(c);
    const DWORD g = GetGValue(c);
    const DWORD b = GetBValue(c);
    switch (m_nSurfaceType) {
    case SurfaceType::Palette8:
        return c;
    case SurfaceType::RGB565:
    case SurfaceType::A565:
        // RGB(255, 128, 64) becomes 0xF800 | 0x0400 | 0x08 = 0xFC08: 5 bits of red, 6 of green and
        // 5 of blue.
        return (r & 0xF8) << 8 | (g & 0xFC) << 3 | b >> 3;
    case SurfaceType::RGB555:
    case SurfaceType::A555:
        // RGB(255, 128, 64) becomes 0x7C00 | 0x0200 | 0x08 = 0x7E08: 5 bits per channel, with the
        // top bit 0.
        return (r & 0xF8) << 7 | (g & 0xF8) << 2 | b >> 3;
    case SurfaceType::BGR24:
    case SurfaceType::BGRX32:
    case SurfaceType::ARGB:
        // Red moves to bits 16-23, so RGB(255, 128, 64) becomes 0xFF8040.
        return r << 16 | g << 8 | b;
    case SurfaceType::RGB24:
    case SurfaceType::RGBX32:
    case SurfaceType::ABGR:
        // The COLORREF order is kept, so RGB(255, 128, 64) stays 0x4080FF.
        return c & 0xFFFFFF;
    default:
        return 0xFFFFFFFFu;
    }
}

COLORREF CFastPlane::GetPixelColor(int x, int y)
{
    // A failed lock answers 0, which differs from the 0xFFFFFFFF answer for a point outside
    // rcRect.
    if (Lock() != 0) return 0;
    const RECT& rc = m_sSurfaceInfo.rcRect;
    if (x < 0 || y < 0 || x >= rc.right || y >= rc.bottom) {
        Unlock();
        return 0xFFFFFFFFu;
    }
    COLORREF colour = 0;
    // The lambda runs with the layout type of m_nSurfaceType; for a type with no colour layout the
    // colour stays 0.
    pixel::VisitColourLayout(m_nSurfaceType, [&](auto layout) {
        using L = decltype(layout);
        const pixel::Channels c = L::Widen(L::Load(pixel::detail::PixelAt(m_sSurfaceInfo, x, y, L::kBytes)));
        colour = RGB(c.r, c.g, c.b);
    });
    Unlock();
    return colour;
}

int CFastPlane::GetAlphaAt(int x, int y)
{
    if (Lock() != 0) return 0;
    const RECT& rc = m_sSurfaceInfo.rcRect;
    if (x < 0 || y < 0 || x >= rc.right || y >= rc.bottom) {
        Unlock();
        return 0;
    }
    int alpha = 255;
    pixel::VisitColourLayout(m_nSurfaceType, [&](auto layout) {
        using L = decltype(layout);
        const BYTE* p = pixel::detail::PixelAt(m_sSurfaceInfo, x, y, L::kBytes);
        // Alpha-16 layouts keep their alpha in the third byte in steps of 16, so a byte of 8 reads
        // as 128.
        if constexpr (L::kType == SurfaceType::A565 || L::kType == SurfaceType::A555)
            alpha = p[2] * 16;
        else if constexpr (L::kAlpha)
            alpha = p[3];
        else
            alpha = L::Load(p) == m_dwColorKey ? 0 : 255;
    });
    Unlock();
    return alpha;
}

// ---------------------------------------------------------------- colour key and fill

int CFastPlane::SetColorKey(COLORREF colour)
{
    // Colour mode is set even when the conversion fails, so ApplyColorKey tries the colour again
    // after the next format change.
    m_bKeyByPos = false;
    m_rgbColorKey = colour;
    const DWORD p = ColorToPixel(colour);
    if (p == 0xFFFFFFFFu) return -1;
    m_dwColorKey = p;
    return 0;
}

DWORD CFastPlane::GetColorKey()
{
    return m_dwColorKey;
}

int CFastPlane::SetColorKeyRGB(int r, int g, int b)
{
    return SetColorKey(RGB(static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b)));
}

int CFastPlane::SetColorKeyPos(int x, int y)
{
    // A point outside the plane reads as 0xFFFFFFFF, ColorToPixel keeps that value, and the call
    // answers -1. A failed lock reads as colour 0, which becomes the key.
    m_bKeyByPos = true;
    m_nKeyX = x;
    m_nKeyY = y;
    const DWORD p = ColorToPixel(GetPixelColor(x, y));
    if (p == 0xFFFFFFFFu) return -1;
    m_dwColorKey = p;
    return 0;
}

void CFastPlane::ResetColorKey()
{
    // Position mode at (0, 0) is the default, so Create and Load key on the top-left pixel.
    m_bKeyByPos = true;
    m_nKeyX = 0;
    m_nKeyY = 0;
    m_dwColorKey = 0;
}

int CFastPlane::ApplyColorKey()
{
    // The key is derived again in the current format; failures are only logged, and the answer is
    // always 0.
    if (m_bKeyByPos) {
        if (SetColorKeyPos(m_nKeyX, m_nKeyY) != 0) Err.Out("CFastPlane::位置指定型透過キーの設定に失敗");
    } else {
        if (SetColorKey(m_rgbColorKey) != 0) Err.Out("CFastPlane::色指定型透過キーの設定に失敗");
    }
    return 0;
}

int CFastPlane::SetFillColor(COLORREF colour)
{
    // Without a surface the stored colour and pixel stay unchanged. With a surface, a colour that
    // cannot convert is still stored, and the fill pixel becomes 0xFFFFFFFF.
    if (!m_lpSurface) return -1;
    m_rgbFillColor = colour;
    m_dwFillColor = ColorToPixel(colour);
    return m_dwFillColor == 0xFFFFFFFFu ? 1 : 0;
}

int CFastPlane::Clear(const RECT* rect)
{
    return ClearRect(rect);
}

int CFastPlane::ClearRect(const RECT* rect)
{
    RECT rc;
    // rc is the request cut by ClipRect against the plane's surface information.
    CDIB32Base::ClipRect(m_sSurfaceInfo, &rc, rect);
    if (Lock() != 0) return 1;
    // Layouts of 4 bytes of which 3 are copied keep the low 16 bits of the fill; other alpha
    // layouts keep the low 24. For example, a fill pixel of 0xFFFFFFFF writes 0x00FFFFFF on a
    // 32-bit alpha plane.
    pixel::VisitColourLayout(m_nSurfaceType, [&](auto layout) {
        using L = decltype(layout);
        // Alpha layouts are cleared to alpha 0: the fill pixel has no alpha.
        const DWORD value = L::kAlpha
                                ? m_dwFillColor & (L::kBytes == 4 && L::kCopyBytes == 3 ? 0xFFFF : 0xFFFFFF)
                                : m_dwFillColor;
        pixel::WalkRect<L>(m_sSurfaceInfo, rc, pixel::FillStep<L>{value});
    });
    Unlock();
    return 0;
}

// ---------------------------------------------------------------- blits

int CFastPlane::CopyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                        const RECT* clip)
{
    return CopyBltInner(src, x, y, srcRect, dstSize, clip);
}

int CFastPlane::ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                            const RECT* clip)
{
    return ColorKeyBltInner(src, x, y, srcRect, dstSize, clip);
}

int CFastPlane::CopyBltInner(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                             const RECT* clip)
{
    // The source must be a fast plane: its surface information is read
    // directly. Anything else counts as a missing source.
    return WithBltLocked(this, AsFastPlane(src), {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        // Source types outside the copy range answer 0 with nothing drawn, not 2.
        if (!IsBlitSourceType(blt.srcType)) return 0;
        return PlaneResult(OutcomeOfAnswer(CopyBltWorker(blt)), blt);
    });
}

int CFastPlane::ColorKeyBltInner(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                                 const RECT* clip)
{
    CFastPlane* source = AsFastPlane(src);
    return WithBltLocked(this, source, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        // The key is read only when the pair has a worker.
        const bool served = HasColorKeyBltWorker(blt.srcType, blt.dstType);
        // The source's own key is passed, already in the source's pixel format, not this plane's
        // key.
        if (served) ColorKeyBltWorker(blt, source->GetColorKey());
        return PlaneResult(OutcomeOf(served), blt);
    });
}

// Forwarding operations of the plane interface.

int CFastPlane::ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect,
                                 const SIZE* dstSize, const RECT* clip)
{
    // Like the forwarders below, a source of another plane kind reaches the effect blit as null.
    return KeyBlendBlt(AsFastPlane(src), x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::ColorKeyBlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*,
                                    const RECT*)
{
    // All arguments are ignored; the answer is always 1.
    return 1;
}

int CFastPlane::BlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect, const SIZE* dstSize,
                         const RECT* clip)
{
    return RatioBlendBlt(AsFastPlane(src), x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::BlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*, const RECT*)
{
    return 1;
}

int CFastPlane::AlphaBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* srcRect,
                              const SIZE* dstSize, const RECT* clip)
{
    return InnerAlphaBlendBlt(AsFastPlane(src), x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::AlphaBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                         const RECT* clip)
{
    return InnerAlphaBlt(AsFastPlane(src), x, y, srcRect, dstSize, clip);
}

int CFastPlane::RatioBlt(CPlaneBase* src, int x, int y, int ratio)
{
    // Null rectangle, size and clip: the whole source is drawn at x, y.
    return InnerAlphaBlendBlt(AsFastPlane(src), x, y, ratio, nullptr, nullptr, nullptr);
}

int CFastPlane::AlphaBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
                              const SIZE* dstSize, const RECT* clip)
{
    return InnerAlphaBlendBlt(src, x, y, ratio, srcRect, dstSize, clip);
}

int CFastPlane::MakeAlphaFromGreyEntry(CFastPlane* src, int t1, int t2, int a, int b, const RECT* rect)
{
    if (!rect) return MakeAlphaFromGrey(src, t1, t2, a, b, 0, 0, nullptr, nullptr, nullptr);
    // The rectangle's top-left corner is also the destination point, so the area is written where
    // it was read.
    return MakeAlphaFromGrey(src, t1, t2, a, b, rect->left, rect->top, rect, nullptr, nullptr);
}

int CFastPlane::NullEffect(CFastPlane*, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return 0;
}

// ---------------------------------------------------------------- loading

int CFastPlane::Load(std::string fileName, bool flag)
{
    // The key returns to pixel (0, 0) before loading, so a key set earlier does not survive a
    // load.
    ResetColorKey();
    const int r = InnerLoad(fileName, flag);
    if (r == 0) {
        m_strFileName = fileName;
        m_bLoadFlag = flag;
    }
    return r;
}

int CFastPlane::LoadByDepth(std::string, std::string, bool)
{
    return 1;
}

// ---------------------------------------------------------------- restoring

int CFastPlane::OnRestore()
{
    return 0;
}

int CFastPlane::Restore()
{
    // Type 0 means never made or already released, so there is nothing to restore.
    if (m_nSurfaceType == 0) return 0;
    if (!CFastDraw::GetCurrent()) return 0;
    // A lost surface skips the format check and is always re-made. Memory planes have no surface
    // and are judged by type alone.
    const bool lost = m_lpSurface && m_lpSurface->IsLost();
    if (!lost) {
        const int d = CurrentDisplayType();
        const int t = m_nSurfaceType;
        bool fine = false;
        // For example, on a 565 display a 565 or A565 plane is kept and a 555 plane is re-made. On
        // an 8-bit display, 555 planes are kept, and 8-bit planes only when in display format.
        switch (d) {
        case SurfaceType::Palette8:
            fine = t == SurfaceType::Palette8 ? m_bDisplayFormat
                                              : (t == SurfaceType::RGB555 || t == SurfaceType::A555);
            break;
        case SurfaceType::RGB565:
            fine = t == SurfaceType::RGB565 || t == SurfaceType::A565;
            break;
        case SurfaceType::RGB555:
            // On a 555 display, a plane loaded from a file with m_bLoadedFor8Bit set is re-made
            // even though its type matches.
            fine = !(m_bLoadedFor8Bit && !m_strFileName.empty()) &&
                   (t == SurfaceType::RGB555 || t == SurfaceType::A555);
            break;
        case SurfaceType::BGR24:
        case SurfaceType::RGB24:
        case SurfaceType::BGRX32:
        case SurfaceType::RGBX32:
            // 24- and 32-bit displays keep planes of their own type or of their alpha layout.
            fine = t == d || t == SurfaceType::AlphaLayoutOf(d);
            break;
        default:
            // An unknown display type leaves the plane as it is.
            return 0;
        }
        if (fine) return 0;
    }

    // Re-making the pixels releases the plane, which forgets its size and
    // file name; both are kept here and given back, so that a reloaded plane
    // still counts as loaded and is reloaded again after the next change.
    const int width = m_nWidth;
    const int height = m_nHeight;
    const bool alpha = m_bAlpha;
    const bool displayFormat = m_bDisplayFormat;
    const std::string fileName = m_strFileName;
    const bool loadFlag = m_bLoadFlag;

    // The old pixels are copied into a temporary plane of the current format, the plane is
    // re-made, and the pixels are copied back. If any step fails, restoring falls through to
    // reloading or blanking.
    if (m_bKeepByCopy) {
        if (width == 0 || height == 0) {
            SetFillColor(m_rgbFillColor);
            ApplyColorKey();
            return 0;
        }
        bool copied = false;
        {
            CFastPlane temp;
            // The temporary plane leaves the registry when this scope ends, before RestoreAll's
            // next membership check.
            if (temp.Create(width, height, IsAlpha()) == 0 && temp.CopyBltInner(this, 0, 0) == 0) {
                InnerCreateSurface(width, height, alpha, displayFormat);
                copied = CopyBltInner(&temp, 0, 0) == 0;
            }
        }
        if (copied) {
            m_strFileName = fileName;
            m_bLoadFlag = loadFlag;
            SetFillColor(m_rgbFillColor);
            ApplyColorKey();
            return 0;
        }
    }

    // Reloading comes first when a file name is stored, then a blank surface of the old size; a
    // plane with neither only has its fill and key derived again.
    int r = 0;
    bool blank = false;
    if (!fileName.empty()) {
        r = InnerLoad(fileName, loadFlag);
        if (r == 0) {
            m_strFileName = fileName;
            m_bLoadFlag = loadFlag;
        }
    } else if (width != 0 && height != 0) {
        blank = InnerCreateSurface(width, height, alpha, displayFormat) == 0;
    }
    SetFillColor(m_rgbFillColor);
    ApplyColorKey();
    // A plane made blank again is cleared with its fill colour in the new
    // format (it was cleared before the fill pixel was converted).
    if (blank) ClearRect(nullptr);
    // The load result is OR-ed with OnRestore's, so a nonzero answer means either one failed; for
    // example 2 | 0 = 2.
    return r | OnRestore();
}

int CFastPlane::RestoreAll()
{
    // Restoring makes and deletes temporary planes, so the walk goes over a
    // copy of the registry and skips planes that have gone meanwhile.
    const std::vector<CFastPlane*> planes(Registry().begin(), Registry().end());
    // Planes loaded with the flag set go first. The second pass visits them again, but a plane
    // whose type now suits the display returns 0 at once.
    for (CFastPlane* p : planes)
        if (Registry().count(p) && p->m_bLoadFlag) p->Restore();
    for (CFastPlane* p : planes)
        if (Registry().count(p)) p->Restore();
    return 0;
}
