// Recorded plays replayed through the run harness on the demo data: the
// game's own flow from the logo through the demo trial to quit, a play lost
// by the gauge, a start of a new game recorded in the window by tools/record,
// and runs started at the scenes the flow cannot reach. Each
// script (NAME.txt beside this file) has its checkpoints (NAME.checks): the
// scene and a hash of the back plane at every change of scene and every 100
// frames, the frames run, the save file's size and hash and the error log's
// lines. The checkpoints are golden values: a change of what the game shows
// or when breaks them. After a change of behaviour that is meant, rewrite
// them with
//
//   VMO_UPDATE_GOLDEN=1 ./test_game --gtest_filter='FlowReplay.*'
//
// (from build/debug) and look at the diff. The own-flow and losing scripts
// are played again by the flow player (FlowPlayer.h) with
//
//   VMO_RECORD_FLOW=1 ./test_game --gtest_filter='FlowRecord.*'
//
// What each run must show is also checked here on its own terms (the scenes
// in order, the end, pictures against the demo data's files), so golden
// values are never the only check.
#include "FlowPlayer.h"
#include "FrameShows.h"

#include "../app/DemoRunSupport.h"
#include "support/PlanePng.h"
#include "draw/CFastPlane.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using apptest::AppHarness;
using apptest::SRun;

constexpr int kLogo = 0, kOpeningDemo = 1, kEnding = 2, kTitle = 3, kStaff = 4, kAdventure = 5, kDebug = 6,
              kStory = 7, kTelop = 8, kGallery = 9, kPictures = 10, kMusic = 11, kView = 12, kSelect = 14,
              kCredits = 16;

