#pragma once

#include "platform/window/Messages.h"

#include <string>

// The process's start-up arguments, stored once by the entry point before
// anything else runs.
void SetStartupArgs(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
HINSTANCE GetStartupInstance();
const std::string& GetStartupCommandLine();
