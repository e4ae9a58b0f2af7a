// The menu strip, its menus, the sound dialog and the display modes of the
// real program on a real X server under a window manager (Xvfb through scripts/x11-run, evilwm),
// and Esc on them (held or tapped: it closes an open menu a level a press,
// wherever the pointer rests, answers a box, and
// with nothing open ends the program with 0):
// the checks are made by scripts/menu-check with the X tools (xdotool,
// ImageMagick, sox), in the demo data folder the build makes. The screenshots
// stay in the scratch folder (menu-strip*.png).
#include "support/ScriptCheck.h"

#include <gtest/gtest.h>

TEST(MenuOnScreen, TheStripsMenusOpenUnderAWindowManagerAndEscClosesThemWithoutEndingTheGame)
{
    ExpectScriptPasses("scripts/menu-check",
                       {BuildPath("dorvenka"), BuildPath("demo-out"), ScratchPath("menu-strip.png")},
                       "menu-check.log");
}
