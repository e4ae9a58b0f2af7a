#pragma once

#include "input/CMouseEx.h"
#include "util/smart_ptr.h"

class CPlaneBase;

// A part of the on-screen interface: a position, a drawing offset (added to
// the position when the part is drawn, not when it is hit-tested) and the
// game mouse. The owner calls UpdateAndDraw once per frame, after the mouse
// has taken the frame's snapshot (CMouseEx::Update).
class IGUIParts
{
  public:
    IGUIParts();
    virtual ~IGUIParts();

    virtual void SetXY(int x, int y);
    virtual void GetXY(int* x, int* y);
    virtual void SetOffset(int x, int y);
    virtual void GetOffset(int* x, int* y);
    // Update, then Draw; the bitwise OR of their results.
    virtual int UpdateAndDraw(CPlaneBase* lpPlane);
    // 0 here.
    virtual int Update(CPlaneBase* lpPlane);
    // 0 here.
    virtual int Draw(CPlaneBase* lpPlane);
    // Reset, then share the mouse.
    virtual void SetMouse(smart_ptr<CMouseEx> mouse);
    virtual smart_ptr<CMouseEx> GetMouse();
    // Nothing here.
    virtual void Reset();

  protected:
    smart_ptr<CMouseEx> m_lpMouse;
    int m_nX;
    int m_nDrawOx;
    int m_nY;
    int m_nDrawOy;
};
