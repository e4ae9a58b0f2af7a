#pragma once

#include "draw/CFastPlane.h"
#include "platform/PixelFormat.h"

#include <memory>

namespace platform {
class DisplayDevice;
}

// The screen: one per application thread. It owns the display device, the
// primary plane (the screen surface of the display mode), the back plane every
// frame is drawn on and, on an 8-bit display, the palette plane between them.
// Planes find it through GetCurrent.
//
// This is the part of the screen that planes rely on: the display device, the
// primary and its surface type, the back plane, and setting a display mode.
// Presenting, window and full-screen modes and layers build on it.
class CFastDraw
{
  public:
    // Makes the display device (none when the display cannot be used), builds
    // the blend tables and registers the screen as the current thread's.
    CFastDraw();
    virtual ~CFastDraw();
    CFastDraw(const CFastDraw&) = delete;
    CFastDraw& operator=(const CFastDraw&) = delete;

    // The current thread's screen, or null.
    static CFastDraw* GetCurrent();

    // The display device (the object that makes surfaces), or null.
    platform::DisplayDevice* GetDirectDraw() { return m_lpDirectDraw.get(); }
    CFastPlane* GetPrimary() { return &m_Primary; }
    CFastPlane* GetSecondary() { return &m_Secondary; }
    // The primary's surface type: the display type planes are made for.
    int GetPrimarySurfaceType() const { return m_Primary.GetSurfaceType(); }
    void GetSize(int* width, int* height);

    // Puts the display into a mode of the given size and pixel format and
    // makes the primary, the back plane (and the palette plane of an 8-bit
    // display) for it; then the display depth is read again, every plane is
    // restored for the new format and the palette match table is rebuilt.
    // 0 done; 1 no display device or a plane could not be made (logged).
    int SetDisplayMode(int width, int height, const platform::PixelFormat& format);

  private:
    std::unique_ptr<platform::DisplayDevice> m_lpDirectDraw;
    int m_nWidth = 640;
    int m_nHeight = 480;
    CFastPlane m_Primary;
    CFastPlane m_PalettePlane;
    CFastPlane m_Secondary;
};
