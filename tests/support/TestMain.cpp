// Entry point of every test binary: headless SDL drivers, a scratch folder of
// the binary's own, and the error log sent there instead of the working
// directory.
#include "log/CErrorLog.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
std::string g_scratchDir = std::string(VMO_BINARY_DIR) + "/test-scratch/unnamed";
}

std::string ScratchPath(const std::string& relative)
{
    return g_scratchDir + "/" + relative;
}

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (argc > 0 && argv[0] != nullptr)
        g_scratchDir = std::string(VMO_BINARY_DIR) + "/test-scratch/" +
                       std::filesystem::path(argv[0]).filename().string();
    std::error_code ec;
    std::filesystem::create_directories(g_scratchDir, ec);
    Err.SetFileName(ScratchPath("test-ErrorLog.txt"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
