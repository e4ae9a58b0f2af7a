/*
 * Brightens the target plane by one grey level taken from the layer's value.
 */
#include "game/effect/CEffect1b.h"

#include "draw/CFastPlane.h"

#include <algorithm>

void CEffect1b::OnDraw(CPlaneBase* plane, int value)
{
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    // Clamped, so -5 gives 0 and adds nothing.
    const BYTE g = static_cast<BYTE>(std::clamp(value, 0, 255));
    Drawn(target->AddColorToRect(RGB(g, g, g)), "AddColorToRect");
}
