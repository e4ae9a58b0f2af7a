#pragma once

#include "platform/window/Messages.h"
#include "platform/Types.h"

#include <vector>

// The desktop as the screen and its cursor layer see it: the cursor position,
// a window's client origin, the active window and the windows a window owns.
//
// Screen coordinates are the desktop's, except over a window whose picture
// is shown scaled (full screen): there a point counts in picture pixels from
// the window's client origin, so that the kit sees its 640 x 480 screen
// whatever size the picture is shown at (platform/display/Presenter.h).
//
// The answers come from the desktop backend (platform/window/DesktopBackend.h).
namespace platform {

// The cursor in screen coordinates; false when it cannot be read.
bool GetCursorScreenPos(POINT* pt);
// The window's client origin in screen coordinates ((0, 0) for a window
// without a place on the desktop); false for no window.
bool GetClientOrigin(HWND hwnd, POINT* pt);
// Whether the window is the active one (it has the keyboard focus).
bool IsActiveWindow(HWND hwnd);
// The screen rectangles of the top-level windows above the window that it
// owns (dialog boxes), nearest first. The program's boxes are modal and
// block its thread, so there are none while it draws.
std::vector<RECT> GetOwnedWindowRects(HWND hwnd);

} // namespace platform
