/*
 * Plane backed by one offscreen surface of the thread's DirectDraw device: it creates or loads the
 * surface, keeps its colour key and fill value, and does all blits and effects in software.
 * Several planes may hold one surface; each keeps the same share count, found through the
 * LivePlanes registry. Every pixel operation locks through SLock for its own length, and
 * VisitDisplayLayout chooses the pixel layout from the locked surface's format. A surface can only
 * be made while a CDirectDraw screen is registered, and the colour key is set again after each
 * creation or load.
 */
#include "draw/CPlane.h"

#include "app/CAppManager.h"
#include "dib/CDIB32Base.h"
#include "dib/DibBltSetup.h"
#include "draw/CDirectDraw.h"
#include "draw/PictureLoad.h"
#include "draw/ScreenBpp.h"
#include "draw/SurfaceType.h"
#include "draw/pixel/BasicSteps.h"
#include "draw/pixel/BltWalk.h"
#include "draw/pixel/ColourToPixel.h"
#include "draw/pixel/DisplaySteps.h"
#include "draw/pixel/LayoutSwitch.h"
#include "draw/pixel/MosaicWalk.h"
#include "draw/pixel/SampleWalk.h"
#include "log/CErrorLog.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/Surface.h"

#include <memory>
#include <set>

namespace {

// DDColorMatch reads the surface's pixel (0, 0) for this colour instead of converting it.
constexpr COLORREF kClrInvalid = 0xFFFFFFFFu;
// Returned by DDColorMatch and DDGetPixel when they have no value; SetFillColor reports it as a
// failed match.
constexpr DWORD kNoValue = 0xFFFFFFFFu;

// Every live plane; planes sharing a surface find each other here. Never
// destroyed, so planes that outlive the program's main part can still leave.
std::set<CPlane*>& LivePlanes()
{
    // A function-local static, built on first use, so planes constructed during static
    // initialisation already find it.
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
        // On failure the other members keep their defaults and Info().bValid stays false.
        m_bLocked = surface->LockWaiting(&m_info.lpBits, &m_info.lPitch);
        if (!m_bLocked) return;
        platform::PixelFormat format;
        int width = 0, height = 0;
        surface->GetDesc(&format, &width, &height);
        m_nBitCount = format.bitCount;
        // This layout type is what VisitDisplayLayout dispatches on.
        m_nType = SurfaceType::OfFormat(format);
        m_info.bValid = true;
        // The whole surface; the cuts below use it as the surface's real size.
        m_info.rcRect = RECT{0, 0, width, height};
    }
    ~SLock() { Unlock(); }
    SLock(const SLock&) = delete;
    SLock& operator=(const SLock&) = delete;

    void Unlock()
    {
        // The flag is cleared in both cases, so an explicit Unlock followed by the destructor
        // unlocks only once.
        if (m_bLocked) m_lpSurface->Unlock();
        m_bLocked = false;
    }
    bool Ok() const { return m_bLocked; }
    // The failure a DirectDraw call on this surface answers.
    int Failure() const { return m_lpSurface->IsLost() ? CPlane::kDDErrSurfaceLost : CPlane::kDDErrGeneric; }

    const SSurfaceInfo& Info() const { return m_info; }
    int BitCount() const { return m_nBitCount; }
    // The surface's layout (SurfaceType::OfFormat).
    int Type() const { return m_nType; }

  private:
    platform::Surface* m_lpSurface;
    SSurfaceInfo m_info;
    bool m_bLocked = false;
    int m_nBitCount = 0;
    int m_nType = SurfaceType::Unknown;
};

// The plane rectangle of a w x h plane, for the clip setup and the cuts.
SSurfaceInfo Frame(int w, int h)
{
    // Only the rectangle is set; the bits stay unset, so this is for geometry only.
    SSurfaceInfo info;
    info.rcRect = RECT{0, 0, w, h};
    return info;
}

