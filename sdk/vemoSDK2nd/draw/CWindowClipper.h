#pragma once

#include "platform/window/Messages.h"

class CFastPlane;

// Keeps the primary's picture to the window's client area in windowed mode.
// Here the primary is the window's own picture, so the clipper only records
// the window it was set for.
class CWindowClipper
{
  public:
    CWindowClipper() = default;
    virtual ~CWindowClipper() = default;

    // 0 done; 1 the thread has no display device.
    int Clip(CFastPlane* primary, HWND window);
    void Release();
    HWND GetWindow() const { return m_hWnd; }

  private:
    HWND m_hWnd = nullptr;
};
