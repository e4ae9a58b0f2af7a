/*
 * Joins the HDC layer list on construction and leaves it on destruction.
 */
#include "draw/CHDCLayer.h"

#include "draw/CLayerList.h"

CHDCLayer::CHDCLayer()
{
    CLayerList::Join(this, CLayerList::Kind::HDC);
}

CHDCLayer::~CHDCLayer()
{
    CLayerList::Leave(this, CLayerList::Kind::HDC);
}
