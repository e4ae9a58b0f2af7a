#include "draw/CLayerBase.h"

#include "draw/CFastDraw.h"

void CLayerBase::OnDrawFastDraw(CFastDraw* screen)
{
    OnDraw(screen ? screen->GetSecondary() : nullptr);
}
