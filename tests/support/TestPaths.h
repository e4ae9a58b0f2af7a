#pragma once

#include <string>

// Where a test finds the project's fixtures and the build's programs.
inline std::string FixturePath(const std::string& relative)
{
    return std::string(VMO_SOURCE_DIR) + "/tests/fixtures/" + relative;
}
inline std::string BuildPath(const std::string& relative)
{
    return std::string(VMO_BINARY_DIR) + "/" + relative;
}

// Where a test may write its scratch files (logs, outputs): a folder of its
// own test binary, so that binaries running side by side never share a file.
std::string ScratchPath(const std::string& relative);
