/*
 * Turns each screen kind's draw call into OnDraw with that screen's plane; the fast screen gives
 * its secondary plane, and a null screen gives null.
 */
#include "draw/CLayerBase.h"

#include "draw/CDIBDraw.h"
#include "draw/CDirectDraw.h"
#include "draw/CFastDraw.h"

void CLayerBase::OnDrawDraw1(CDirectDraw* screen)
{
    OnDraw(screen ? screen->GetPlane() : nullptr);
}

void CLayerBase::OnDrawFastDraw(CFastDraw* screen)
{
    OnDraw(screen ? screen->GetSecondary() : nullptr);
}

void CLayerBase::OnDrawDraw2(CDIBDraw* screen)
{
    OnDraw(screen ? screen->GetPlane() : nullptr);
}
