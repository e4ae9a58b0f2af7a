#include "draw/CPlane.h"

#include "app/CAppManager.h"
#include "log/CErrorLog.h"
#include "draw/CDirectDraw.h"
#include "draw/CGraphicLoader.h"
#include "draw/ScreenBpp.h"
#include "draw/blit/PaletteMatchTable.h"
#include "draw/pixel/PixelLayout.h"
#include "draw/pixel/SampleWalk.h"
#include "file/CFile.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/Surface.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <type_traits>

namespace {

constexpr COLORREF kClrInvalid = 0xFFFFFFFFu;
constexpr DWORD kNoValue = 0xFFFFFFFFu;

// Every live plane; planes sharing a surface find each other here. Never
// destroyed, so planes that outlive the program's main part can still leave.
std::set<CPlane*>& LivePlanes()
{
    static std::set<CPlane*>* planes = new std::set<CPlane*>;
    return *planes;
}

// The device of the current thread's DirectDraw screen, or null.
platform::DisplayDevice* Device()
{
    CDirectDraw* draw = CAppManager::GetDraw1();
    return draw ? draw->GetDDraw() : nullptr;
}

// A surface locked for the length of one operation (waiting while it is
// still drawing); unlocked when it goes.
class SLock
{
  public:
    explicit SLock(platform::Surface* surface) : m_lpSurface(surface)
    {
        platform::LockResult r;
        while ((r = surface->Lock(&m_lpBits, &m_nPitch)) == platform::LockResult::StillDrawing) {
        }
        m_bLocked = r == platform::LockResult::Ok;
        if (m_bLocked) surface->GetDesc(&m_format, &m_nWidth, &m_nHeight);
    }
    ~SLock() { Unlock(); }
    SLock(const SLock&) = delete;
    SLock& operator=(const SLock&) = delete;

    void Unlock()
    {
        if (m_bLocked) m_lpSurface->Unlock();
        m_bLocked = false;
    }
    bool Ok() const { return m_bLocked; }
    // The failure a DirectDraw call on this surface answers.
    int Failure() const { return m_lpSurface->IsLost() ? CPlane::kDDErrSurfaceLost : CPlane::kDDErrGeneric; }

