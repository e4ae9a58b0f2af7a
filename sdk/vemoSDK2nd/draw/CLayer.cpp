/*
 * Joins the plain layer list on construction and leaves it on destruction.
 */
#include "draw/CLayer.h"

#include "draw/CLayerList.h"

CLayer::CLayer()
{
    CLayerList::Join(this, CLayerList::Kind::Plain);
}

CLayer::~CLayer()
{
    CLayerList::Leave(this, CLayerList::Kind::Plain);
}
