#pragma once

#include <string>

// Where a test finds the project's fixtures and where it may write.
inline std::string FixturePath(const std::string& relative)
{
    return std::string(VMO_SOURCE_DIR) + "/tests/fixtures/" + relative;
}
inline std::string BuildPath(const std::string& relative) { return std::string(VMO_BINARY_DIR) + "/" + relative; }
