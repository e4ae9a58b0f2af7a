#include "draw/CAfterLayer.h"

#include "draw/CFastDraw.h"

CAfterLayer::CAfterLayer()
{
    if (CFastDraw* screen = CFastDraw::GetCurrent()) screen->GetAfterLayerList()->Add(this);
}

CAfterLayer::~CAfterLayer()
{
    if (CFastDraw* screen = CFastDraw::GetCurrent()) screen->GetAfterLayerList()->Remove(this);
}
