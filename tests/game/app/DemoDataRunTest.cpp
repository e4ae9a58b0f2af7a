// The whole game on the demo data the build makes (build/<preset>/demo-out),
// run headless through the harness: the demo's pages turned by a click every
// 1.5 s, its music, voices and effects played and stopped (each stop of a
// playing sound fades for 25 ms on the clock, which the harness's clock
// absorbs instead of hanging), for 30 seconds of game time.
#include "AppHarness.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using apptest::AppHarness;
using apptest::SRun;

TEST(DemoDataRun, ClickingThroughTheDemoPlaysAndStopsItsSoundsWithoutAFault)
{
    AppHarness h("demo-data");
    ASSERT_TRUE(std::filesystem::is_directory(BuildPath("demo-out") + "/data"));
    h.UseDataOf(BuildPath("demo-out"));
    const SRun run = h.Run(apptest::AppScript("demo-clicks.txt"), 900);
    ASSERT_TRUE(run.setUp);
    EXPECT_EQ(run.framesRun, 900);
    EXPECT_FALSE(run.ended);

    // Sounds were stopped while playing (the demo stops its looping crowd
    // effect a page after starting it), each after a fade of 25 ms.
    EXPECT_GT(run.spun, 0u);
    EXPECT_EQ(run.spun % 25, 0u) << run.spun;

    // Something was heard, and the pages changed the picture.
    std::vector<std::int16_t> silence(AppHarness::kSoundFramesPerFrame * 2, 0);
    const std::uint64_t quiet = apptest::Hash(silence.data(), silence.size() * sizeof(std::int16_t));
    int heard = 0, drawn = 0;
    for (std::size_t i = 0; i < run.frames.size(); ++i) {
        heard += run.frames[i].sound != quiet;
        drawn += i > 0 && run.frames[i].picture != run.frames[i - 1].picture;
    }
    EXPECT_GT(heard, 0);
    EXPECT_GT(drawn, 0);

    // The options reached the audio manager at start-up.
    ASSERT_FALSE(run.audio.empty());
    EXPECT_EQ(run.audio.front().rfind("setup SetOptions ", 0), 0u) << run.audio.front();

    // No sound failed to load or play, and the reader plug-in was found.
    EXPECT_TRUE(run.log.empty()) << run.log.front();
}

} // namespace
