// The menu strip, its menus, the sound dialog and the display modes of the
// real program on a real X server under a window manager (xvfb-run, evilwm):
// the checks are made by scripts/menu-check with the X tools (xdotool,
// ImageMagick, sox), in the demo data folder the build makes. The screenshots
// stay in the scratch folder (menu-strip*.png).
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

TEST(MenuOnScreen, TheStripsMenusOpenUnderAWindowManagerAndEscClosesThemWithoutEndingTheGame)
{
    const std::string log = ScratchPath("menu-check.log");
    const std::string command = "'" + std::string(VMO_SOURCE_DIR) + "/scripts/menu-check' '" +
                                BuildPath("dorvenka") + "' '" + BuildPath("demo-out") + "' '" +
                                ScratchPath("menu-strip.png") + "' >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
}
