#include "StreamTestSupport.h"
#include "fakes/LoadTable.h"
#include "sound/CSELoader.h"
#include "sound/CSoundLoader.h"
#include "sound/CSoundNullDevice.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using namespace soundtest;
using namespace streamtest;

namespace {

class SETest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        for (int line = 0; line < platform::kMixerLineCount; ++line)
            platform::SharedMixer().SetLineVolume(static_cast<platform::MixerLine>(line), 0xFFFF, 0xFFFF);
    }
    SteppingClock m_clock{1};
};

// The loader with its ages in view.
class Loader : public CSELoader
{
  public:
    int Age(int i) const { return m_anAge[i]; }
};

// Records the step at which each start happens.
class StartLog : public CSELoaderListener
{
  public:
    void OnPlay(int index) override { starts.push_back({index, step}); }
    std::vector<std::pair<int, int>> starts;
    int step = 0;
    std::vector<int> StepsOf(int index) const
    {
        std::vector<int> steps;
        for (const auto& [i, s] : starts)
            if (i == index) steps.push_back(s);
        return steps;
    }
};

using Table = fakes::LoadTable;

StartLog* Listen(CSELoader& loader)
{
    auto* log = new StartLog();
    loader.SetSEListener(smart_ptr<CSELoaderListener>(log));
    return log;
}

} // namespace

