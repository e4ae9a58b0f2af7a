#include "draw/CLayer.h"

#include "draw/CFastDraw.h"

CLayer::CLayer()
{
    if (CFastDraw* screen = CFastDraw::GetCurrent()) screen->GetLayerList()->Add(this);
}

CLayer::~CLayer()
{
    if (CFastDraw* screen = CFastDraw::GetCurrent()) screen->GetLayerList()->Remove(this);
}
