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
    void Copy(int dx, int dy, const RECT& rc, const RECT* clip);

    // Lets the planes go before another operation locks them for itself; the
    // next Copy locks them again.
    void Release();

  private:
    bool Hold();

    CFastPlane* m_lpDst = nullptr;
    CFastPlane* m_lpSrc = nullptr;
    int m_nBytes = 0; // bytes per pixel; 0 when not usable
    bool m_bHeld = false;
};

} // namespace transition
