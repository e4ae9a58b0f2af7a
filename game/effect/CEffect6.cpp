#include "game/effect/CEffect6.h"

#include "dib/CDIB32Base.h"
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
    const int type = target->GetSurfaceType();
    if (type == 3 || type == 4) {
        // 565 and 555 planes: the mosaic works on the words in place, with
        // the pixels the trip through the work DIB would give.
        if (!Drawn(target->Lock(), "Lock")) return;
        const SSurfaceInfo* info = target->GetSurfaceInfo();
        MosaicBltWords(info->lpBits, info->lPitch, info->rcRect.right, info->rcRect.bottom, type == 4, value,
                       m_Work.GetDIB32BasePtr()->GetColorKey());
        target->Unlock();
        return;
    }
    if (!Drawn(target->BltToDIB32(&m_Work, 0, 0), "BltToDIB32")) return;
    // 2: too small an area for blocks of that size; nothing to draw.
    if (MosaicBlt(&m_Work, value) != 0) return;
    Drawn(target->BltFromDIB32(&m_Work, 0, 0), "BltFromDIB32");
}