// The plane rectangle (0, 0, w, h) cut by rect (null: the whole plane).
RECT CutToPlane(const RECT* rect, int w, int h)
{
    RECT rc;
    CDIB32Base::ClipRect(Frame(w, h), &rc, rect);
    return rc;
}

bool IsEmpty(const RECT& r)
{
    // A zero or negative width or height counts as empty; (3, 0, 3, 5) is empty.
    return r.left >= r.right || r.top >= r.bottom;
}

// The source of a blit: a DirectDraw plane with a surface, else null.
CPlane* SourceOf(CPlaneBase* src)
{
    // Kind 1 is the CPlane kind (GetPlaneKind), which makes the static_cast below valid.
    if (!src || src->GetPlaneKind() != 1) return nullptr;
    CPlane* plane = static_cast<CPlane*>(src);
    return plane->GetSurface() ? plane : nullptr;
}

constexpr int kNoSurface = -1;
constexpr int kNoDevice = 1;
constexpr int kDestLock = 2;
constexpr int kSourceFails = 3;
constexpr int kEmptyStretch = 4;

// The source's colour key as the keyed blits compare it (only the colour bits
// of its layout); false when the source has none.
bool KeyOf(platform::Surface* source, const SLock& lock, DWORD* key, DWORD* mask)
{
    // The mask comes from the source lock's layout, so the key is compared only on colour bits.
    if (!source->GetSrcColorKey(key)) return false;
    *mask = pixel::ColourBitsOf(lock.Type());
    *key &= *mask;
    return true;
}

// Walks one blit of layout L with the step.
template <class L, class Step>
void Walk(const pixel::SSampledBlt& blt, const SLock& dst, const SLock& from, const Step& step)
{
    // StepRows turns the per-pixel step into a row step; L::kBytes gives the pixel size for the
    // walk.
    pixel::WalkSampled<L::kBytes>(blt, dst.Info(), from.Info(), pixel::StepRows<L, Step>{step});
}

} // namespace

// ---------------------------------------------------------------- life

CPlane::CPlane()
{
    // Registered so that ReleaseSurface on another plane can find this one when they share a
    // surface.
    LivePlanes().insert(this);
}

CPlane::~CPlane()
{
    // Erased first; Release then still lowers the counts of any other planes sharing the surface.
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
    // Without a surface nothing changes.
    if (!m_lpSurface) return 0;
    // The paint context is forgotten so that BeginPaint on a later surface is not refused.
    m_hDC = nullptr;
    // Every sharer holds the same count. If three planes share a surface, each holds 3; when one
    // releases, its count reaches 2, the others drop to 2, and only the last one to release
    // deletes the surface.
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
    // The old surface is given up and the size is stored even when the new surface cannot be made.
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
    // Ownership moves from the unique_ptr to the raw pointer, which ReleaseSurface deletes.
    m_lpSurface = surface.release();
    m_nRef = 1;
    // Cleared with whatever fill value is held at this point; Create sets fill colour 0 only
    // afterwards.
    Clear(nullptr);
    return 0;
}

int CPlane::Create(int width, int height, bool alpha)
{
    m_bLoaded = false;
    m_bCreated = false;
    // The key returns to pixel (0, 0), so ApplyColorKey below reads it from the freshly cleared
    // surface.
    ResetColorKey();
    // Refused before ReleaseSurface is reached, so an existing surface stays.
    if (alpha) return -1;
    const int r = CreateSurface(width, height);
    if (r != 0) return r;
    ApplyColorKey();
    m_bCreated = true;
    // Colour 0 is matched to the format of the new surface.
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
    // The name and flag are stored; InnerLoad reads the name it is given.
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
    // The screen depth decides which of the two files is read.
    return InnerLoad(GetScreenBpp() == 8 ? fileFor8Bit : fileForOthers, flag);
}

