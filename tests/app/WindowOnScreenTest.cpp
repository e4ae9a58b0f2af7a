// The program on a real X server (Xvfb through scripts/x11-run): its window is shown centred,
// and it ends with 0 on Esc and on a close of the window. The checks are made
// by scripts/window-shot with the X tools (xwininfo, xdotool, ImageMagick).
#include "support/ScriptCheck.h"

#include <gtest/gtest.h>

TEST(WindowOnScreen, ShowsTheWindowAndEndsWithZeroOnEscAndOnClose)
{
    ExpectScriptPasses("scripts/window-shot", {BuildPath("dorvenka"), BuildPath("window.png")},
                       "window-shot.log");
}
