// The program on a real X server (xvfb-run): its window is shown centred,
// and it ends with 0 on Esc and on a close of the window. The checks are made
// by scripts/window-shot with the X tools (xwininfo, xdotool, ImageMagick).
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

TEST(WindowOnScreen, ShowsTheWindowAndEndsWithZeroOnEscAndOnClose)
{
    const std::string log = ScratchPath("window-shot.log");
    const std::string command = "'" + std::string(VMO_SOURCE_DIR) + "/scripts/window-shot' '" +
                                BuildPath("dorvenka") + "' '" + BuildPath("window.png") + "' >'" + log +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
}