int CPlane::InnerLoad(std::string fileName, bool)
{
    m_bLoaded = false;
    const PictureLoad loaded =
        LoadPicture(fileName, {.makePixels = [&](int w, int h) { return CreateSurface(w, h) == 0; },
                               .beginPaint = [&] { return BeginPaint(); },
                               .endPaint = [&] { EndPaint(); }});
    // Any result other than Loaded is returned as its integer value, which gives the codes listed
    // in the header.
    if (loaded != PictureLoad::Loaded) return static_cast<int>(loaded);
    // The top bytes are cleared before the key is applied, so a key read by position sees the
    // cleaned pixel.
    ClearMSB();
    ApplyColorKey();
    m_bLoaded = true;
    return 0;
}

// ---------------------------------------------------------------- keys, fill, painting

int CPlane::ResetColorKey()
{
    // Only the stored key changes; the key held in the surface is set again by ApplyColorKey.
    m_bKeyByPos = true;
    m_nKeyX = 0;
    m_nKeyY = 0;
    return 0;
}

int CPlane::SetColorKey(COLORREF colour)
{
    if (!m_lpSurface) return -1;
    // The state is updated even if the colour cannot be matched.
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
    // A position outside the surface gives 0xFFFFFFFF, and that value is still set as the key.
    const DWORD value = DDGetPixel(m_lpSurface, x, y);
    m_bKeyByPos = true;
    m_nKeyX = x;
    m_nKeyY = y;
    m_lpSurface->SetSrcColorKey(value);
    return 0;
}

int CPlane::ApplyColorKey()
{
    // Whichever kind of key was set last is applied again; a failure is only logged, and 0 is
    // always returned.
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
    // After a failed match, m_dwFill holds 0xFFFFFFFF, and Clear fills with that value.
    return m_dwFill == kNoValue ? 1 : 0;
}

HDC CPlane::BeginPaint()
{
    // Only one drawing context can be out at a time.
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
    // If the surface refuses, m_hDC is kept, so EndPaint can be tried again.
    if (!m_lpSurface || !m_lpSurface->ReleaseDC(m_hDC)) return 1;
    m_hDC = nullptr;
    return 0;
}

int CPlane::ClearMSB()
{
    // Displays of any other depth return 0 untouched.
    if (GetScreenBpp() != 32 || !m_lpSurface) return 0;
    SLock lock(m_lpSurface);
    if (!lock.Ok()) {
        Err.Out("CPlane::ClearMSBでSurfaceのLockに失敗");
        return 1;
    }
    pixel::VisitDisplayLayout(lock.Type(), [&](auto layout) {
        using L = decltype(layout);
        // Only 4-byte layouts are walked; kColourBits keeps the channel bits and drops the rest.
        if constexpr (L::kBytes == 4)
            pixel::WalkRect<L>(lock.Info(), lock.Info().rcRect,
                               [](BYTE* d) { L::Store(d, L::Load(d) & pixel::kColourBits<L>); });
    });
    return 0;
}

int CPlane::Clear(const RECT* rect)
{
    if (!m_lpSurface) return -1;
    SLock lock(m_lpSurface);
    if (!lock.Ok()) return lock.Failure();
    // The cut uses the locked surface's real size, not the stored m_nWidth and m_nHeight.
    const RECT rc = CutToPlane(rect, lock.Info().rcRect.right, lock.Info().rcRect.bottom);
    pixel::VisitDisplayLayout(lock.Type(), [&](auto layout) {
        using L = decltype(layout);
        // FillStep stores m_dwFill into every pixel of the cut.
        pixel::WalkRect<L>(lock.Info(), rc, pixel::FillStep<L>{m_dwFill});
    });
    return 0;
}

// ---------------------------------------------------------------- blits

