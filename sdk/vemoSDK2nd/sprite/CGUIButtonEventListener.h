#pragma once

class CPlaneBase;

// What a button tells its owner and asks it: events of the mouse buttons over
// it, whether a point is on it, and how to draw it. The defaults do nothing,
// take the whole plane as the button and draw nothing.
class CGUIButtonEventListener
{
  public:
    // At the start of every update of the button.
    virtual void OnUpdate() {}
    virtual void OnRClick() {}
    virtual void OnLClick() {}
    virtual void OnRPush() {}
    virtual void OnLPush() {}
    virtual void OnRRelease() {}
    virtual void OnLRelease() {}
    // (x, y) relative to the button's position.
    virtual bool HitTest(int x, int y);
    // Draws the button at (x, y): pressed while a press that began over it is
    // held, inside while the pointer is over it.
    virtual int OnDraw(CPlaneBase* lpPlane, int x, int y, bool bPush, bool bIn);
    virtual bool IsLClicked() { return false; }
    virtual bool IsRClicked() { return false; }
    virtual ~CGUIButtonEventListener() {}
};
