#include "game/effect/CEffect7.h"

#include "dib/CDIB32.h"

#include <algorithm>

bool CEffect7::MakePicture()
{
    int w = 0, h = 0;
    m_Picture.GetSize(&w, &h);
    if (w > 0 && h > 0) return true;
    if (!Drawn(m_Picture.Create(kWidth, kHeight), "Create")) return false;
    m_Picture.SetColorKeyRGB(0, 0, 0);
    return Drawn(m_Picture.Clear(), "Clear");
}

void CEffect7::SetPlane(CPlaneBase* plane)
{
    if (!MakePicture()) return;
    if (!Drawn(m_Picture.Clear(), "Clear") || !plane) return;
    // A DIB comes in through the DIB exchange; other planes are copied.
    if (plane->GetPlaneKind() == 2)
        Drawn(m_Picture.BltFromDIB32(static_cast<CDIB32*>(plane), 0, 0), "BltFromDIB32");
    else
        Drawn(m_Picture.CopyBlt(plane, 0, 0), "CopyBlt");
}

void CEffect7::OnDraw(CPlaneBase* plane, int value)
{
    CFastPlane* target = FastTarget(plane);
    if (!target || !MakePicture()) return;
    const int g = std::clamp(value, 0, 255);
    if (g == 0) return; // the destination ratio 255 keeps every pixel as it is
    // The fast plane has no blend of separate channel weights; with equal
    // weights in every channel the two-ratio keyed blend is the same sum.
    Drawn(target->KeyBlendBlt2(&m_Picture, 0, 0, g, 255 - g), "KeyBlendBlt2");
}