int CPlane::SoftwareBlt(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,
                        const SIZE* dstSize, const RECT* clip, bool keyed, bool blend)
{
    if (!m_lpSurface) return kNoSurface;
    if (!Device()) return kNoDevice;
    CPlane* source = SourceOf(src);
    if (!source) return kSourceFails;
    // Without a source rectangle, the whole source is used.
    const RECT S = srcRect ? *srcRect : RECT{0, 0, source->m_nWidth, source->m_nHeight};
    // The sums are done in long long so that right - left cannot overflow. Source (0, 0, 32, 32)
    // drawn at 32 x 16 counts as stretched; a null dstSize never does.
    const bool stretched =
        dstSize && (static_cast<long long>(dstSize->cx) != static_cast<long long>(S.right) - S.left ||
                    static_cast<long long>(dstSize->cy) != static_cast<long long>(S.bottom) - S.top);
    pixel::SSampledBlt blt;
    const SSurfaceInfo dstFrame = Frame(m_nWidth, m_nHeight);
    const SSurfaceInfo srcFrame = Frame(source->m_nWidth, source->m_nHeight);
    // A false setup means nothing is visible. A stretch then returns 4 and any other blit returns
    // 0, so the locks are never taken.
    if (!DibBltSetup(DibBlt(dstFrame, srcFrame, {x, y, srcRect, dstSize, clip}), false, &blt))
        return stretched ? kEmptyStretch : 0;

    // Unstretched copies are the surface copy, which locks both surfaces
    // itself and answers as the DirectDraw copy does; the other blits log
    // their lock failures.
    const bool surfaceCopy = !stretched && !blend;
    const char* message =
        stretched ? "CPlane::BltRでSurfaceのLockに失敗" : "CPlane::BlendBltでSurfaceのLockに失敗";
    SLock dst(m_lpSurface);
    if (!dst.Ok()) {
        if (surfaceCopy) return dst.Failure();
        Err.Out("%s", message);
        return kDestLock;
    }
    SLock from(source->m_lpSurface);
    if (!from.Ok()) {
        if (surfaceCopy) return from.Failure();
        // The destination is unlocked before the log call; the destructor would otherwise unlock
        // it on return.
        dst.Unlock();
        Err.Out("%s", message);
        return kSourceFails;
    }
    // Both planes must have the display's format; a source made in another
    // format is refused rather than read with the wrong pixel size.
    if (from.BitCount() != dst.BitCount()) return surfaceCopy ? kDDErrGeneric : kSourceFails;
    // Without a key nothing is left out: no pixel's colour bits give 1 when
    // no bit is kept.
    DWORD key = 1, mask = 0;
    // Keyed copies fall back to plain copies when the source has no key. A blend always goes
    // through the key step, and with the defaults 1 and 0 it leaves nothing out.
    keyed = keyed && KeyOf(source->m_lpSurface, from, &key, &mask);
    pixel::VisitDisplayLayout(dst.Type(), [&](auto layout) {
        using L = decltype(layout);
        using Copy = pixel::CopyStep<L, L>;
        const Copy copy{pixel::CopyParams{}};
        if (!blend) {
            if (keyed)
                Walk<L>(blt, dst, from, pixel::ColourBitsKeyStep<L, Copy>{copy, key, mask});
            else
                Walk<L>(blt, dst, from, copy);
        } else if constexpr (L::kBytes > 1) { // 8-bit planes are not blended
            // The weights are taken from srcRGB for the source and from dstRGB for the
            // destination, channel by channel.
            const pixel::ChannelBlendStep<L> mix{pixel::ChannelWeights(srcRGB),
                                                 pixel::ChannelWeights(dstRGB)};
            Walk<L>(blt, dst, from, pixel::ColourBitsKeyStep<L, pixel::ChannelBlendStep<L>>{mix, key, mask});
        }
    });
    return 0;
}

int CPlane::ColorKeyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                        const RECT* clip)
{
    // Each of the four public blits only chooses the keyed and blend flags of SoftwareBlt.
    return SoftwareBlt(src, x, y, 0, 0, srcRect, dstSize, clip, true, false);
}

