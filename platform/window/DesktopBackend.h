#pragma once

#include "platform/window/Messages.h"

#include <vector>

// What the desktop answers the screen and its cursor layer
// (platform/window/Desktop.h): the cursor position, the active window, the
// windows a window owns and the height of the menu strip. The SDL backend is
// the default; tests install a FakeDesktopBackend to fix the answers.
namespace platform {

class DesktopBackend
{
  public:
    virtual ~DesktopBackend() = default;
    // The cursor in screen coordinates; false when it cannot be read.
    virtual bool CursorScreenPos(POINT* pt) = 0;
    virtual bool IsActiveWindow(HWND hwnd) = 0;
    // The screen rectangles of the windows above the window that it owns, nearest first.
    virtual std::vector<RECT> OwnedWindowRects(HWND hwnd) = 0;
    // Height of the menu strip over the picture.
    virtual int MenuHeight() = 0;
};

// The backend in use: the system's (SDL) unless another was installed.
DesktopBackend& GetDesktopBackend();
// Installs a backend (null: the system's again). The caller keeps it alive
// while it is installed.
void SetDesktopBackend(DesktopBackend* backend);
// The system's backend, for a backend that answers most things as it does.
DesktopBackend& SdlDesktopBackend();

} // namespace platform
