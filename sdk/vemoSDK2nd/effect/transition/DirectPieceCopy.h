#pragma once

// The plain copy of the transitions' pieces between two fast planes of one
// layout whose copy moves whole rows of bytes: the pieces are clipped as every
// blit is (BltClipSetup) and their rows moved straight, with the planes locked
// once for all the pieces instead of once per piece. The pixels are the ones
// CopyBlt draws; only the per-piece call overhead is gone, which is most of the
// time of the transitions that draw a piece per 2 x 2 or 4 x 2 cell.
#include "draw/CPlaneBase.h"
#include "platform/Types.h"

class CFastPlane;

namespace transition {

class DirectPieceCopy
{
  public:
    // Usable() when dst and src are two distinct plain fast planes (the class
    // itself, whose CopyBlt is known) of the same surface type whose same-type
    // copy is a row copy. The planes are locked on the first piece.
    DirectPieceCopy(CPlaneBase* dst, CPlaneBase* src);
    ~DirectPieceCopy();
    DirectPieceCopy(const DirectPieceCopy&) = delete;
    DirectPieceCopy& operator=(const DirectPieceCopy&) = delete;

    bool Usable() const { return m_nBytes != 0; }

    // The unstretched piece rc of the source at (dx, dy), as CopyBlt(src, dx,
    // dy, &rc, nullptr, clip) draws it (nothing when a plane cannot be locked).
    // The pieces of a call mostly lie wholly inside the source and land
    // wholly inside or wholly outside the clip; those are settled here
    // against the bounds kept since the planes were locked.
    void Copy(int dx, int dy, const RECT& rc, const RECT* clip)
    {
        if (m_bHeld && clip == m_lpBoundsClip && rc.left >= m_rcSource.left && rc.top >= m_rcSource.top &&
            rc.right <= m_rcSource.right && rc.bottom <= m_rcSource.bottom && rc.left < rc.right &&
            rc.top < rc.bottom) {
            const long long right = static_cast<long long>(dx) + rc.right - rc.left;
            const long long bottom = static_cast<long long>(dy) + rc.bottom - rc.top;
            const RECT& K = m_rcVisible;
            if (dx >= K.left && dy >= K.top && right <= K.right && bottom <= K.bottom) {
                CopyInside(dx, dy, rc);
                return;
            }
            if (dx >= K.right || dy >= K.bottom || right <= K.left || bottom <= K.top) return;
        }
        CopyCut(dx, dy, rc, clip);
    }

    // Lets the planes go before another operation locks them for itself; the
    // next Copy locks them again.
    void Release();

  private:
    bool Hold();
    // Where the pieces may land for this clip: the clip cut to the
    // destination plane.
    void KeepBounds(const RECT* clip);
    void CopyCut(int dx, int dy, const RECT& rc, const RECT* clip);
    void CopyInside(int dx, int dy, const RECT& rc);

    CFastPlane* m_lpDst = nullptr;
    CFastPlane* m_lpSrc = nullptr;
    int m_nBytes = 0; // bytes per pixel; 0 when not usable
    bool m_bHeld = false;
    // While held: the source plane's rectangle, and the clip whose visible
    // part of the destination m_rcVisible is.
    RECT m_rcSource{};
    RECT m_rcVisible{};
    const RECT* m_lpBoundsClip = nullptr;
};

} // namespace transition