// Requests start an effect at the next step; after a start the entry ignores
// requests until `mark` steps have passed (the counter runs mark-1 .. 0).
TEST_F(SETest, RequestCounterWithMarks5And3)
{
    Table table({NumberedWave("se-short.wav", kRate)});
    const struct
    {
        int mark;
        std::multiset<int> playsBefore; // steps before which Play(0) is called
        std::vector<int> starts;
    } cases[] = {
        {5, {1, 2, 3}, {1}},
        {5, {1, 1}, {1}},
        {5, {1, 5}, {1}},
        {5, {1, 6}, {1, 6}},
        {5, {2, 7, 8, 12}, {2, 7, 12}},
        {3, {1, 3}, {1}},
        {3, {1, 4}, {1, 4}},
        {3, {1, 2, 3, 4, 5, 6, 7}, {1, 4, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mark " << c.mark << ", case " << (&c - cases));
        CSELoader loader;
        loader.SetTable(table.get());
        loader.m_nMark = c.mark;
        StartLog* log = Listen(loader);
        for (int step = 1; step <= 12; ++step) {
            for (std::size_t k = 0; k < c.playsBefore.count(step); ++k)
                loader.Play(0);
            log->step = step;
            loader.Step();
        }
        EXPECT_EQ(log->StepsOf(0), c.starts);
    }
    // The counter itself: the mark, then mark-1 down to 0 after the start.
    CSELoader loader;
    loader.SetTable(table.get());
    EXPECT_EQ(loader.m_nMark, 5);
    loader.Play(0);
    std::vector<int> counters = {loader.GetRequest(0)};
    for (int i = 0; i < 5; ++i) {
        loader.Step();
        counters.push_back(loader.GetRequest(0));
    }
    EXPECT_EQ(counters, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_TRUE(loader.GetSound(0)->IsPlay());
}

// PlayRepeat: the first run at the first step, and after each run the next
// one `interval - 1` steps after the step that found it ended. Each step is
// followed by one frame's worth of sound at 30 frames per second (1470 frames).
TEST_F(SETest, PlayRepeatPacing)
{
    const struct
    {
        std::size_t frames; // length of the effect
        int times, interval;
        std::vector<int> starts;
    } cases[] = {
        // Ends during the 30th frame's sound, noticed at step 31; the next run
        // comes 29 steps later.
        {44000, 2, 30, {1, 60}}, {1000, 3, 1, {1, 2, 3}}, {1000, 3, 0, {1, 2, 3}},
        {1000, 2, 3, {1, 4}},    {1000, 0, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.frames << " frames, " << c.times << " times every " << c.interval);
        Table table({NumberedWave("se-repeat-" + std::to_string(c.frames) + ".wav", c.frames)});
        CSELoader loader;
        loader.SetTable(table.get());
        loader.m_nMark = 3;
        StartLog* log = Listen(loader);
        loader.PlayRepeat(0, c.times, c.interval);
        EXPECT_EQ(loader.GetRequest(0), -c.times);
        for (int step = 1; step <= 100; ++step) {
            log->step = step;
            loader.Step();
            Render(1470);
        }
        EXPECT_EQ(log->StepsOf(0), c.starts);
        EXPECT_EQ(loader.GetRequest(0), 0);
    }
}

// Stop during a repeat ends it and silences the effect.
TEST_F(SETest, StopEndsARepeat)
{
    Table table({NumberedWave("se-stop.wav", kRate)});
    CSELoader loader;
    loader.SetTable(table.get());
    StartLog* log = Listen(loader);
    loader.PlayRepeat(0, 3, 1);
    log->step = 1;
    loader.Step();
    EXPECT_TRUE(loader.GetSound(0)->IsPlay());
    EXPECT_EQ(loader.GetRequest(0), -2);
    loader.Stop(0);
    EXPECT_EQ(loader.GetRequest(0), 0);
    EXPECT_FALSE(loader.GetSound(0)->IsPlay());
    for (int step = 2; step < 10; ++step) {
        log->step = step;
        loader.Step();
    }
    EXPECT_EQ(log->StepsOf(0), std::vector<int>{1});
}

// PlayIfStopped asks for nothing while the effect plays, but still sets its
// loop flag; PlayLoopIfStopped of a silent effect requests it looping.
TEST_F(SETest, PlayIfStopped)
{
    Table table({NumberedWave("se-if-0.wav", kRate), NumberedWave("se-if-1.wav", kRate)});
    CSELoader loader;
    loader.SetTable(table.get());
    loader.Play(0);
    for (int i = 0; i < 5; ++i)
        loader.Step();
    ASSERT_EQ(loader.GetRequest(0), 0);
    ASSERT_TRUE(loader.GetSound(0)->IsPlay());
    loader.GetSound(0)->SetLoopPlay(true);
    loader.PlayIfStopped(0);
    EXPECT_EQ(loader.GetRequest(0), 0);
    EXPECT_FALSE(loader.GetSound(0)->IsLoopPlay());

    loader.PlayLoopIfStopped(1);
    EXPECT_EQ(loader.GetRequest(1), 5);
    EXPECT_TRUE(loader.GetSound(1)->IsLoopPlay());
    loader.Step();
    EXPECT_TRUE(loader.GetSound(1)->IsPlay());
}

// ClearRequests drops the requests of entries whose level is at most the
// given one; PlayPending starts the requested entries at once and drops
// every counter, guards and repeats included.
TEST_F(SETest, ClearRequestsAndPlayPending)
{
    Table table({NumberedWave("se-l0.wav", kRate), NumberedWave("se-l1.wav", kRate),
                 NumberedWave("se-l2.wav", kRate)},
                {-1, 0, 1});
    {
        CSELoader loader;
        loader.SetTable(table.get());
        for (int i = 0; i < 3; ++i)
            loader.Play(i);
        EXPECT_EQ(loader.ClearRequests(0), 3);
        EXPECT_EQ(loader.GetRequest(0), 0);
        EXPECT_EQ(loader.GetRequest(1), 0);
        EXPECT_EQ(loader.GetRequest(2), 5);
    }
    {
        CSELoader loader;
        loader.SetTable(table.get());
        StartLog* log = Listen(loader);
        loader.Play(1);
        loader.Step(); // entry 1 starts and is in its guard
        loader.PlayRepeat(2, 2, 10);
        loader.Play(0);
        log->starts.clear();
        loader.PlayPending();
        EXPECT_EQ(log->starts, (std::vector<std::pair<int, int>>{{0, 0}}));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(loader.GetRequest(i), 0);
        EXPECT_TRUE(loader.GetSound(0)->IsPlay());
    }
}

// Ages grow only for entries that are not playing.
TEST_F(SETest, IncAgeSkipsPlayingEffects)
{
    Table table({NumberedWave("se-age-0.wav", kRate), NumberedWave("se-age-1.wav", kRate)});
    Loader loader;
    loader.SetTable(table.get());
    loader.Play(0);
    loader.Step();
    loader.GetSound(1);
    EXPECT_EQ(loader.IncAge(), 2);
    EXPECT_EQ(loader.Age(0), 0);
    EXPECT_EQ(loader.Age(1), 1);
}

// Entry numbers outside the list are ignored with a log line.
TEST_F(SETest, NumbersOutsideTheListAreIgnored)
{
    Table table({NumberedWave("se-range.wav", kRate)});
    CSELoader loader;
    loader.SetTable(table.get());
    const struct
    {
        void (*call)(CSELoader&);
        const char* line;
    } cases[] = {
        {[](CSELoader& l) { l.Play(1); }, "CSELoader::Play 番号1は範囲外です(件数1)"},
        {[](CSELoader& l) { l.PlayIfStopped(-1); }, "CSELoader::PlayIfStopped 番号-1は範囲外です(件数1)"},
        {[](CSELoader& l) { l.PlayLoopIfStopped(9); },
         "CSELoader::PlayLoopIfStopped 番号9は範囲外です(件数1)"},
        {[](CSELoader& l) { l.PlayRepeat(INT_MAX, 2, 3); },
         "CSELoader::PlayRepeat 番号2147483647は範囲外です(件数1)"},
        {[](CSELoader& l) { l.Stop(1); }, "CSELoader::Stop 番号1は範囲外です(件数1)"},
        {[](CSELoader& l) { EXPECT_EQ(l.GetSound(1), nullptr); },
         "CSELoader::GetSound 番号1は範囲外です(件数1)"},
    };
    for (const auto& c : cases) {
        LogCapture log("se-range");
        c.call(loader);
        EXPECT_EQ(log.Last(), c.line);
        loader.Step();
        EXPECT_EQ(loader.GetRequest(0), 0);
    }
}

// A number outside the list asked for every frame: one line for each loader,
// operation and number, however many frames.
TEST_F(SETest, ANumberAskedForEveryFrameIsLoggedOnce)
{
    Table table({NumberedWave("se-repeat.wav", kRate)});
    CSELoader effects;
    effects.SetTable(table.get());
    CSoundLoader sounds;
    sounds.SetTable(table.get());
    LogCapture log("se-repeat");
    for (int frame = 0; frame < 1000; ++frame) {
        effects.Play(3);
        effects.PlayIfStopped(3);
        EXPECT_EQ(effects.GetSound(-2), nullptr);
        effects.Step();
        EXPECT_EQ(sounds.GetSound(3), nullptr);
    }
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "CSELoader::Play 番号3は範囲外です(件数1)",
                               "CSELoader::PlayIfStopped 番号3は範囲外です(件数1)",
                               "CSELoader::GetSound 番号-2は範囲外です(件数1)",
                               "CSoundLoader::GetSound 番号3は範囲外です(件数1)",
                           }));
}

