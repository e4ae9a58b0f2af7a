#pragma once

// The game's scenes run through the run harness on the demo data the build
// makes (build/<preset>/demo-out): the run folder sees its data/ and sound/,
// the game starts in the scene under test (a called scene gets the title as
// its caller), and the tests look at the game and its back plane after
// chosen frames.
#include "../app/AppHarness.h"

#include "draw/CFastPlane.h"
#include "game/app/CAppMain.h"
#include "game/scene/CSceneControl.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace scenerun {

// Scan codes of the keys the menu scenes read (virtual keys 1 to 6).
constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205, kEnter = 28, kX = 45;

// A key pushed in the frame and let go in the next.
inline std::string Press(int frame, int code)
{
    return std::to_string(frame) + " key " + std::to_string(code) + " down\n" + std::to_string(frame + 1) +
           " key " + std::to_string(code) + " up\n";
}
// The cursor moved to (x, y) and a button clicked there.
inline std::string Click(int frame, int x, int y, const char* button = "left")
{
    return std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(frame) + " " + button + " down\n" + std::to_string(frame + 1) + " " + button +
           " up\n";
}

inline POINT CursorOf(CAppMain& app)
{
    int x = 0, y = 0;
    app.GetMouse()->GetXY(x, y);
    return POINT{x, y};
}

inline bool Logged(const apptest::SRun& run, const std::string& text)
{
    return std::find(run.log.begin(), run.log.end(), text) != run.log.end();
}

// The scenes wrote nothing to the error log.
inline void ExpectNoSceneLog(const apptest::SRun& run)
{
    EXPECT_TRUE(run.log.empty()) << run.log.front();
}

class DemoSceneRun
{
  public:
    // `called`: the title (3) is waiting as the caller of the scene.
    DemoSceneRun(const std::string& name, int scene, bool called) : harness("scene-" + name)
    {
        EXPECT_TRUE(std::filesystem::is_directory(BuildPath("demo-out") + "/data"))
            << "the demo data was not made";
        harness.UseDataOf(BuildPath("demo-out"));
        // The adventure scene these scenes lead to stays empty.
        harness.makeApp = [] { return std::make_unique<apptest::CAppWithStayingScenes>(); };
        harness.afterSetUp = [this, scene, called](CAppMain& app) {
            if (prepare) prepare(app);
            CSceneControl* control = app.GetSceneControl();
            if (!control) return;
            if (called) control->PushScene(3);
            control->JumpScene(scene);
        };
        harness.afterFrame = [this](CAppMain& app, int frame) {
            if (auto it = checks.find(frame); it != checks.end()) it->second(app);
        };
    }

    // Runs the script for `frames` frames.
    apptest::SRun Run(const std::string& script, int frames) { return harness.Run(script, frames); }

    // The scene being run, as its class (null when another one runs).
    template <class T> static T* SceneOf(CAppMain& app)
    {
        return app.GetSceneControl() ? dynamic_cast<T*>(app.GetSceneControl()->GetScene()) : nullptr;
    }
    static COLORREF ScreenPixel(CAppMain& app, int x, int y)
    {
        return app.GetScreen()->GetSecondary()->GetPixelColor(x, y);
    }
    // The colour of a picture file's pixel as the screen's layout keeps it
    // (read while the game runs, so the plane takes the screen's layout).
    static COLORREF PicturePixel(const std::string& file, int x, int y)
    {
        CFastPlane plane;
        EXPECT_EQ(plane.Load(file, false), 0) << file;
        return plane.GetPixelColor(x, y);
    }
    // Writes the back plane as a binary PPM into the scratch folder
    // "scene-shots/<name>.ppm" (for looking at, not compared).
    static void Snapshot(CAppMain& app, const std::string& name)
    {
        const std::filesystem::path path = ScratchPath("scene-shots/" + name + ".ppm");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << "P6\n640 480\n255\n";
        CFastPlane* screen = app.GetScreen()->GetSecondary();
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const COLORREF c = screen->GetPixelColor(x, y);
                out.put(static_cast<char>(c & 0xFF)).put(static_cast<char>((c >> 8) & 0xFF));
                out.put(static_cast<char>((c >> 16) & 0xFF));
            }
    }

    apptest::AppHarness harness;
    // Called after set-up, before the scene is entered.
    std::function<void(CAppMain&)> prepare;
    // Called after the frame of the given number.
    std::map<int, std::function<void(CAppMain&)>> checks;
};

} // namespace scenerun
