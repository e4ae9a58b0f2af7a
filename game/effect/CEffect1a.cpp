/*
 * Darkens the target plane by one grey level taken from the layer's value.
 */
#include "game/effect/CEffect1a.h"

#include "draw/CFastPlane.h"

#include <algorithm>

void CEffect1a::OnDraw(CPlaneBase* plane, int value)
{
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    // Clamped, so 300 gives 255.
    const BYTE g = static_cast<BYTE>(std::clamp(value, 0, 255));
    Drawn(target->SubColorFromRect(RGB(g, g, g)), "SubColorFromRect");
}
