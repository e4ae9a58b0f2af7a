#pragma once

#include "app/CWinHook.h"
#include "draw/CDirectDrawBaseM.h"
#include "draw/CDirtyRect.h"
#include "draw/CFastPlane.h"
#include "draw/CLayerList.h"
#include "draw/CWindowClipper.h"
#include "platform/display/PixelFormat.h"

namespace platform {
class DisplayDevice;
}

// The screen: one per application thread. It owns the display device, the
// primary plane (the picture on the window), the back plane every frame is
// drawn on and, on an 8-bit display, the palette plane between them; the
// three layer lists; the dirty rectangles of a repaint; and the brightness.
// Planes, layers and the game find it through GetCurrent.
//
// A frame is presented by drawing the layers onto the back plane, fading it
// when the brightness is below 256, and copying it to the primary, which the
// display device shows on the window (scaled, in full screen).
class CFastDraw : public CWinHook
{
  public:
    // Makes the display device (none when the display cannot be used),
    // builds the blend tables, registers the screen as the current thread's
    // and hooks the application window's messages.
    CFastDraw();
    ~CFastDraw() override;
    CFastDraw(const CFastDraw&) = delete;
    CFastDraw& operator=(const CFastDraw&) = delete;

    // The current thread's screen, or null.
    static CFastDraw* GetCurrent();

    // ---- display changes
    // Stores the size and depth (0 keeps the stored size; depth 0 is 16) and
    // changes the display; always 0 (a failed change is logged and leaves no
    // primary, so nothing is presented).
    int ChangeDisplay(bool fullScreen, int width = 0, int height = 0, int bitsPerPixel = 0);
    // Full screen at the stored size and depth, falling back to a window:
    // 0 done, 1 no display device, 2 no mode could be set.
    int DoChangeDisplay(bool fullScreen);
    // The steps of a display change: BeginChangeDisplay, then TestDisplayMode
    // for each mode to try (each does nothing once one has succeeded), then
    // EndChangeDisplay: 0, or 1 without a device or when no mode was set.
    void BeginChangeDisplay();
    void TestDisplayMode(int width, int height, bool fullScreen, int bitsPerPixel);
    int EndChangeDisplay();

    bool IsFullScreen() const { return m_bFullScreen; }
    void GetSize(int* width, int* height);
    // 0 (black) to 256 (unchanged, the default).
    void SetBrightness(int brightness);
    int GetBrightness() const { return m_nBrightness; }

    // ---- presenting
    // Once a frame: the layers (when asked for), the brightness, then the
    // rectangle (null: the whole screen) to the window. Nothing while the
    // window is minimised; after re-activation the surfaces are checked
    // first, and that present shows nothing.
    virtual void Present(const RECT* rect = nullptr, bool drawLayers = true);
    // The list's rectangles to the window, without layers or brightness.
    virtual void PresentRects(CDirtyRect* list, bool unused = false);
    // Changes the display again when the primary was lost: that result, or 0.
    int CheckRestore();
    // The menu strip's height when the window has a menu, else 0.
    int GetMenuBarHeight();

    // Paint, background erase, application activation, palette changes.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // ---- planes and layers
    // The display device (the object that makes surfaces), or null.
    platform::DisplayDevice* GetDirectDraw() { return m_DirectDraw.Get(); }
    // The display device runs on the hardware driver because the
    // emulation-only one failed (see platform::DisplayDevice).
    bool IsEmulationRefused();
    CFastPlane* GetPrimary() { return &m_Primary; }
    CFastPlane* GetSecondary() { return &m_Secondary; }
    // The primary's surface type: the display type planes are made for.
    int GetPrimarySurfaceType() const { return m_Primary.GetSurfaceType(); }
    CLayerList* GetLayerList() { return &m_Layers; }
    CLayerList* GetAfterLayerList() { return &m_AfterLayers; }
    CLayerList* GetHDCLayerList() { return &m_HDCLayers; }
    CDirtyRect* GetDirtyRect() { return &m_DirtyRect; }
    bool IsMenuShown() const { return m_bMenuShown; }

    // Puts the display straight into a mode of the given size and pixel
    // format, without a window, and makes the primary, the back plane (and
    // the palette plane of an 8-bit display) for it; then the display depth
    // is read again, every plane is restored for the new format and the
    // palette match table is rebuilt. 0 done; 1 no display device or a plane
    // could not be made (logged).
    int SetDisplayMode(int width, int height, const platform::PixelFormat& format);

  private:
    void CheckMenu();
    // Copies a rectangle of the back plane (null: the whole screen below a
    // shown menu strip) to the primary; false when nothing was copied, else
    // the rectangle copied.
    bool PutRect(const RECT* rect, RECT* shown);
    // Shows the primary on the window, the rectangle of it being new.
    void ShowPrimary(const RECT& rect);
    // One pass of the application's message pump: whether it goes on.
    bool PumpMessage();
    bool IsMinimised();
    void OnPaint();

    CDirectDrawBaseM m_DirectDraw;
    bool m_bFullScreen = false;
    int m_nWidth = 640;
    int m_nHeight = 480;
    int m_nBpp = 16;
    bool m_bChanging = false;
    bool m_bModeChanged = false;
    CFastPlane m_Primary;
    CFastPlane m_PalettePlane;
    CFastPlane m_Secondary;
    CWindowClipper m_Clipper;
    int m_nBrightness = 256;
    HWND m_hWnd = nullptr;
    int m_nMenuHeight = 0;
    CLayerList m_Layers;
    CLayerList m_AfterLayers;
    CLayerList m_HDCLayers;
    bool m_bRestorePending = false;
    CDirtyRect m_DirtyRect;
    bool m_bMenuShown = false;
};
