/*
 * Shakes the picture by copying the plane into an offset own plane and back, flipping the shift's
 * sign each frame.
 */
#include "game/effect/CEffect9.h"

void CEffect9::OnDraw(CPlaneBase* plane, int value)
{
    if (value >= 255) return;
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    int w = 0, h = 0;
    m_Plane.GetSize(&w, &h);
    if ((w == 0 || h == 0) && !Drawn(m_Plane.Create(kWidth, kHeight), "Create")) return;
    if (!Drawn(m_Plane.CopyBltInner(target, m_nShift, 0), "CopyBltInner")) return;
    Drawn(target->CopyBlt(&m_Plane, 0, 0), "CopyBlt");
    m_nShift = -m_nShift;
}
