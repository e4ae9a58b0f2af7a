#pragma once

#include "dib/CDIB32.h"
#include "draw/CDirectDrawBaseM.h"
#include "draw/CLayerList.h"

namespace platform {
class DisplayDevice;
struct PixelFormat;
} // namespace platform

// The screen of the first kind (draw kind 1): a DirectDraw display whose
// planes are CPlane. The program's own screen is CFastDraw; this one exists so
// that the DirectDraw plane has the device its surfaces are made from. While
// it lives it is the current thread's screen of the first kind
// (CAppManager::GetDraw1), so CreatePlane makes CPlane planes. Layers made
// while it lives join its three layer lists as they join the fast screen's;
// they draw onto its plane, a 32-bit DIB of the display mode's size.
class CDirectDraw
{
  public:
    CDirectDraw();
    ~CDirectDraw();
    CDirectDraw(const CDirectDraw&) = delete;
    CDirectDraw& operator=(const CDirectDraw&) = delete;

    // The device surfaces are made from; null when it could not be had.
    platform::DisplayDevice* GetDDraw() const { return m_DirectDraw.Get(); }

    // Sets the display mode (new surfaces take its format) and refreshes the
    // display depth the planes ask for. false without a device.
    // The plane is made anew at the mode's size. false without a device or
    // when the plane cannot be made.
    bool SetDisplayMode(int width, int height, const platform::PixelFormat& format);

    // The plane the layers draw on (empty before a mode is set).
    CDIB32* GetPlane() { return &m_Plane; }
    CLayerList* GetLayerList() { return &m_Layers; }
    CLayerList* GetAfterLayerList() { return &m_AfterLayers; }
    CLayerList* GetHDCLayerList() { return &m_HDCLayers; }

  private:
    CDirectDrawBaseM m_DirectDraw;
    CDIB32 m_Plane;
    CLayerList m_Layers;
    CLayerList m_AfterLayers;
    CLayerList m_HDCLayers;
};
