#pragma once

#include "platform/PixelFormat.h"
#include "platform/Surface.h"

#include <memory>

// The display device: the stand-in for the display driver object that makes
// surfaces. It has a display mode (size and pixel format); the primary surface
// is the screen in that mode, offscreen surfaces have the mode's pixel format.
// Surfaces live in ordinary memory; presenting the primary on a window is the
// screen's business, not this object's.
//
// Test hooks: the device can be made unavailable (Create gives null), surface
// creation can be made to fail, and surfaces can be given wider pitches than
// their rows need.
namespace platform {

class DisplayDevice
{
  public:
    // A device, or null when the display cannot be used.
    static std::unique_ptr<DisplayDevice> Create();

    // Sets the display mode; the process's screen (platform/Screen.h) then
    // reports its format. Surfaces made before keep their own format.
    void SetDisplayMode(int width, int height, const PixelFormat& format);
    const PixelFormat& GetDisplayFormat() const { return m_format; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

    // The screen surface of the current mode; null when it cannot be made.
    std::unique_ptr<Surface> CreatePrimarySurface();
    // A surface of width x height pixels in the display's format; null for a
    // size that is not positive or too large, or when creation is refused.
    std::unique_ptr<Surface> CreateOffscreenSurface(int width, int height, bool systemMemory);

    // Test hooks.
    static void SetAvailableForTest(bool available);
    void SetCreateFailsForTest(bool fails) { m_bCreateFails = fails; }
    void SetPitchPaddingForTest(int bytes) { m_nPitchPadding = bytes; }

  private:
    DisplayDevice() = default;
    std::unique_ptr<Surface> Make(Surface::Kind kind, int width, int height, bool systemMemory);

    int m_nWidth = 640;
    int m_nHeight = 480;
    PixelFormat m_format = kFormatBgrx32;
    bool m_bCreateFails = false;
    int m_nPitchPadding = 0;
};

} // namespace platform
