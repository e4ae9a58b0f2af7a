#include "game/effect/CEffect6.h"

#include "draw/CFastPlane.h"
#include "game/effect/Mosaic.h"

void CEffect6::OnDraw(CPlaneBase* plane, int value)
{
    if (value < 2) return;
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    int w = 0, h = 0, ww = 0, wh = 0;
    target->GetSize(&w, &h);
    m_Work.GetSize(&ww, &wh);
    if ((w != ww || h != wh) && !Drawn(m_Work.Create(w, h), "CDIB32::Create")) return;
    if (!Drawn(target->BltToDIB32(&m_Work, 0, 0), "BltToDIB32")) return;
    // 2: too small an area for blocks of that size; nothing to draw.
    if (MosaicBlt(&m_Work, value) != 0) return;
    Drawn(target->BltFromDIB32(&m_Work, 0, 0), "BltFromDIB32");
}
