// The program shows its logo, opening demo and title on a real X server
// (Xvfb through scripts/x11-run): the checks are made by tests/app/demo-on-screen with the X tools
// (xdotool, ImageMagick, sox) against the demo's own pictures, in the demo
// data folder the build makes (build/<preset>/demo-out).
#include "support/ScriptCheck.h"

#include <gtest/gtest.h>

TEST(DemoOnScreen, ShowsTheLogoTheOpeningDemoAndTheTitleAndEndsWithZero)
{
    ExpectScriptPasses("tests/app/demo-on-screen",
                       {BuildPath("dorvenka"), BuildPath("demo-out"), ScratchPath("demo-on-screen")},
                       "demo-on-screen.log");
}