int CPlane::CopyBlt(CPlaneBase* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return SoftwareBlt(src, x, y, 0, 0, srcRect, dstSize, clip, false, false);
}

int CPlane::ColorKeyBlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB,
                                const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    return SoftwareBlt(src, x, y, dstRGB, srcRGB, srcRect, dstSize, clip, true, true);
}

int CPlane::BlendBltRGB(CPlaneBase* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,
                        const SIZE* dstSize, const RECT* clip)
{
    return SoftwareBlt(src, x, y, dstRGB, srcRGB, srcRect, dstSize, clip, false, true);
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
    // First cut to the stored size, then cut again below to the locked surface's real size.
    const RECT rc = CutToPlane(rect, m_nWidth, m_nHeight);
    if (IsEmpty(rc)) return 1;
    SLock lock(m_lpSurface);
    if (!lock.Ok()) {
        Err.Out("CPlane::MosaicBltでSurfaceのLockに失敗");
        return 1;
    }
    const RECT cut = CutToPlane(&rc, lock.Info().rcRect.right, lock.Info().rcRect.bottom);
    pixel::VisitDisplayLayout(
        lock.Type(), [&](auto layout) { pixel::WalkMosaic<decltype(layout)>(lock.Info(), cut, step); });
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
    const RECT cut = CutToPlane(&rc, lock.Info().rcRect.right, lock.Info().rcRect.bottom);
    pixel::VisitDisplayLayout(lock.Type(), [&](auto layout) {
        using L = decltype(layout);
        // Every bit of the pixel but the top byte of a 32-bit one (bit 15 of
        // a 555 word too).
        constexpr DWORD flip = L::kBytes == 1 ? 0xFFu : L::kBytes == 2 ? 0xFFFFu : 0xFFFFFFu;
        // XOR inverts the bits of flip; a 16-bit 0x001F becomes 0xFFE0.
        pixel::WalkRect<L>(lock.Info(), cut, [](BYTE* d) { L::Store(d, L::Load(d) ^ flip); });
    });
    return 0;
}

// ---------------------------------------------------------------- surface values

DWORD DDColorMatch(platform::Surface* surface, COLORREF colour)
{
    // A null surface gives no value and is not logged.
    if (!surface) return kNoValue;
    // The value is worked out from the format rather than by drawing a probe
    // pixel through a drawing context, so the surface's pixels are never
    // changed, not even for a moment.
    SLock lock(surface);
    if (!lock.Ok()) {
        Err.Out("DDColorMatch::Surfaceのロックに失敗...");
        return kNoValue;
    }
    const SSurfaceInfo& info = lock.Info();
    DWORD value = kNoValue;
    pixel::VisitDisplayLayout(lock.Type(), [&](auto layout) {
        using L = decltype(layout);
        // With the invalid colour, the surface's first pixel is read; an empty surface gives 0.
        if (colour != kClrInvalid)
            value = pixel::ColourToPixel<L>(colour);
        else
            value = info.rcRect.right > 0 && info.rcRect.bottom > 0 ? L::Load(info.lpBits) : 0;
        // Masked to the colour bits, just as DDGetPixel's result is.
        value &= pixel::kColourBits<L>;
    });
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
    const SSurfaceInfo& info = lock.Info();
    // The bounds are checked before any address is formed; on an 8 x 8 surface, (8, 0) is outside.
    if (x < 0 || y < 0 || x >= info.rcRect.right || y >= info.rcRect.bottom) return kNoValue;
    DWORD value = kNoValue;
    pixel::VisitDisplayLayout(lock.Type(), [&](auto layout) {
        using L = decltype(layout);
        // PixelAt finds the pixel from the pitch and the pixel size.
        value = L::Load(pixel::detail::PixelAt(info, x, y, L::kBytes)) & pixel::kColourBits<L>;
    });
    return value;
}