std::string FlowPath(const std::string& file)
{
    return std::string(VMO_SOURCE_DIR) + "/tests/game/flow/" + file;
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A run of the game on the demo data: from the logo, or jumped to a scene
// (with the title as its caller when `called`), after `prepare`.
struct SFlow
{
    const char* name;
    int start; // -1: the logo, as the program starts
    bool called;
    int frames;
    std::function<void(CAppMain&)> prepare;
    std::vector<int> scenes = {}; // the scenes the script leads through, in order
};

const SFlow kOwnFlow{"own-flow", -1, false, 4000, {}};
const SFlow kLoseByGauge{"lose-by-gauge", -1, false, 3000, {}};
const SFlow kRecordedNewGame{
    "recorded-new-game", -1, false, 450, {}, {kLogo, kOpeningDemo, kTitle, kSelect, kAdventure}};
// The adventure scene goes back to the title at once for a part without a
// scenario file, as after the credits and the screen between chapters here.
const SFlow kJumpRuns[] = {
    {"debug-ending-credits", kDebug, true, 1200, {}, {kDebug, kTitle, kEnding, kCredits, kTitle}},
    {"galleries",
     kGallery,
     true,
     600,
     [](CAppMain& app) {
         // Two cells of the picture gallery unlocked (the first of two pictures).
         app.m_abyCG[125] = 1;
         app.m_abyCG[126] = 1;
         app.m_abyCG[132] = 1;
     },
     {kGallery, kPictures, kView, kPictures, kView, kPictures, kGallery, kMusic, kGallery, kTitle}},
    {"telop", kTelop, false, 700, {}, {kTelop, kAdventure}},
    {"staff", kStaff, false, 80, {}, {kStaff, kTitle}},
    {"story", kStory, false, 60, [](CAppMain& app) { app.m_nChapter = 0; }, {kTitle}},
};

SRun RunFlow(const SFlow& flow, const std::string& script, std::function<void(AppHarness&)> watch = {})
{
    AppHarness h("flow-" + std::string(flow.name));
    apptest::UseDemoData(h);
    if (watch) watch(h);
    if (flow.start >= 0) {
        const SFlow f = flow;
        h.afterSetUp = [f](CAppMain& app) {
            if (f.prepare) f.prepare(app);
            CSceneControl* control = app.GetSceneControl();
            if (!control) return;
            if (f.called) control->PushScene(kTitle);
            control->JumpScene(f.start);
        };
    }
    return h.Run(script, flow.frames);
}

// A replayed run with what its checkpoint frames showed. The checkpoints:
// the first frame, every change of scene, every 100th frame, the last, and in
// the adventure scene a few frames after each change of its display (another
// interface, a message window shown or hidden; FrameShows::Before).
struct SReplay
{
    SRun run;
    std::map<int, flowshow::SShown> shown; // by frame
};

// Whether the golden checkpoints are being rewritten: the checkpoint frames
// are then written as PNG files, to be looked at before they are accepted.
bool UpdatingGolden()
{
    return std::getenv("VMO_UPDATE_GOLDEN") != nullptr;
}

std::string FramesFolder(const SFlow& flow)
{
    return ScratchPath("flow-frames/" + std::string(flow.name));
}

std::string FramePngPath(const SFlow& flow, int frame)
{
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%04d.png", frame);
    return FramesFolder(flow) + name;
}

SReplay Replay(const SFlow& flow, std::function<void(CAppMain&, int)> afterFrame = {})
{
    const std::string script = ReadText(FlowPath(std::string(flow.name) + ".txt"));
    EXPECT_FALSE(script.empty()) << flow.name;
    if (UpdatingGolden()) {
        std::filesystem::remove_all(FramesFolder(flow));
        std::filesystem::create_directories(FramesFolder(flow));
    }
    SReplay replay;
    flowshow::FrameShows shows;
    int lastScene = -2;
    bool looked = false;
    const auto look = [&](CAppMain& app, int frame) {
        replay.shown[frame] = shows.After(app);
        if (UpdatingGolden()) {
            EXPECT_TRUE(WritePlanePng(*app.GetScreen()->GetSecondary(), FramePngPath(flow, frame)));
        }
    };
    replay.run = RunFlow(flow, script, [&](AppHarness& h) {
        h.beforeFrame = [&](CAppMain& app, int frame) {
            looked = shows.Before(app, frame % 100 == 0 || frame + 1 == flow.frames);
        };
        h.afterFrame = [&](CAppMain& app, int frame) {
            const int scene = app.GetSceneControl() ? app.GetSceneControl()->GetSceneNo() : -1;
            if (looked || scene != lastScene) look(app, frame);
            lastScene = scene;
            if (afterFrame) afterFrame(app, frame);
        };
        h.afterLastFrame = [&](CAppMain& app, const SRun& run) {
            if (!replay.shown.count(run.framesRun - 1)) look(app, run.framesRun - 1);
        };
    });
    return replay;
}

std::string Hex(std::uint64_t v)
{
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

// The checkpoints of a run, one per line.
std::vector<std::string> Checkpoints(const SReplay& replay)
{
    const SRun& run = replay.run;
    std::vector<std::string> lines;
    for (const auto& [f, shown] : replay.shown) {
        const apptest::SFrame& frame = run.frames.at(f);
        lines.push_back("frame " + std::to_string(f) + " scene " + std::to_string(frame.scene) + " picture " +
                        Hex(frame.picture) + " sound " + Hex(frame.sound) +
                        flowshow::Describe(shown, frame.peak));
    }
    lines.push_back("frames " + std::to_string(run.framesRun) + (run.ended ? " ended" : " stopped"));
    lines.push_back("save " + std::to_string(run.saveFile.size()) + " " +
                    Hex(apptest::Hash(run.saveFile.data(), run.saveFile.size())));
    for (const std::string& line : run.log)
        lines.push_back("log " + line);
    return lines;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// What every checkpoint frame of the adventure scene must show, whatever the
// golden file says: the page's text where the state puts it on the screen and
// none where it does not, sound while music, a voice or a looping effect
// plays, and no black picture over a page with text.
void ExpectPagesShowWhatTheStateSays(const SFlow& flow, const SReplay& replay)
{
    for (const auto& [f, shown] : replay.shown) {
        const int peak = replay.run.frames.at(f).peak;
        SCOPED_TRACE(std::string(flow.name) + " frame " + std::to_string(f) + ":" +
                     flowshow::Describe(shown, peak) + " (" + FramePngPath(flow, f) + ")");
        if (shown.SoundWanted()) {
            EXPECT_GT(peak, 0) << "sound plays, the mix is silent";
        }
        if (!shown.TextChecked()) continue;
        if (shown.page.textWanted) {
            EXPECT_TRUE(shown.TextSeen()) << "the page's text is not on the screen";
        } else {
            EXPECT_TRUE(shown.NoTextSeen()) << "text on the screen where the page shows none";
        }
        EXPECT_LE(shown.glyphsAtOrigin * 10, shown.Glyphs()) << "a bubble's text also at the origin";
        EXPECT_FALSE(shown.black && shown.page.textWanted) << "a black picture under the page's text";
    }
}

// Compares the run's checkpoints with the golden file (or rewrites it).
void ExpectCheckpoints(const SFlow& flow, const SReplay& replay)
{
    ExpectPagesShowWhatTheStateSays(flow, replay);
    const std::string path = FlowPath(std::string(flow.name) + ".checks");
    const std::vector<std::string> got = Checkpoints(replay);
    if (UpdatingGolden()) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << "# checkpoints of " << flow.name << ".txt (see FlowReplayTest.cpp to rewrite them)\n";
        for (const std::string& line : got)
            out << line << '\n';
        return;
    }
    const std::vector<std::string> want = Lines(ReadText(path));
    ASSERT_FALSE(want.empty()) << path;
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        const std::string g = i < got.size() ? got[i] : "(none)";
        const std::string w = i < want.size() ? want[i] : "(none)";
        if (g != w) {
            ADD_FAILURE() << flow.name << ": checkpoint " << i << " differs\n  want: " << w
                          << "\n  got:  " << g;
            return; // the first difference is the one that explains the others
        }
    }
}

// The scenes a run showed, each once per visit.
std::vector<int> Scenes(const SRun& run)
{
    std::vector<int> scenes;
    for (const auto& f : run.frames)
        if (scenes.empty() || scenes.back() != f.scene) scenes.push_back(f.scene);
    return scenes;
}

// The save file's fields at their documented offsets: the version (an int
// at 0) and the first byte of the saved scene's name (at 1,584; empty when no
// game was saved). A file without a saved game is 1,648 bytes.
constexpr std::size_t kDefaultSaveSize = 1648, kSceneNameAt = 1584;

int SaveVersion(const std::vector<unsigned char>& bytes)
{
    return bytes.size() < 4 ? -1 : bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
}

// ---------------------------------------------------------------- the own flow

TEST(FlowReplay, TheOwnFlowPlaysFromTheLogoThroughTheTrialToQuit)
{
    // The title's picture, above its items, 20 frames after each visit began.
    std::vector<int> titleDiffering;
    int titleSince = -1;
    const SReplay replay = Replay(kOwnFlow, [&](CAppMain& app, int frame) {
        const bool onTitle = app.GetSceneControl()->GetSceneNo() == kTitle;
        if (!onTitle) titleSince = -1;
        if (onTitle && titleSince < 0) titleSince = frame;
        if (!onTitle || frame != titleSince + 20) return;
        CFastPlane bg;
        ASSERT_EQ(bg.Load("data/images/title/title_bg.bmp", false), 0);
        CFastPlane* screen = app.GetScreen()->GetSecondary();
        int differing = 0;
        for (int y = 0; y < 300; y += 3)
            for (int x = 0; x < 640; x += 3)
                differing += screen->GetPixelColor(x, y) != bg.GetPixelColor(x, y);
        titleDiffering.push_back(differing);
    });
    const SRun& run = replay.run;
    ASSERT_TRUE(run.setUp);
    ExpectCheckpoints(kOwnFlow, replay);
    EXPECT_EQ(Scenes(run), (std::vector<int>{kLogo, kOpeningDemo, kTitle, kSelect, kAdventure, kTitle}));
    EXPECT_EQ(titleDiffering, (std::vector<int>{0, 0})) << "the title's picture, before and after the trial";
    EXPECT_TRUE(run.ended) << "quit on the title ends the game";
    // Saved in the lobby: the game's snapshot follows the options.
    EXPECT_EQ(SaveVersion(run.saveFile), 2);
    EXPECT_GT(run.saveFile.size(), kDefaultSaveSize);
    ASSERT_GT(run.saveFile.size(), kSceneNameAt);
    EXPECT_NE(run.saveFile[kSceneNameAt], 0) << "the saved scene has a name";
    const auto& log = run.log;
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST(FlowReplay, LosingByTheGaugeEndsTheTrial)
{
    const SReplay replay = Replay(kLoseByGauge);
    const SRun& run = replay.run;
    ASSERT_TRUE(run.setUp);
    ExpectCheckpoints(kLoseByGauge, replay);
    const std::vector<int> scenes = Scenes(run);
    ASSERT_GE(scenes.size(), 5u);
    EXPECT_EQ(std::vector<int>(scenes.begin(), scenes.begin() + 5),
              (std::vector<int>{kLogo, kOpeningDemo, kTitle, kSelect, kAdventure}));
    EXPECT_EQ(scenes.back(), kTitle) << "the game over goes back to the title";
    EXPECT_TRUE(run.ended) << "quit on the title ends the game";
    // Only the options were written: no game was saved.
    EXPECT_EQ(SaveVersion(run.saveFile), 2);
    EXPECT_EQ(run.saveFile.size(), kDefaultSaveSize);
    const auto& log = run.log;
    EXPECT_TRUE(log.empty()) << log.front();
}

// A play recorded in the window by tools/record replays on the same frames.
TEST(FlowReplay, APlayRecordedInTheWindowReplaysToTheTrial)
{
    const SReplay replay = Replay(kRecordedNewGame);
    const SRun& run = replay.run;
    ASSERT_TRUE(run.setUp);
    ExpectCheckpoints(kRecordedNewGame, replay);
    EXPECT_EQ(Scenes(run), kRecordedNewGame.scenes);
    const auto& log = run.log;
    EXPECT_TRUE(log.empty()) << log.front();
}

// ---------------------------------------------------------------- jump-started runs

TEST(FlowReplay, JumpStartedRunsShowTheirCheckpoints)
{
    for (const SFlow& flow : kJumpRuns) {
        SCOPED_TRACE(flow.name);
        const SReplay replay = Replay(flow);
        const SRun& run = replay.run;
        ASSERT_TRUE(run.setUp);
        ExpectCheckpoints(flow, replay);
        EXPECT_EQ(Scenes(run), flow.scenes);
        const auto& log = run.log;
        EXPECT_TRUE(log.empty()) << log.front();
    }
}

// The telop's key wait holds the script: without input the telop never ends.
TEST(FlowReplay, WithoutInputTheTelopWaitsAtItsKeyWait)
{
    const SFlow& telop = kJumpRuns[2];
    ASSERT_EQ(telop.start, kTelop);
    const SRun run = RunFlow(telop, "");
    EXPECT_EQ(Scenes(run), std::vector<int>{kTelop});
}

// ---------------------------------------------------------------- playing the scripts again

// Plays the own flow or the losing one with the flow player and writes the
// script (only with VMO_RECORD_FLOW set).
void Record(const SFlow& flow, bool lose, const std::vector<std::string>& steps)
{
    if (!std::getenv("VMO_RECORD_FLOW")) GTEST_SKIP() << "set VMO_RECORD_FLOW=1 to play the script again";
    AppHarness h("flow-record-" + std::string(flow.name));
    apptest::UseDemoData(h);
    flowplay::FlowPlayer player(h, lose);
    h.afterFrame = [&player](CAppMain& app, int frame) { player(app, frame); };
    const SRun run = h.Run("", flow.frames);
    ASSERT_TRUE(run.setUp);
    const std::set<std::string>& done = player.Done();
    for (const std::string& step : steps)
        EXPECT_TRUE(done.count(step)) << step;
    std::ofstream out(FlowPath(std::string(flow.name) + ".txt"), std::ios::binary | std::ios::trunc);
    out << "# " << (lose ? "Lost by the gauge" : "The game's own flow")
        << ": played by the flow player (FlowPlayer.h), input only\n";
    for (const std::string& line : h.played)
        out << line << '\n';
}

TEST(FlowRecord, TheOwnFlow)
{
    Record(kOwnFlow, false,
           {"press", "wrong", "right", "kurae-wrong", "kurae", "save", "talk", "load", "talk-clock",
            "present", "inspect", "office", "move", "select"});
}

TEST(FlowRecord, LosingByTheGauge)
{
    Record(kLoseByGauge, true, {});
}

} // namespace
