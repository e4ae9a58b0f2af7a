/*
 * The particle is put on draw layer 2 when made. Each unpaused move step sinks, fades and shrinks
 * it and counts frames until kLife, then asks for destruction.
 */
#include "game/object/CObjectParticle.h"

#include <algorithm>

void CObjectParticle::OnInit()
{
    layerKey = 2;
}

void CObjectParticle::OnMove()
{
    if (IsPaused()) return;
    y += 1;
    alpha = std::max(0, alpha - 8);
    int zoom = 0;
    GetZoom(zoom);
    if (zoom > 0) SetZoom(zoom - 1310);
    ++frameCount;
    if (frameCount >= kLife) state = eState_Destroy;
}
