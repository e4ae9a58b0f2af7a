// The three scene-script scenes play the demo data's scripts to their end in
// the real game (reached by a jump, as no scene of the game's own flow leads
// to the telop), with nothing in the error log; the menu's back-to-title
// request reaches the telop.
#include "DemoRunSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using apptest::AppHarness;
using apptest::FirstFrameOf;
using apptest::SRun;
using apptest::StartAt;
using apptest::UseDemoData;

// A click every `every` frames from frame 10 on, up to `frames`.
std::string Clicks(int every, int frames)
{
    std::string script;
    for (int f = 10; f + 1 < frames; f += every)
        script += std::to_string(f) + " left down\n" + std::to_string(f + 1) + " left up\n";
    return script;
}

TEST(ScriptScenesRun, EachDemoScriptPlaysToItsEndWithAnEmptyErrorLog)
{
    struct SCase
    {
        const char* name;
        int scene;
        int next;       // the scene its end leads to
        int clickEvery; // 0: no clicks
    };
    const SCase cases[] = {
        {"ending", 2, 16, 0},  // "data/scenario/bluesky.ssf"
        {"credits", 16, 5, 0}, // "data/scenario/credit.ssf"
        {"telop", 8, 5, 40},   // "data/scenario/telop.ssf", a click through each of its waits
    };
    constexpr int kLimit = 4000;
    for (const SCase& c : cases) {
        AppHarness h(std::string("ssf-") + c.name);
        UseDemoData(h);
        StartAt(h, c.scene);
        // Once the next scene shows, the run ends in the frame after.
        h.afterFrame = [&](CAppMain& app, int) {
            if (app.GetSceneControl()->GetSceneNo() == c.next) app.GetSceneControl()->ExitScene();
        };
        const SRun run = h.Run(c.clickEvery ? Clicks(c.clickEvery, kLimit) : "", kLimit);
        ASSERT_TRUE(run.setUp) << c.name;
        const int end = FirstFrameOf(run, c.next);
        EXPECT_GT(end, 60) << c.name << " ends by itself, not at once";
        for (int f = 0; f < end; ++f)
            ASSERT_EQ(run.frames[f].scene, c.scene) << c.name << " frame " << f;
        EXPECT_TRUE(run.log.empty()) << c.name << ": " << run.log.front();
    }
}

TEST(ScriptScenesRun, TheMenusBackToTitleRequestTakesTheTelopToTheTitle)
{
    AppHarness h("ssf-telop-title");
    UseDemoData(h);
    StartAt(h, 8);
    int requestAfter = -1;
    h.afterFrame = [&](CAppMain& app, int frame) {
        if (frame == 100) app.RequestTitle();
        if (frame == 101) requestAfter = app.m_byTitleRequest;
    };
    const SRun run = h.Run("", 110);
    EXPECT_EQ(FirstFrameOf(run, 3), 101);
    EXPECT_EQ(requestAfter, 0) << "the request is cleared as it is taken";
    EXPECT_EQ(run.frames[100].scene, 8);
}

} // namespace
