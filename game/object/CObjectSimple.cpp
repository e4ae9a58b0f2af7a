/*
 * The base behaviour for timed, zooming objects. Frames are counted from creation, but motion,
 * zoom and drawing wait until startDelay. The zoom advances by zoomStep inside [minZoom, maxZoom],
 * and zoomCentre keeps the zoomed sprite centred through AddToPositionSum.
 */
#include "game/object/CObjectSimple.h"

#include <algorithm>

CObjectSimple::CObjectSimple()
    : startDelay(0), lifeTime(0), minZoom(-0x10000), maxZoom(0x10000), zoomStep(0), zoomCentre{0, 0}
{
}

void CObjectSimple::OnInit()
{
    CMovableObject::OnInit();
    startDelay = 0;
    lifeTime = 0;
    minZoom = -0x10000;
    maxZoom = 0x10000;
    zoomStep = 0;
    zoomCentre = {0, 0};
}

void CObjectSimple::OnDraw()
{
    if (frameCount < startDelay) return;
    CMovableObject::OnDraw();
}

void CObjectSimple::OnMove()
{
    if (IsPaused()) return;
    if (frameCount >= startDelay) {
        StepMotion(motionFlags);
        int zoom = 0;
        GetZoom(zoom);
        // The sum is taken in 64 bits and then clamped, so a large step cannot wrap. For example,
        // zoom 0x10000 plus step 0x1000 with max 0x10000 stays at 0x10000.
        const long long next = static_cast<long long>(zoom) + zoomStep;
        zoom = static_cast<int>(std::min<long long>(std::max<long long>(next, minZoom), maxZoom));
        SetZoom(zoom);
        // The offset is half of what zoom removed: width 100 drawn at 50 gives an offset of 25.
        zoomCentre = {(width - drawWidth) / 2, (height - drawHeight) / 2};
        UpdatePosition();
    }
    // The frame count stops at the largest int instead of overflowing.
    if (frameCount < 0x7FFFFFFF) ++frameCount;
    // A lifeTime of 0 never ends the object; otherwise it is destroyed on the first frame count
    // above lifeTime.
    if (lifeTime != 0 && frameCount > lifeTime) state = eState_Destroy;
}

void CObjectSimple::SetLifeTime(int delay, int life)
{
    startDelay = delay;
    lifeTime = life;
}

void CObjectSimple::SetZoomAnimation(int minimum, int maximum, int step)
{
    minZoom = minimum;
    maxZoom = maximum;
    zoomStep = step;
}

void CObjectSimple::AddToPositionSum(int& sx, int& sy) const
{
    sx += zoomCentre.x;
    sy += zoomCentre.y;
}
