// The fast plane's rectangle fade: the screen's brightness below 256 is drawn
// with it every frame.
#include "draw/CFastPlane.h"

#include "dib/CDIB32Base.h"
#include "effect/add/FadeRectWorker.h"

int CFastPlane::FadeRect(int ratio, const RECT* rect)
{
    if (Lock() != 0) return 1;
    RECT rc;
    CDIB32Base::ClipRect(m_sSurfaceInfo, &rc, rect);
    FadeRectWorker(m_sSurfaceInfo, m_nSurfaceType, ratio, rc);
    Unlock();
    return 0;
}