    SSurfaceInfo Info() const
    {
        SSurfaceInfo info;
        info.bValid = true;
        info.lpBits = m_lpBits;
        info.lPitch = m_nPitch;
        info.rcRect = RECT{0, 0, m_nWidth, m_nHeight};
        return info;
    }
    BYTE* Row(long long y) const { return m_lpBits + static_cast<std::ptrdiff_t>(y) * m_nPitch; }
    const platform::PixelFormat& Format() const { return m_format; }
    int Bytes() const { return platform::BytesPerPixel(m_format); }
    DWORD ColourMasks() const { return m_format.redMask | m_format.greenMask | m_format.blueMask; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

  private:
    platform::Surface* m_lpSurface;
    BYTE* m_lpBits = nullptr;
    int m_nPitch = 0;
    bool m_bLocked = false;
    platform::PixelFormat m_format;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

// One raw pixel of B bytes.
template <int B> DWORD LoadRaw(const BYTE* p)
{
    if constexpr (B == 1)
        return *p;
    else if constexpr (B == 2)
        return pixel::Load16(p);
    else if constexpr (B == 3)
        return pixel::Load24(p);
    else
        return pixel::Load32(p);
}
template <int B> void StoreRaw(BYTE* p, DWORD v)
{
    if constexpr (B == 1)
        *p = static_cast<BYTE>(v);
    else if constexpr (B == 2)
        pixel::Store16(p, v);
    else if constexpr (B == 3)
        pixel::Store24(p, v);
    else
        pixel::Store32(p, v);
}

// Calls f with std::integral_constant<int, B> for 1 to 4 bytes per pixel;
// false for others.
template <class F> bool VisitBytes(int bytes, F&& f)
{
    switch (bytes) {
    case 1:
        f(std::integral_constant<int, 1>{});
        return true;
    case 2:
        f(std::integral_constant<int, 2>{});
        return true;
    case 3:
        f(std::integral_constant<int, 3>{});
        return true;
    case 4:
        f(std::integral_constant<int, 4>{});
        return true;
    default:
        return false;
    }
}

// The key test of one pixel: 8 bits the byte, 24 bits the three bytes, 16
// and 32 bits the bits of the colour masks.
struct SKeyTest
{
    bool active = false;
    DWORD key = 0;
    DWORD mask = 0;
    bool Skip(DWORD v) const { return active && (v & mask) == key; }
};

SKeyTest KeyOf(platform::Surface* source, const SLock& lock)
{
    SKeyTest t;
    DWORD key;
    if (!source->GetSrcColorKey(&key)) return t;
    const int bytes = lock.Bytes();
    t.active = true;
    t.mask = bytes == 1 ? 0xFFu : bytes == 3 ? 0xFFFFFFu : lock.ColourMasks();
    t.key = key & t.mask;
    return t;
}

template <int B> struct CopyKernel
{
    void Row(BYTE* d, const BYTE* s, int w) const { std::memmove(d, s, static_cast<std::size_t>(w) * B); }
};

template <int B> struct KeyCopyKernel
{
    SKeyTest key;
    void Row(BYTE* d, const BYTE* s, int w) const
    {
        for (int i = 0; i < w; ++i, d += B, s += B)
            if (!key.Skip(LoadRaw<B>(s))) std::memcpy(d, s, B);
    }
};

// The blend of one pixel: per colour mask M, M AND ((ws x (s AND M) + wd x
// (d AND M)) >> 8) in 64 bits; 24-bit pixels byte by byte, bytes 0, 1, 2
// weighted by the red, green and blue pairs.
template <int B> struct BlendKernel
{
    SKeyTest key;
    DWORD mask[3];  // red, green, blue
    unsigned ws[3]; // red, green, blue
    unsigned wd[3];
    void Row(BYTE* d, const BYTE* s, int w) const
    {
        for (int i = 0; i < w; ++i, d += B, s += B) {
            const DWORD sv = LoadRaw<B>(s);
            if (key.Skip(sv)) continue;
            if constexpr (B == 3) {
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<BYTE>((ws[c] * s[c] + wd[c] * d[c]) >> 8);
            } else {
                const DWORD dv = LoadRaw<B>(d);
                std::uint64_t out = 0;
                for (int c = 0; c < 3; ++c) {
                    const std::uint64_t m = mask[c];
                    out |= m & ((ws[c] * (sv & m) + wd[c] * (dv & m)) >> 8);
                }
                StoreRaw<B>(d, static_cast<DWORD>(out));
            }
        }
    }
};

// The plane rectangle (0, 0, w, h) cut by rect (null: the whole plane).
RECT CutToPlane(const RECT* rect, int w, int h)
{
    if (!rect) return RECT{0, 0, w, h};
    return RECT{std::max<LONG>(rect->left, 0), std::max<LONG>(rect->top, 0), std::min<LONG>(rect->right, w),
                std::min<LONG>(rect->bottom, h)};
}

bool IsEmpty(const RECT& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// The clipping of the unstretched blits: the source rectangle lands at (x,
// y) and is cut where it leaves the clip, then where it leaves the source
// plane. false when nothing is visible.
bool ClipUnstretched(const RECT& C, RECT S, long long x, long long y, int srcW, int srcH,
                     pixel::SSampledBlt* out)
{
    const long long right = x + (static_cast<long long>(S.right) - S.left);
    const long long bottom = y + (static_cast<long long>(S.bottom) - S.top);
    if (right < C.left || bottom < C.top || x >= C.right || y >= C.bottom) return false;
    long long l = S.left, t = S.top, r = S.right, b = S.bottom;
    if (x < C.left) l += C.left - x, x = C.left;
    if (y < C.top) t += C.top - y, y = C.top;
    if (right > C.right) r -= right - C.right;
    if (bottom > C.bottom) b -= bottom - C.bottom;
    // The source plane.
    if (l < 0) x -= l, l = 0;
    if (t < 0) y -= t, t = 0;
    r = std::min<long long>(r, srcW);
    b = std::min<long long>(b, srcH);
    if (l >= r || t >= b) return false;
    out->rcDest = RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + (r - l)),
                       static_cast<LONG>(y + (b - t))};
    out->rows = pixel::SampleAxis::Straight(t, false);
    out->bDirect = true;
    out->nDirectLeft = l;
    return true;
}

// The source of a blit: a DirectDraw plane with a surface, else null.
CPlane* SourceOf(CPlaneBase* src)
{
    if (!src || src->GetPlaneKind() != 1) return nullptr;
    CPlane* plane = static_cast<CPlane*>(src);
    return plane->GetSurface() ? plane : nullptr;
}

constexpr int kNoSurface = -1;
constexpr int kNoDevice = 1;
constexpr int kDestLock = 2;
constexpr int kSourceFails = 3;
constexpr int kEmptyStretch = 4;

DWORD ColourToPixel(const platform::PixelFormat& f, COLORREF colour)
{
    const unsigned r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    if (f.bitCount == 8) return PaletteMatchTable[(r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)];
    DWORD value = 0;
    const DWORD masks[3] = {f.redMask, f.greenMask, f.blueMask};
    const unsigned channels[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
        const DWORD m = masks[c];
        if (m == 0) continue;
        const int shift = std::countr_zero(m);
        const int width = std::popcount(m);
        const DWORD v = width <= 8 ? channels[c] >> (8 - width) : channels[c] << (width - 8);
        value |= (static_cast<DWORD>(static_cast<std::uint64_t>(v) << shift)) & m;
    }
    return value;
}

} // namespace

// ---------------------------------------------------------------- life

CPlane::CPlane()
{
    LivePlanes().insert(this);
}

CPlane::~CPlane()
{
    LivePlanes().erase(this);
    Release();
}

int CPlane::GetPlaneKind()
{
    return 1;
}

int CPlane::GetScreenBpp()
{
    return GetScreenBppCached();
}

int CPlane::Reserved()
{
    return 0;
}

int CPlane::ReleaseSurface()
{
    if (!m_lpSurface) return 0;
    m_hDC = nullptr;
    if (--m_nRef <= 0) {
        delete m_lpSurface;
    } else {
        for (CPlane* other : LivePlanes())
            if (other != this && other->m_lpSurface == m_lpSurface) --other->m_nRef;
    }
    m_lpSurface = nullptr;
    m_nRef = 0;
    return 0;
}

int CPlane::Release()
{
    ReleaseSurface();
    m_strFileName.clear();
    m_strFileName2.clear();
    m_nWidth = 0;
    m_nHeight = 0;
    m_bCreated = false;
    m_bLoaded = false;
    return 0;
}

int CPlane::CreateSurface(int width, int height)
{
    ReleaseSurface();
    m_nWidth = width;
    m_nHeight = height;
    platform::DisplayDevice* device = Device();
    if (!device) return 1;
    std::unique_ptr<platform::Surface> surface =
        device->CreateOffscreenSurface(width, height, m_bSystemMemory);
    if (!surface) {
        Err.Out("CPlane::CreateSurfaceのCreateSurfaceに失敗");
        return 2;
    }
    m_lpSurface = surface.release();
    m_nRef = 1;
    Clear(nullptr);
    return 0;
}

int CPlane::Create(int width, int height, bool alpha)
{
    m_bLoaded = false;
    m_bCreated = false;
    ResetColorKey();
    if (alpha) return -1;
    const int r = CreateSurface(width, height);
    if (r != 0) return r;
    ApplyColorKey();
    m_bCreated = true;
    SetFillColor(0);
    return 0;
}

void CPlane::GetSize(int* width, int* height)
{
    *width = m_nWidth;
    *height = m_nHeight;
}

bool CPlane::IsLoaded()
{
    return m_bLoaded;
}

bool CPlane::IsAlpha()
{
    return false;
}

// ---------------------------------------------------------------- loading

int CPlane::Load(std::string fileName, bool flag)
{
    ResetColorKey();
    m_bByDepth = false;
    m_strFileName = fileName;
    m_bLoadFlag = flag;
    return InnerLoad(fileName, flag);
}

int CPlane::LoadByDepth(std::string fileFor8Bit, std::string fileForOthers, bool flag)
{
    ResetColorKey();
    m_bByDepth = true;
    m_strFileName = fileFor8Bit;
    m_strFileName2 = fileForOthers;
    m_bLoadFlag = flag;
    return InnerLoad(GetScreenBpp() == 8 ? fileFor8Bit : fileForOthers, flag);
}

int CPlane::InnerLoad(std::string fileName, bool)
{
    m_bLoaded = false;
    CFile file;
    if (file.Read(fileName) != 0) return 1;
    Factory<CGraphicLoader>* factory = GraphicLoaderFactory().GetFactory();
    std::unique_ptr<CGraphicLoader> loader(factory ? factory->Create() : nullptr);
    if (!loader || loader->Load(&file) != 0) return 2;
    int width = 0, height = 0;
    if (loader->GetSize(&width, &height) != 0) return 3;
    if (CreateSurface(width, height) != 0) return 4;
    HDC dc = BeginPaint();
    if (!dc) return 5;
    if (loader->Draw(dc) != 0) {
        EndPaint();
        return 6;
    }
    EndPaint();
    if (loader->Release() != 0) return 7;
    ClearMSB();
    ApplyColorKey();
    m_bLoaded = true;
    return 0;
}

// ---------------------------------------------------------------- keys, fill, painting

int CPlane::ResetColorKey()
{
    m_bKeyByPos = true;
    m_nKeyX = 0;
    m_nKeyY = 0;
    return 0;
}

int CPlane::SetColorKey(COLORREF colour)
{
    if (!m_lpSurface) return -1;
    const DWORD value = DDColorMatch(m_lpSurface, colour);
    m_bKeyByPos = false;
    m_rgbKey = colour;
    m_lpSurface->SetSrcColorKey(value);
    return 0;
}

int CPlane::SetColorKeyRGB(int r, int g, int b)
{
    return SetColorKey(RGB(r, g, b));
}

int CPlane::SetColorKeyPos(int x, int y)
{
    if (!m_lpSurface) return -1;
    const DWORD value = DDGetPixel(m_lpSurface, x, y);
    m_bKeyByPos = true;
    m_nKeyX = x;
    m_nKeyY = y;
    m_lpSurface->SetSrcColorKey(value);
    return 0;
}

int CPlane::ApplyColorKey()
{
    if (m_bKeyByPos) {
        if (SetColorKeyPos(m_nKeyX, m_nKeyY) != 0) Err.Out("CPlane::位置指定型透過キーの設定に失敗");
    } else {
        if (SetColorKey(m_rgbKey) != 0) Err.Out("CPlane::色指定型透過キーの設定に失敗");
    }
    return 0;
}

int CPlane::SetFillColor(COLORREF colour)
{
    if (!m_lpSurface) return -1;
    m_rgbFill = colour;
    m_dwFill = DDColorMatch(m_lpSurface, colour);
    return m_dwFill == kNoValue ? 1 : 0;
}

HDC CPlane::BeginPaint()
{
    if (m_hDC) {
        Err.Out("CPlane::EndPaintが呼び出されていないのにBeginPaintが呼び出された");
        return nullptr;
    }
    if (!m_lpSurface) return nullptr;
    m_hDC = m_lpSurface->GetDC();
    return m_hDC;
}

int CPlane::EndPaint()
{
    if (!m_hDC) {
        Err.Out("CPlane::BeginPaintが呼び出されていないのにEndPaintが呼び出された");
        return 1;
    }
    if (!m_lpSurface || !m_lpSurface->ReleaseDC(m_hDC)) return 1;
    m_hDC = nullptr;
    return 0;
}

int CPlane::ClearMSB()
{
    if (GetScreenBpp() != 32 || !m_lpSurface) return 0;
    SLock lock(m_lpSurface);
    if (!lock.Ok()) {
        Err.Out("CPlane::ClearMSBでSurfaceのLockに失敗");
        return 1;
    }
    if (lock.Format().bitCount != 32) return 0;
    const DWORD masks = lock.ColourMasks();
    for (int y = 0; y < lock.Height(); ++y) {
        BYTE* p = lock.Row(y);
        for (int x = 0; x < lock.Width(); ++x, p += 4)
            pixel::Store32(p, pixel::Load32(p) & masks);
    }
    return 0;
}

int CPlane::Clear(const RECT* rect)
{
    if (!m_lpSurface) return -1;
    SLock lock(m_lpSurface);
    if (!lock.Ok()) return lock.Failure();
    const RECT rc = CutToPlane(rect, lock.Width(), lock.Height());
    if (IsEmpty(rc)) return 0;
    const DWORD fill = m_dwFill;
    VisitBytes(lock.Bytes(), [&](auto bytes) {
        constexpr int B = decltype(bytes)::value;
        for (long long y = rc.top; y < rc.bottom; ++y) {
            BYTE* p = lock.Row(y) + static_cast<std::ptrdiff_t>(rc.left) * B;
            for (long long x = rc.left; x < rc.right; ++x, p += B)
                StoreRaw<B>(p, fill);
        }
    });
    return 0;
}

// ---------------------------------------------------------------- blits

int CPlane::SurfaceCopy(CPlaneBase* src, int x, int y, const RECT* srcRect, const RECT* clip, bool keyed)
{
    if (!m_lpSurface) return kNoSurface;
    if (!Device()) return kNoDevice;
    CPlane* source = SourceOf(src);
    if (!source) return kSourceFails;
    const RECT C = CutToPlane(clip, m_nWidth, m_nHeight);
    const RECT S = srcRect ? *srcRect : RECT{0, 0, source->m_nWidth, source->m_nHeight};
    pixel::SSampledBlt blt;
    if (!ClipUnstretched(C, S, x, y, source->m_nWidth, source->m_nHeight, &blt)) return 0;

    // The surface copy locks both surfaces itself and answers as the
    // DirectDraw copy does.
    SLock dst(m_lpSurface);
    if (!dst.Ok()) return dst.Failure();
    SLock from(source->m_lpSurface);
    if (!from.Ok()) return from.Failure();
    if (from.Format().bitCount != dst.Format().bitCount) return kDDErrGeneric;
    const SKeyTest key = keyed ? KeyOf(source->m_lpSurface, from) : SKeyTest{};
    VisitBytes(dst.Bytes(), [&](auto bytes) {
        constexpr int B = decltype(bytes)::value;
        if (key.active)
            pixel::WalkSampled<B>(blt, dst.Info(), from.Info(), KeyCopyKernel<B>{key});
        else
            pixel::WalkSampled<B>(blt, dst.Info(), from.Info(), CopyKernel<B>{});
    });
    return 0;
}

template <bool Keyed, bool Blend>
int CPlane::SoftwareBlt(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,
                        const SIZE* dstSize, const RECT* clip)
{
    if (!m_lpSurface) return kNoSurface;
    if (!Device()) return kNoDevice;
    CPlane* source = SourceOf(src);
    if (!source) return kSourceFails;
    const RECT C = CutToPlane(clip, m_nWidth, m_nHeight);
    const RECT S = srcRect ? *srcRect : RECT{0, 0, source->m_nWidth, source->m_nHeight};
    const bool stretched =
        dstSize && (static_cast<long long>(dstSize->cx) != static_cast<long long>(S.right) - S.left ||
                    static_cast<long long>(dstSize->cy) != static_cast<long long>(S.bottom) - S.top);
    if (!stretched && !Blend) return SurfaceCopy(src, x, y, srcRect, clip, Keyed);

    pixel::SSampledBlt blt;
    if (stretched) {
        const long long W = dstSize->cx, H = dstSize->cy;
        if (W <= 0 || H <= 0) return kEmptyStretch;
        const long long cutLeft = std::max(0LL, static_cast<long long>(C.left) - x);
        const long long cutTop = std::max(0LL, static_cast<long long>(C.top) - y);
        const long long left = x + cutLeft, top = y + cutTop;
        const long long right = std::min<long long>(x + W, C.right);
        const long long bottom = std::min<long long>(y + H, C.bottom);
        if (left >= right || top >= bottom || S.left >= S.right || S.top >= S.bottom) return kEmptyStretch;
        if (!blt.cols.Stretch(S.left, S.right, W, cutLeft, false, false) ||
            !blt.rows.Stretch(S.top, S.bottom, H, cutTop, false, false))
            return kEmptyStretch;
        blt.rcDest = RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right),
                          static_cast<LONG>(bottom)};
        blt.bDirect = false;
    } else if (!ClipUnstretched(C, S, x, y, source->m_nWidth, source->m_nHeight, &blt)) {
        return 0;
    }

    const char* message =
        stretched ? "CPlane::BltRでSurfaceのLockに失敗" : "CPlane::BlendBltでSurfaceのLockに失敗";
    SLock dst(m_lpSurface);
    if (!dst.Ok()) {
        Err.Out("%s", message);
        return kDestLock;
    }
    SLock from(source->m_lpSurface);
    if (!from.Ok()) {
        dst.Unlock();
        Err.Out("%s", message);
        return kSourceFails;
    }
    // Both planes must have the display's format; a source made in another
    // format is refused rather than read with the wrong pixel size.
    if (from.Format().bitCount != dst.Format().bitCount) {
        from.Unlock();
        return kSourceFails;
    }
    const SKeyTest key = Keyed ? KeyOf(source->m_lpSurface, from) : SKeyTest{};
    const platform::PixelFormat& f = dst.Format();
    VisitBytes(dst.Bytes(), [&](auto bytes) {
        constexpr int B = decltype(bytes)::value;
        if constexpr (Blend) {
            if constexpr (B == 1) {
                return; // 8-bit planes are not blended
            } else {
                BlendKernel<B> k{key,
                                 {f.redMask, f.greenMask, f.blueMask},
                                 {srcRGB >> 16 & 0xFF, srcRGB >> 8 & 0xFF, srcRGB & 0xFF},
                                 {dstRGB >> 16 & 0xFF, dstRGB >> 8 & 0xFF, dstRGB & 0xFF}};
                pixel::WalkSampled<B>(blt, dst.Info(), from.Info(), k);
            }
        } else if (key.active) {
            pixel::WalkSampled<B>(blt, dst.Info(), from.Info(), KeyCopyKernel<B>{key});
        } else {
            pixel::WalkSampled<B>(blt, dst.Info(), from.Info(), CopyKernel<B>{});
        }
    });
    from.Unlock();
    dst.Unlock();
    return 0;
}

