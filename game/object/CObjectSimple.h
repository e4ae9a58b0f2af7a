#pragma once

#include "game/object/CMovableObject.h"

// The base of every trial object: a movable object with a start delay (frames
// in which it neither moves nor draws), a life time (it ends once its frame
// count passes it; 0 = unlimited) and a zoom animation clamped to a range,
// kept centred on the unzoomed sprite. Frames are counted from the first
// active move step.
class CObjectSimple : public CMovableObject
{
  public:
    CObjectSimple();

    void OnInit() override;
    void OnDraw() override;
    void OnMove() override;

    void SetLifeTime(int delay, int life);
    void SetZoomAnimation(int minimum, int maximum, int step);

  protected:
    void AddToPositionSum(int& sx, int& sy) const override;

    int startDelay;
    int lifeTime;
    int minZoom;
    int maxZoom;
    int zoomStep;
    POINT zoomCentre;
};
