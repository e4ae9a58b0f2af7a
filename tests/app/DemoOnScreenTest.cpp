// The program shows its logo, opening demo and title on a real X server
// (xvfb-run): the checks are made by tests/app/demo-on-screen with the X tools
// (xdotool, ImageMagick, sox) against the demo's own pictures, in the demo
// data folder the build makes (build/<preset>/demo-out).
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

TEST(DemoOnScreen, ShowsTheLogoTheOpeningDemoAndTheTitleAndEndsWithZero)
{
    const std::string log = ScratchPath("demo-on-screen.log");
    const std::string command = "'" + std::string(VMO_SOURCE_DIR) + "/tests/app/demo-on-screen' '" +
                                BuildPath("dorvenka") + "' '" + BuildPath("demo-out") + "' '" +
                                ScratchPath("demo-on-screen") + "' >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
}