int CPlane::ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                        const RECT* clip)
{
    return SoftwareBlt<true, false>(src, x, y, 0, 0, srcRect, dstSize, clip);
}

int CPlane::CopyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return SoftwareBlt<false, false>(src, x, y, 0, 0, srcRect, dstSize, clip);
}

int CPlane::ColorKeyBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                                const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return SoftwareBlt<true, true>(src, x, y, dstRGB, srcRGB, srcRect, dstSize, clip);
}

int CPlane::BlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,
                        const SIZE* dstSize, const RECT* clip)
{
    return SoftwareBlt<false, true>(src, x, y, dstRGB, srcRGB, srcRect, dstSize, clip);
}

int CPlane::AlphaBlendBltRGB(CPlaneBase*, int, int, DWORD, DWORD, const RECT*, const SIZE*, const RECT*)
{
    return -1;
}

int CPlane::AlphaBlt(CPlaneBase*, int, int, const RECT*, const SIZE*, const RECT*)
{
    return -1;
}

int CPlane::RatioBlt(CPlaneBase*, int, int, int)
{
    return -1;
}

// ---------------------------------------------------------------- effects

int CPlane::MosaicBlt(int step, const RECT* rect)
{
    if (!m_lpSurface) return -1;
    // A step below 1 cannot make blocks.
    if (step <= 0) return -2;
    const RECT rc = CutToPlane(rect, m_nWidth, m_nHeight);
    if (IsEmpty(rc)) return 1;
    SLock lock(m_lpSurface);
    if (!lock.Ok()) {
        Err.Out("CPlane::MosaicBltでSurfaceのLockに失敗");
        return 1;
    }
    const RECT cut = CutToPlane(&rc, lock.Width(), lock.Height());
    const long long n = step;
    VisitBytes(lock.Bytes(), [&](auto bytes) {
        constexpr int B = decltype(bytes)::value;
        for (long long y = cut.top; y < cut.bottom; y += n) {
            const long long y1 = std::min<long long>(y + n, cut.bottom);
            for (long long x = cut.left; x < cut.right; x += n) {
                const long long x1 = std::min<long long>(x + n, cut.right);
                const DWORD value = LoadRaw<B>(lock.Row(y) + x * B);
                for (long long yy = y; yy < y1; ++yy)
                    for (long long xx = x; xx < x1; ++xx)
                        StoreRaw<B>(lock.Row(yy) + xx * B, value);
            }
        }
    });
    return 0;
}

