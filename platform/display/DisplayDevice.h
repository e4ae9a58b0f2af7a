#pragma once

#include "platform/window/Messages.h"
#include "platform/display/PixelFormat.h"
#include "platform/display/Presenter.h"
#include "platform/display/Surface.h"

#include <memory>

// The display device: the stand-in for the display driver object that makes
// surfaces. It has a display mode (size and pixel format); the primary surface
// is the screen in that mode, offscreen surfaces have the mode's pixel format.
// Surfaces live in ordinary memory; the primary's pixels are shown on the
// window the device cooperates with (ShowPrimary).
//
// Modes: in a window the picture has the window format (the desktop's, or
// the one the setting VMO_DISPLAY_FORMAT names: palette8, 565, 555, bgr24,
// rgb24, bgrx32, rgbx32); full screen is the desktop covered by the window,
// with the picture scaled into it, in the format of the depth asked for. An
// 8-bit mode is shown through the system palette (platform/display/Screen.h):
// each pixel of the primary is an index into it.
//
// What the system answers (whether a device can be made, the desktop's
// format, full screen, refused steps and surfaces) comes from the display
// backend (platform/display/DisplayBackend.h).
namespace platform {

class DisplayDevice
{
  public:
    // A device, or null when the display cannot be used.
    static std::unique_ptr<DisplayDevice> Create();
    // Starts the device on the emulation-only driver (drawing in ordinary
    // memory) or on the default one; false when the display backend refuses
    // that driver.
    bool StartDriver(bool emulationOnly);

    // Sets the display mode; the process's screen (platform/display/Screen.h) then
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

    // ---- display changes
    // Cooperation with the window the screen shows on. Full screen: the
    // window covers the desktop; the mode is then set by SetFullScreenMode.
    // Windowed: the window shows the picture at its size; the mode becomes
    // width x height in the window format. false when refused.
    bool SetCooperativeLevel(HWND hwnd, bool fullScreen, int width, int height);
    // The full-screen mode of a depth: 8 bits with a palette, 16 bits 565, 24
    // bits blue first, 32 bits blue first. Other depths are not offered: false.
    bool SetFullScreenMode(int width, int height, int bitsPerPixel);
    // Back to the window format; false when refused.
    bool RestoreDisplayMode();
    bool IsFullScreen() const { return m_bFullScreen; }
    // The format of a picture in a window.
    static PixelFormat GetWindowFormat();

    // Shows the primary (a picture of width x height pixels) on the window of
    // the cooperative level, the rectangle rect of it being new. false when
    // nothing could be shown (no real window, a format without a texture).
    bool ShowPrimary(Surface* primary, int width, int height, const RECT& rect);

    // The steps of keeping the primary's picture to the window's client area
    // (a clipper made, given the window, attached to the primary), and the
    // one that was refused.
    enum class ClipFailure { None, MakeClipper, SetWindow, AttachToSurface };
    ClipFailure ClipToWindow(Surface* primary, HWND hwnd);

    ~DisplayDevice();
    DisplayDevice(const DisplayDevice&) = delete;
    DisplayDevice& operator=(const DisplayDevice&) = delete;

    // The steps of a display change a backend may refuse.
    enum RefusedStep {
        kRefuseFullScreenLevel = 1,
        kRefuseFullScreenMode = 2,
        kRefuseWindowedLevel = 4,
        kRefuseRestore = 8,
        kRefuseMakeClipper = 16,
        kRefuseClipperWindow = 32,
        kRefuseAttachClipper = 64,
    };

  private:
    DisplayDevice() = default;
    std::unique_ptr<Surface> Make(Surface::Kind kind, int width, int height, bool systemMemory);

    int m_nWidth = 640;
    int m_nHeight = 480;
    PixelFormat m_format = kFormatBgrx32;
    HWND m_hWnd = nullptr;
    bool m_bFullScreen = false;
    WindowPresenter m_presenter;
};

} // namespace platform
