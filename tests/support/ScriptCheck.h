#pragma once

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Runs one of the project's check scripts (a path under the source folder)
// with its arguments, its output going to a log of that name in the test's
// scratch folder: the check passes when the script ends with 0, and shows the
// log when it does not.
inline void ExpectScriptPasses(const std::string& script, const std::vector<std::string>& args,
                               const std::string& logName)
{
    std::string command = "'" + std::string(VMO_SOURCE_DIR) + "/" + script + "'";
    for (const std::string& arg : args)
        command += " '" + arg + "'";
    const std::string log = ScratchPath(logName);
    command += " >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
}