int CPlane::FlushBlt(const RECT* rect)
{
    if (!m_lpSurface) return -1;
    const RECT rc = CutToPlane(rect, m_nWidth, m_nHeight);
    if (IsEmpty(rc)) return 1;
    SLock lock(m_lpSurface);
    if (!lock.Ok()) {
        Err.Out("CPlane::FlushBltでSurfaceのLockに失敗");
        return 1;
    }
    const RECT cut = CutToPlane(&rc, lock.Width(), lock.Height());
    VisitBytes(lock.Bytes(), [&](auto bytes) {
        constexpr int B = decltype(bytes)::value;
        // 8, 16 and 24 bits: every bit; 32 bits: all but the top byte.
        constexpr DWORD flip = B == 1 ? 0xFFu : B == 2 ? 0xFFFFu : 0xFFFFFFu;
        for (long long y = cut.top; y < cut.bottom; ++y) {
            BYTE* p = lock.Row(y) + cut.left * B;
            for (long long x = cut.left; x < cut.right; ++x, p += B)
                StoreRaw<B>(p, LoadRaw<B>(p) ^ flip);
        }
    });
    return 0;
}

// ---------------------------------------------------------------- surface values

DWORD DDColorMatch(platform::Surface* surface, COLORREF colour)
{
    if (!surface) return kNoValue;
    // The value is worked out from the format rather than by drawing a probe
    // pixel through a drawing context, so the surface's pixels are never
    // changed, not even for a moment.
    SLock lock(surface);
    if (!lock.Ok()) {
        Err.Out("DDColorMatch::Surfaceのロックに失敗...");
        return kNoValue;
    }
    const platform::PixelFormat& f = lock.Format();
    const int bytes = lock.Bytes();
    DWORD value = 0;
    if (colour != kClrInvalid) {
        value = ColourToPixel(f, colour);
    } else if (lock.Width() > 0 && lock.Height() > 0) {
        VisitBytes(bytes, [&](auto b) { value = LoadRaw<decltype(b)::value>(lock.Row(0)); });
    }
    if (f.bitCount < 32) value &= (1u << f.bitCount) - 1;
    if (f.bitCount != 8) value &= lock.ColourMasks();
    return value;
}

DWORD DDGetPixel(platform::Surface* surface, int x, int y)
{
    if (!surface) return kNoValue;
    SLock lock(surface);
    if (!lock.Ok()) {
        Err.Out("CPlane::DDGetPixelでSurfaceのLockに失敗");
        return kNoValue;
    }
    if (x < 0 || y < 0 || x >= lock.Width() || y >= lock.Height()) return kNoValue;
    DWORD value = kNoValue;
    if (!VisitBytes(lock.Bytes(), [&](auto b) {
            constexpr int B = decltype(b)::value;
            value = LoadRaw<B>(lock.Row(y) + static_cast<std::ptrdiff_t>(x) * B);
        }))
        return kNoValue;
    if (lock.Format().bitCount != 8) value &= lock.ColourMasks();
    return value;
}
