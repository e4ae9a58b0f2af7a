#pragma once

#include "platform/display/DrawContext.h"

class CDIBDraw;
class CDirectDraw;
class CFastDraw;
class CPlaneBase;

// Something drawn onto the screen every frame, after the game has drawn the
// frame and before the screen shows it (the frame-rate display, the mouse
// cursor, text layers, movies). Each kind registers itself in one of the
// screen's three layer lists (CLayer, CHDCLayer, CAfterLayer), in each screen
// object the thread has (the DirectDraw screen, the fast screen, the DIB
// screen); a screen draws the enabled layers of each list in order, through
// the slot of its kind. What x and y mean is the derived class's business.
class CLayerBase
{
  public:
    CLayerBase() = default;
    virtual ~CLayerBase() = default;
    CLayerBase(const CLayerBase&) = delete;
    CLayerBase& operator=(const CLayerBase&) = delete;

    // Drawing through a drawing context of the back plane (HDC layers).
    virtual void OnDrawHDC(HDC) {}
    // Drawing onto a DirectDraw screen (draw kind 1): OnDraw with its plane
    // (null for no screen).
    virtual void OnDrawDraw1(CDirectDraw* screen);
    // Drawing onto a screen: OnDraw with its back plane.
    virtual void OnDrawFastDraw(CFastDraw* screen);
    // Drawing onto a DIB screen (draw kind 2): OnDraw with its plane (null
    // for no screen).
    virtual void OnDrawDraw2(CDIBDraw* screen);
    // Drawing onto a plane.
    virtual void OnDraw(CPlaneBase*) {}

    void SetPos(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    // Only enabled layers are drawn (the default).
    void SetEnable(bool enable) { m_bEnable = enable; }
    bool IsEnable() const { return m_bEnable; }

  protected:
    int m_nX = 0;
    int m_nY = 0;
    bool m_bEnable = true;
};
