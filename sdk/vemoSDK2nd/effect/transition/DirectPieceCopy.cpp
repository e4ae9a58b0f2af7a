#include "effect/transition/DirectPieceCopy.h"

#include "draw/CFastPlane.h"
#include "draw/blit/BltClipSetup.h"
#include "draw/blit/CopyBltWorker.h"
#include "draw/pixel/BasicSteps.h"
#include "draw/pixel/LayoutSwitch.h"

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
        if constexpr (pixel::CopyStep<L, L>::kRowCopy) bytes = L::kBytes;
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
    return true;
}

void DirectPieceCopy::Release()
{
    if (!m_bHeld) return;
    m_bHeld = false;
    m_lpSrc->Unlock();
    m_lpDst->Unlock();
}

void DirectPieceCopy::Copy(int dx, int dy, const RECT& rc, const RECT* clip)
{
    if (!Hold()) return;
    const SSurfaceInfo& dst = *m_lpDst->GetSurfaceInfo();
    const SSurfaceInfo& src = *m_lpSrc->GetSurfaceInfo();
    SBltClipInfo info{SBltClipInfo::Unset{}};
    if (BltClipSetup(&dst, &src, dx, dy, &info, &rc, nullptr, clip) != 0) return;
    const std::size_t rowBytes = static_cast<std::size_t>(info.rcDest.right - info.rcDest.left) * m_nBytes;
    BYTE* d = dst.lpBits + static_cast<std::ptrdiff_t>(info.rcDest.top) * dst.lPitch +
              static_cast<std::ptrdiff_t>(info.rcDest.left) * m_nBytes;
    const BYTE* s = src.lpBits + static_cast<std::ptrdiff_t>(info.rcSrc.top) * src.lPitch +
                    static_cast<std::ptrdiff_t>(info.rcSrc.left) * m_nBytes;
    for (int row = info.rcDest.top; row < info.rcDest.bottom; ++row) {
        std::memcpy(d, s, rowBytes);
        d += dst.lPitch;
        s += src.lPitch;
    }
}

} // namespace transition
