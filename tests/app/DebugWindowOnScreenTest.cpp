// The program's debug window and icon on a real X server (Xvfb through scripts/x11-run with a
// window manager): in a folder without the logo picture the debug window
// shows the logo scene's line toward the screen's top-left, clear of the
// middle of the game window, which stays the window manager's active window
// with the keyboard focus and carries the program's icon; a close of the debug window
// leaves the game running, Esc ends it with 0; and the debug window's tests
// of test_app and test_platform pass on real windows. The checks are made by
// scripts/debug-window-check with the X tools (xdotool, xwininfo, xprop,
// ImageMagick).
#include "support/ScriptCheck.h"

#include <gtest/gtest.h>

TEST(DebugWindowOnScreen, ShowsTheLineKeepsTheGameFocusedAndTheIconAndClosesAlone)
{
    ExpectScriptPasses("scripts/debug-window-check",
                       {BuildPath("dorvenka"), BuildPath("debug-window.png"), BuildPath("")},
                       "debug-window-check.log");
}
