#pragma once

#include "dib/CDIB32.h"
#include "draw/CLayerList.h"

// The screen of the second kind (draw kind 2): a 32-bit DIB that everything
// is drawn on. The program's own screen is CFastDraw; while this one lives it
// is the current thread's screen of the second kind (CAppManager::GetDraw2),
// and layers made meanwhile join its three layer lists as they join the fast
// screen's, drawing onto its plane.
class CDIBDraw
{
  public:
    CDIBDraw();
    ~CDIBDraw();
    CDIBDraw(const CDIBDraw&) = delete;
    CDIBDraw& operator=(const CDIBDraw&) = delete;

    // Makes the plane width x height: 0, or 1 when it cannot be made.
    int Create(int width, int height) { return m_Plane.Create(width, height) == 0 ? 0 : 1; }
    CDIB32* GetPlane() { return &m_Plane; }
    CLayerList* GetLayerList() { return &m_Layers; }
    CLayerList* GetAfterLayerList() { return &m_AfterLayers; }
    CLayerList* GetHDCLayerList() { return &m_HDCLayers; }

  private:
    CDIB32 m_Plane;
    CLayerList m_Layers;
    CLayerList m_AfterLayers;
    CLayerList m_HDCLayers;
};