// A sound list entry whose file is missing: null the first time, then the
// entry counts as loaded and its silent sound is given.
TEST_F(SETest, SoundLoaderGivesNullOnceForAMissingFile)
{
    Table table({NumberedWave("sound-ok.wav", kRate / 10), "sound-missing.wav"});
    CSoundLoader loader;
    loader.SetTable(table.get());
    CSound* good = loader.GetSound(0);
    ASSERT_NE(good, nullptr);
    EXPECT_NE(good->GetBuffer(), nullptr);
    EXPECT_EQ(loader.GetSound(0), good);
    EXPECT_EQ(loader.GetSound(1), nullptr);
    CSound* silent = loader.GetSound(1);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(silent->GetBuffer(), nullptr);
    EXPECT_EQ(silent->Play(), 1);
    LogCapture log("sound-range");
    EXPECT_EQ(loader.GetSound(2), nullptr);
    EXPECT_EQ(log.Last(), "CSoundLoader::GetSound 番号2は範囲外です(件数2)");
}

// The null device: every operation succeeds doing nothing, it keeps its loop
// flag, has no position or length and is silent.
TEST(SoundNullDevice, Answers)
{
    CSoundNullDevice device;
    CSoundBase& s = device;
    const struct
    {
        const char* what;
        int got, expected;
    } cases[] = {
        {"Open", s.Open("x.mid"), 0},
        {"Play", s.Play(), 0},
        {"Replay", s.Replay(), 0},
        {"Pause", s.Pause(), 0},
        {"Stop", s.Stop(), 0},
        {"Close", s.Close(), 0},
        {"GetCurrentPos", s.GetCurrentPos(), -1},
        {"SetCurrentPos", s.SetCurrentPos(10), -1},
        {"GetLength", s.GetLength(), -1},
        {"SetVolume", s.SetVolume(-100), -1},
        {"GetVolume", s.GetVolume(), -10000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_FALSE(s.IsPlay());
    EXPECT_FALSE(s.IsLoopPlay());
    EXPECT_EQ(s.SetLoopPlay(true), 0);
    EXPECT_TRUE(s.IsLoopPlay());
}
