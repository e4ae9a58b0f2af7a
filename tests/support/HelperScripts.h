#pragma once

// Small shell scripts run as helper processes (platform/HelperProcess.h) by
// the tests: in place of a real helper, or around one.
#include "platform/HelperProcess.h"
#include "support/TestPaths.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// An executable shell script in the scratch folder.
inline std::string Script(const std::string& name, const std::string& body)
{
    const std::filesystem::path path = ScratchPath("helpers/" + name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
}

// All the helper writes, as text, within a second.
inline std::string Output(const std::string& script, std::string* why)
{
    platform::HelperProcess helper;
    std::string out;
    if (!helper.Start(script, nullptr, 0, 1000, why)) return out;
    BYTE c = 0;
    while (helper.Read(&c, 1, why))
        out += static_cast<char>(c);
    return out;
}

// The processes this one started and has not reaped, zombies included.
inline std::vector<long> ChildProcesses()
{
    std::vector<long> pids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream in(task.path() / "children");
        long pid = 0;
        while (in >> pid)
            pids.push_back(pid);
    }
    return pids;
}
