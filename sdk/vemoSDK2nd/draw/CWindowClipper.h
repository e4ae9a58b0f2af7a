#pragma once

#include "platform/window/Messages.h"

class CFastPlane;

// Keeps the primary's picture to the window's client area in windowed mode.
// Here the primary is the window's own picture, so the clipper only records
// the window it was set for; the display device still answers each step
// (make, set the window, attach to the primary) and may refuse one.
class CWindowClipper
{
  public:
    CWindowClipper() = default;
    virtual ~CWindowClipper() = default;

    // 0 done; 1 the thread has no display device; 2 the clipper could not be
    // made, 3 not given the window, 4 the primary refused it (each logged).
    int Clip(CFastPlane* primary, HWND window);
    void Release();
    HWND GetWindow() const { return m_hWnd; }

  private:
    HWND m_hWnd = nullptr;
};
