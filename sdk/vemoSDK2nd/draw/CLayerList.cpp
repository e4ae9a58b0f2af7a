#include "draw/CLayerList.h"

#include "draw/CLayerBase.h"

void CLayerList::DrawLayers(CFastDraw* screen)
{
    for (CLayerBase* layer : m_layers)
        if (layer->IsEnable()) layer->OnDrawFastDraw(screen);
}

void CLayerList::DrawHDCLayers(HDC dc)
{
    for (CLayerBase* layer : m_layers)
        if (layer->IsEnable()) layer->OnDrawHDC(dc);
}
