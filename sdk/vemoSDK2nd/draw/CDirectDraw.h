#pragma once

#include "draw/CDirectDrawBaseM.h"

namespace platform {
class DisplayDevice;
struct PixelFormat;
} // namespace platform

// The screen of the first kind (draw kind 1): a DirectDraw display whose
// planes are CPlane. The program's own screen is CFastDraw; this one exists so
// that the DirectDraw plane has the device its surfaces are made from. While
// it lives it is the current thread's screen of the first kind
// (CAppManager::GetDraw1), so CreatePlane makes CPlane planes.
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
    bool SetDisplayMode(int width, int height, const platform::PixelFormat& format);

  private:
    CDirectDrawBaseM m_DirectDraw;
};
