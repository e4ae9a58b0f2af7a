#pragma once

// Runs of the real game on the demo data the build makes: the run folder
// reads the demo's folders, the game may start at any scene, and what a run
// showed is read by scene and by log line.
#include "AppHarness.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace apptest {

// The run folder reads the demo data's folders (the movie only when asked).
inline void UseDemoData(AppHarness& h, bool movie = true)
{
    const std::filesystem::path demo = BuildPath("demo-out");
    for (const char* top : {"data", "sound", "movie"}) {
        std::filesystem::remove_all(h.Dir() / top);
        if (movie || std::string(top) != "movie")
            std::filesystem::create_directory_symlink(demo / top, h.Dir() / top);
    }
}

// A copy of a data folder made of links to its files, less the entries named
// by their paths relative to it (a folder left out with everything in it):
// the test writes those itself without writing through a link into the
// folder it mirrors.
inline void MirrorFolder(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::initializer_list<std::string> leftOut)
{
    namespace fs = std::filesystem;
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        const std::string relative = fs::relative(it->path(), from).generic_string();
        if (std::find(leftOut.begin(), leftOut.end(), relative) != leftOut.end()) {
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_directory())
            fs::create_directories(to / relative);
        else
            fs::create_symlink(fs::absolute(it->path()), to / relative);
    }
}

// The game starts at `scene` instead of the logo.
inline void StartAt(AppHarness& h, int scene, std::function<void(CAppMain&)> setUp = {})
{
    h.afterSetUp = [scene, setUp](CAppMain& app) {
        if (setUp) setUp(app);
        if (app.GetSceneControl()) app.GetSceneControl()->JumpScene(scene);
    };
}

// The first frame that shows `scene`, or -1.
inline int FirstFrameOf(const SRun& run, int scene)
{
    for (std::size_t i = 0; i < run.frames.size(); ++i)
        if (run.frames[i].scene == scene) return static_cast<int>(i);
    return -1;
}

} // namespace apptest
