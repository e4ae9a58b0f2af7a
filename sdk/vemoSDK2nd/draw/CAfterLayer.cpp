/*
 * Joins the after list on construction and leaves it on destruction.
 */
#include "draw/CAfterLayer.h"

#include "draw/CLayerList.h"

CAfterLayer::CAfterLayer()
{
    CLayerList::Join(this, CLayerList::Kind::After);
}

CAfterLayer::~CAfterLayer()
{
    CLayerList::Leave(this, CLayerList::Kind::After);
}
