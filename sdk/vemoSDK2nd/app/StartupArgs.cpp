#include "app/StartupArgs.h"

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
}

HINSTANCE GetStartupInstance()
{
    return g_hInstance;
}
const std::string& GetStartupCommandLine()
{
    return CommandLine();
}
