#include "draw/CHDCLayer.h"

#include "draw/CFastDraw.h"

CHDCLayer::CHDCLayer()
{
    if (CFastDraw* screen = CFastDraw::GetCurrent()) screen->GetHDCLayerList()->Add(this);
}

CHDCLayer::~CHDCLayer()
{
    if (CFastDraw* screen = CFastDraw::GetCurrent()) screen->GetHDCLayerList()->Remove(this);
}
