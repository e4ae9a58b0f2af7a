#include "effect/transition/DirectPieceCopy.h"

#include "draw/CFastPlane.h"
#include "draw/blit/BltClipSetup.h"
#include "draw/blit/CopyBltWorker.h"
#include "draw/pixel/BasicSteps.h"
#include "draw/pixel/LayoutSwitch.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace transition {

namespace {

// The plane as a fast plane of exactly that class, else null.
CFastPlane* PlainFastPlane(CPlaneBase* p)
{
    return p && typeid(*p) == typeid(CFastPlane) ? static_cast<CFastPlane*>(p) : nullptr;
}

// Bytes per pixel of a type whose same-type copy moves whole rows, else 0.
int RowCopyBytes(int type)
{
    if (!HasCopyBltWorker(type, type)) return 0;
    int bytes = 0;
    pixel::VisitColourLayout(type, [&](auto layout) {
        using L = decltype(layout);
        if constexpr (pixel::CopyStep<L, L>::kRowCopy && L::kBytes >= 2 && L::kBytes <= 4) bytes = L::kBytes;
    });
    return bytes;
}

} // namespace

DirectPieceCopy::DirectPieceCopy(CPlaneBase* dst, CPlaneBase* src)
{
    CFastPlane* d = PlainFastPlane(dst);
    CFastPlane* s = PlainFastPlane(src);
    if (!d || !s || d == s || d->GetSurfaceType() != s->GetSurfaceType()) return;
    m_nBytes = RowCopyBytes(d->GetSurfaceType());
    if (m_nBytes == 0) return;
    m_lpDst = d;
    m_lpSrc = s;
}

DirectPieceCopy::~DirectPieceCopy()
{
    Release();
}

// The locks of a blit: destination first, the source after it, and a
// destination locked before a source failure let go again.
bool DirectPieceCopy::Hold()
{
    if (m_bHeld) return true;
    if (m_lpDst->Lock() != 0) return false;
    if (m_lpSrc->Lock() != 0) {
        m_lpDst->Unlock();
        return false;
    }
    m_bHeld = true;
    m_rcSource = m_lpSrc->GetSurfaceInfo()->rcRect;
    KeepBounds(m_lpBoundsClip);
    return true;
}

void DirectPieceCopy::KeepBounds(const RECT* clip)
{
    const RECT& D = m_lpDst->GetSurfaceInfo()->rcRect;
    m_rcVisible = clip ? RECT{std::max(clip->left, D.left), std::max(clip->top, D.top),
                              std::min(clip->right, D.right), std::min(clip->bottom, D.bottom)}
                       : D;
    m_lpBoundsClip = clip;
}

void DirectPieceCopy::Release()
{
    if (!m_bHeld) return;
    m_bHeld = false;
    m_lpSrc->Unlock();
    m_lpDst->Unlock();
}

namespace {

// Rows of w pixels of Bytes bytes; the narrow rows of the small cells move
// with fixed sizes, which need no library call.
template <int Bytes> void CopyRows(BYTE* d, int dPitch, const BYTE* s, int sPitch, int w, int h)
{
    switch (w) {
    case 1:
        for (; h > 0; --h, d += dPitch, s += sPitch)
            std::memcpy(d, s, Bytes);
        return;
    case 2:
        for (; h > 0; --h, d += dPitch, s += sPitch)
            std::memcpy(d, s, 2 * Bytes);
        return;
    case 4:
        for (; h > 0; --h, d += dPitch, s += sPitch)
            std::memcpy(d, s, 4 * Bytes);
        return;
    default:
        for (; h > 0; --h, d += dPitch, s += sPitch)
            std::memcpy(d, s, static_cast<std::size_t>(w) * Bytes);
        return;
    }
}

} // namespace

// Pieces that are not wholly inside the source, or that the clip cuts, are
// cut as every blit is.
void DirectPieceCopy::CopyCut(int dx, int dy, const RECT& rc, const RECT* clip)
{
    if (!Hold()) return;
    if (clip != m_lpBoundsClip) KeepBounds(clip);
    const RECT& S = m_rcSource;
    const RECT& K = m_rcVisible;
    const long long right = static_cast<long long>(dx) + rc.right - rc.left;
    const long long bottom = static_cast<long long>(dy) + rc.bottom - rc.top;
    const bool inSource = rc.left >= S.left && rc.top >= S.top && rc.right <= S.right &&
                          rc.bottom <= S.bottom && rc.left < rc.right && rc.top < rc.bottom;
    if (inSource && dx >= K.left && dy >= K.top && right <= K.right && bottom <= K.bottom) {
        CopyInside(dx, dy, rc);
        return;
    }
    if (inSource && (dx >= K.right || dy >= K.bottom || right <= K.left || bottom <= K.top))
        return; // wholly outside the clip: BltClipSetup finds nothing visible
    const SSurfaceInfo& dst = *m_lpDst->GetSurfaceInfo();
    const SSurfaceInfo& src = *m_lpSrc->GetSurfaceInfo();
    SBltClipInfo info{SBltClipInfo::Unset{}};
    const int type = m_lpDst->GetSurfaceType();
    if (BltClipSetup(SBlt{&dst, type, &src, type, {dx, dy, &rc, nullptr, clip}}, &info) != 0) return;
    CopyInside(info.rcDest.left, info.rcDest.top, info.rcSrc);
}

// The piece rc of the source at (dx, dy), known to lie inside both planes
// and the clip, and not to be empty.
void DirectPieceCopy::CopyInside(int dx, int dy, const RECT& rc)
{
    const SSurfaceInfo& dst = *m_lpDst->GetSurfaceInfo();
    const SSurfaceInfo& src = *m_lpSrc->GetSurfaceInfo();
    BYTE* d = dst.lpBits + static_cast<std::ptrdiff_t>(dy) * dst.lPitch +
              static_cast<std::ptrdiff_t>(dx) * m_nBytes;
    const BYTE* s = src.lpBits + static_cast<std::ptrdiff_t>(rc.top) * src.lPitch +
                    static_cast<std::ptrdiff_t>(rc.left) * m_nBytes;
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    switch (m_nBytes) {
    case 2:
        CopyRows<2>(d, dst.lPitch, s, src.lPitch, w, h);
        break;
    case 3:
        CopyRows<3>(d, dst.lPitch, s, src.lPitch, w, h);
        break;
    default:
        CopyRows<4>(d, dst.lPitch, s, src.lPitch, w, h);
        break;
    }
}

} // namespace transition
