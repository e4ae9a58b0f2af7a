#include "app/StartupArgs.h"

#include "file/FilePath.h"

namespace {
HINSTANCE g_hInstance = nullptr;
std::string& CommandLine()
{
    static std::string line;
    return line;
}
} // namespace

void SetStartupArgs(HINSTANCE instance, HINSTANCE, const char* commandLine, int)
{
    g_hInstance = instance;
    CommandLine() = commandLine ? commandLine : "";
    // Every relative data path is resolved against the directory the process
    // was started in.
    SetCurrentDirFromProcess();
}

HINSTANCE GetStartupInstance()
{
    return g_hInstance;
}
const std::string& GetStartupCommandLine()
{
    return CommandLine();
}
