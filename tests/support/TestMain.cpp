// Entry point of every test binary: headless SDL drivers, and the error log
// sent to a file of the test run instead of the working directory's.
#include "app/CErrorLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Err.SetFileName(std::string(VMO_BINARY_DIR) + "/test-ErrorLog.txt");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
