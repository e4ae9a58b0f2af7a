// The whole game on a copy of the demo data in which one file has been
// replaced by a cut-off copy of itself or by random bytes: the run must go on
// to its last frame without a crash, a hang or a sanitizer report, log the
// fault naming the file, and keep the save file of an earlier good run whole.
//
// Most rows replay the game's own flow (own-flow.txt: logo, opening demo,
// title, new game, scenario select, the demo trial); a few start where the
// flow does not lead within its frames (the ending demo's scene script, the
// opening movie) or empty the trial's gauge to reach the game-over script.
// Each row's file is one the run really uses within its frames (a run
// without the file differs from a good run in those frames, or the rows'
// check fails). Rows marked Silent are faults the loaders do not log yet.
#include "DemoRunSupport.h"

#include "game/object/CGameObject.h"
#include "game/object/GameObjects.h"
#include "game/scene/CSceneAdventure.h"
#include "game/trial/ISentiment.h"

#include "game/save/CSaveData.h"
#include "game/save/CSaveFile.h"
#include "game/app/MenuResources.h"
#include "game/scenario/CMyScenarioDraw.h"
#include "scenario/SScenarioDrawState.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using apptest::AppHarness;
using apptest::SRun;

enum class Mutation { Truncated, Random };

// The first half of the file, or as many random bytes (fixed seed) as the
// file holds.
std::vector<unsigned char> Mutate(const std::vector<unsigned char>& bytes, Mutation how)
{
    if (how == Mutation::Truncated) return {bytes.begin(), bytes.begin() + bytes.size() / 2};
    std::mt19937 random(20261215);
    std::vector<unsigned char> out(bytes.size());
    for (auto& b : out)
        b = static_cast<unsigned char>(random() >> 24);
    return out;
}

void WriteBytes(const fs::path& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A copy of the data folder made of links to its files, but for one file
// written out with the given bytes (left out when there are none).
void MirrorWith(const fs::path& from, const fs::path& to, const std::string& replaced,
                const std::vector<unsigned char>& bytes)
{
    fs::remove_all(to);
    apptest::MirrorFolder(from, to, {replaced});
    if (!bytes.empty()) WriteBytes(to / replaced, bytes);
}

// How the log names a row's fault today.
enum class Logged {
    Once,    // one line names the file
    Several, // the file is named by a chain of callers, each line once
    Silent   // the fault is not logged yet: the row checks only that the run goes on and the save is kept
};

// Where a row's run starts and what it does.
enum class Start {
    Flow,     // the game's own flow from the logo (own-flow.txt)
    GameOver, // the own flow with the trial's gauge emptied once the trial runs
    Ending,   // the ending demo (scene 2), which plays its scene script
    Movie     // the opening movie (scene 17)
};

// The frame of the own flow in which the trial's gauge is emptied (the
// adventure scene starts in frame 130).
constexpr int kEmptyGaugeFrame = 150;

// One kind of file: which file stands for it, how it is spoiled, where the
// run starts, how many frames reach the point where the file is opened, how
// the log names the fault and by which name (the file's own unless given).
struct SRow
{
    const char* kind;
    const char* file; // relative to the data folder (the run folder)
    Mutation how;
    Start start;
    int frames;
    Logged logged;
    const char* named = nullptr;
};

std::ostream& operator<<(std::ostream& os, const SRow& row)
{
    return os << row.kind << " " << row.file << (row.how == Mutation::Truncated ? " cut" : " random");
}

constexpr Mutation kCut = Mutation::Truncated;
constexpr Mutation kRandom = Mutation::Random;
constexpr Start kFlow = Start::Flow;

const SRow kRows[] = {
    {"definition list", "data/interface/bgm_define.txt", kCut, kFlow, 100, Logged::Silent},
    {"definition list", "data/interface/bgm_define.txt", kRandom, kFlow, 100, Logged::Once},
    {"sprite file", "data/interface/sprite/title_menu.txt", kCut, kFlow, 100, Logged::Silent},
    {"sprite file", "data/interface/sprite/title_menu.txt", kRandom, kFlow, 100, Logged::Once},
    {"layout", "data/interface/layout/layout_define_full.txt", kCut, kFlow, 200, Logged::Silent},
    {"layout", "data/interface/layout/layout_define_full.txt", kRandom, kFlow, 200, Logged::Once},
    {"trial", "data/scenario/dorvenka_trial.html", kCut, kFlow, 200, Logged::Silent},
    {"trial", "data/scenario/dorvenka_trial.html", kRandom, kFlow, 200, Logged::Silent},
    {"game-over script", "data/scenario/gameover1.html", kCut, Start::GameOver, 200, Logged::Silent},
    {"game-over script", "data/scenario/gameover1.html", kRandom, Start::GameOver, 200, Logged::Silent},
    {"scene script", "data/scenario/bluesky.ssf", kCut, Start::Ending, 60, Logged::Silent},
    {"scene script", "data/scenario/bluesky.ssf", kRandom, Start::Ending, 60, Logged::Once},
    {"bmp picture", "data/images/title/title_bg.bmp", kCut, kFlow, 100, Logged::Once},
    {"bmp picture", "data/images/title/title_bg.bmp", kRandom, kFlow, 100, Logged::Once},
    {"kzb picture", "data/images/opdemo/opdemo_txt.kzb", kCut, kFlow, 50, Logged::Once},
    {"kzb picture", "data/images/opdemo/opdemo_txt.kzb", kRandom, kFlow, 50, Logged::Once},
    {"wav sound", "sound/bgm/bgm_court.wav", kCut, kFlow, 100, Logged::Once},
    // No reader opens it: the media decoder's line, then the reader factory's.
    {"wav sound", "sound/bgm/bgm_court.wav", kRandom, kFlow, 100, Logged::Several},
    {"midi sound", "sound/bgm/bgm_theme.mid", kCut, kFlow, 200, Logged::Once},
    {"midi sound", "sound/bgm/bgm_theme.mid", kRandom, kFlow, 200, Logged::Once},
    {"archive", "sound/se.dat", kCut, kFlow, 100, Logged::Once},
    {"archive", "sound/se.dat", kRandom, kFlow, 100, Logged::Once},
    {"archive", "data/images/button.dat", kCut, kFlow, 200, Logged::Silent},
    {"archive", "data/images/button.dat", kRandom, kFlow, 200, Logged::Once},
    // Cut in half, it still holds the faces the run shows.
    {"archive", "data/images/face.dat", kCut, kFlow, 600, Logged::Silent},
    {"archive", "data/images/face.dat", kRandom, kFlow, 600, Logged::Once},
    {"movie", "movie/dorvmovie_high.mpg", kCut, Start::Movie, 40, Logged::Silent},
    // The movie player's line, then the opening movie scene's own.
    {"movie", "movie/dorvmovie_high.mpg", kRandom, Start::Movie, 40, Logged::Several},
};

class HostileData : public ::testing::TestWithParam<SRow>
{
};

// Runs the game on the harness's data as the row's start says.
SRun RunFrom(AppHarness& h, Start start, int frames)
{
    h.afterSetUp = nullptr;
    h.afterFrame = nullptr;
    switch (start) {
    case Start::Flow:
        break;
    case Start::GameOver:
        h.afterFrame = [](CAppMain& app, int frame) {
            if (frame != kEmptyGaugeFrame || !app.GetSceneControl()) return;
            auto* scene = dynamic_cast<CSceneAdventure*>(app.GetSceneControl()->GetScene());
            ASSERT_NE(scene, nullptr) << "the trial does not run in frame " << frame;
            auto* gauge = dynamic_cast<ISentiment*>(GameObjectFindLive(scene->GetSentimentObj()));
            ASSERT_NE(gauge, nullptr);
            gauge->Set(0);
        };
        break;
    case Start::Ending:
        apptest::StartAt(h, 2);
        return h.Run("", frames);
    case Start::Movie:
        apptest::StartAt(h, 17);
        return h.Run("", frames);
    }
    return h.Run(apptest::AppScript("own-flow.txt"), frames);
}

// The save file a good run leaves behind.
std::vector<unsigned char> GoodSaveFile()
{
    static const std::vector<unsigned char> bytes = [] {
        AppHarness h("hostile-good");
        h.UseDataOf(BuildPath("demo-out"));
        const SRun run = RunFrom(h, Start::Flow, 140);
        EXPECT_TRUE(run.setUp);
        EXPECT_FALSE(run.saveFile.empty());
        return run.saveFile;
    }();
    return bytes;
}

int Mentions(const std::vector<std::string>& log, const std::string& name)
{
    int count = 0;
    for (const std::string& line : log)
        count += line.find(name) != std::string::npos;
    return count;
}

std::string Joined(const std::vector<std::string>& log)
{
    std::string all;
    for (const std::string& line : log)
        all += line + "\n";
    return all;
}

TEST_P(HostileData, RunGoesOnLogsTheFileOnceAndKeepsTheSaveFile)
{
    const SRow& row = GetParam();
    const fs::path demo = BuildPath("demo-out");
    ASSERT_TRUE(fs::is_regular_file(demo / row.file)) << row.file;
    const std::vector<unsigned char> good = GoodSaveFile();
    ASSERT_FALSE(good.empty());

    const fs::path mirror = ScratchPath("hostile-data");
    MirrorWith(demo, mirror, row.file, Mutate(apptest::ReadBytes(demo / row.file), row.how));
    AppHarness h("hostile");
    h.UseDataOf(mirror);
    WriteBytes(h.Dir() / "savedata.dat", good);

    const SRun run = RunFrom(h, row.start, row.frames);
    EXPECT_TRUE(run.setUp);
    EXPECT_EQ(run.framesRun, row.frames);
    EXPECT_FALSE(run.ended);

    const std::string name = row.named ? row.named : fs::path(row.file).filename().string();
    const int mentions = Mentions(run.log, name);
    if (row.logged == Logged::Once) {
        EXPECT_EQ(mentions, 1) << Joined(run.log);
    }
    if (row.logged == Logged::Several) {
        EXPECT_GT(mentions, 1) << Joined(run.log);
    }

    EXPECT_EQ(run.saveFile, good);
    EXPECT_FALSE(fs::exists(h.Dir() / "savedata.dat.bad"));
}

INSTANTIATE_TEST_SUITE_P(EachKindOfFile, HostileData, ::testing::ValuesIn(kRows));

// Each row's file is used within the row's frames: with the file gone, the
// frames' pictures or sounds differ from those of a run on the whole data.
// (This holds for the rows whose fault is not logged yet, too.) Run once for
// each file.
TEST(HostileDataRows, EachFileIsUsedWithinItsFrames)
{
    const fs::path demo = BuildPath("demo-out");
    std::vector<std::string> done;
    for (const SRow& row : kRows) {
        if (std::find(done.begin(), done.end(), row.file) != done.end()) continue;
        done.push_back(row.file);
        SCOPED_TRACE(row.file);
        AppHarness whole("hostile-whole");
        whole.UseDataOf(demo);
        const SRun good = RunFrom(whole, row.start, row.frames);

        const fs::path mirror = ScratchPath("hostile-data");
        MirrorWith(demo, mirror, row.file, {});
        AppHarness h("hostile-missing");
        h.UseDataOf(mirror);
        const SRun run = RunFrom(h, row.start, row.frames);
        EXPECT_TRUE(run.setUp);
        EXPECT_EQ(good.framesRun, row.frames);
        EXPECT_NE(run.frames, good.frames);
    }
}

// A spoiled save file is kept aside as it was, the fault is logged once, and
// the run goes on with the defaults, which it writes as a readable file.
TEST(HostileSaveFile, IsKeptAsideLoggedAndReplacedByAReadableFile)
{
    const std::vector<unsigned char> good = GoodSaveFile();
    ASSERT_FALSE(good.empty());
    for (const Mutation how : {Mutation::Truncated, Mutation::Random}) {
        SCOPED_TRACE(how == Mutation::Truncated ? "cut" : "random");
        const std::vector<unsigned char> hostile = Mutate(good, how);
        AppHarness h("hostile-save");
        h.UseDataOf(BuildPath("demo-out"));
        WriteBytes(h.Dir() / "savedata.dat", hostile);

        const SRun run = RunFrom(h, Start::Flow, 140);
        EXPECT_TRUE(run.setUp);
        EXPECT_EQ(run.framesRun, 140);
        EXPECT_EQ(Mentions(run.log, "savedata.dat"), 1) << Joined(run.log);
        EXPECT_EQ(apptest::ReadBytes(h.Dir() / "savedata.dat.bad"), hostile);
        CSaveData data;
        std::string reason;
        EXPECT_TRUE(CSaveFile::Parse(run.saveFile, data, &reason)) << reason;
    }
}

// A saved game whose state words are spoiled: the file itself is whole, so it
// loads, but the words of its context (the engine's, the display's and the
// trial's, behind the marks that tell them) are random or extreme. The words
// come from a save made in the trial's lobby by the own flow. The game
// loaded from the title must go on through page turns and clicks without a
// crash, a hang or a sanitizer report, and leave the trial for the title
// when asked.
constexpr int kContextAt = 258; // the first word of CONTEXT in the file (CSaveData.h)

std::vector<unsigned char> LobbySaveFile()
{
    static const std::vector<unsigned char> bytes = [] {
        // The flow saves in the lobby at frame 1314 and loads at 1398.
        AppHarness h("hostile-state-good");
        h.UseDataOf(BuildPath("demo-out"));
        const SRun run = h.Run(apptest::AppScript("../flow/own-flow.txt"), 1380);
        EXPECT_TRUE(run.setUp);
        return run.saveFile;
    }();
    return bytes;
}

int Word(const std::vector<unsigned char>& file, std::size_t at)
{
    return static_cast<int>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 |
                            static_cast<unsigned>(file[at + 3]) << 24);
}

// Every word random or the same extreme; or only the engine's counter steps
// the smallest int (SmallestSteps).
enum class Words { Random, Min, Max, MinusOne, SmallestSteps };

struct SStateRow
{
    const char* name;
    Words words;
    // The display words' interface number (the word after their mark) kept:
    // with another, they are refused whole and the words behind it unread.
    bool keepInterface;
    unsigned seed = 0;
};

std::ostream& operator<<(std::ostream& os, const SStateRow& row)
{
    return os << row.name;
}

// The engine's words with every fade step (the standing characters', the
// background's) and every effect layer's counter step the smallest int,
// each standing character a picture of the list halfway through its fade
// and each effect layer on; the other words as saved. The loaded game steps
// those counters from its first frame (the lobby's page sets the
// background's fade and the middle character's afresh, not the others).
std::vector<unsigned char> SpoilSteps(std::vector<unsigned char> file)
{
    int context[SScenarioDrawState::kContextWords];
    for (int w = 0; w < SScenarioDrawState::kContextWords; ++w)
        context[w] = Word(file, kContextAt + 4 * static_cast<std::size_t>(w));
    SScenarioDrawState state{};
    state.FromContext(context);
    constexpr int kSmallest = std::numeric_limits<int>::min();
    for (SScenarioDrawState::SStandChara& chara : state.aStandChara) {
        chara.nImage = 0;
        chara.fade = {128, 0, 256, kSmallest, 0};
    }
    state.bgFade = {128, 0, 256, kSmallest, 0};
    for (SScenarioDrawState::SEffectLayer& layer : state.aEffect) {
        layer.nEnable = 1;
        layer.nStep = kSmallest;
    }
    state.ToContext(context);
    for (int w = 0; w < SScenarioDrawState::kWords; ++w)
        for (int b = 0; b < 4; ++b)
            file[kContextAt + 4 * static_cast<std::size_t>(w) + b] =
                static_cast<unsigned char>(static_cast<unsigned>(context[w]) >> (8 * b));
    return file;
}

// Every context word but the two marks (and the interface number, when the
// row keeps it) replaced, so that each part is read.
std::vector<unsigned char> SpoilState(std::vector<unsigned char> file, const SStateRow& row)
{
    if (row.words == Words::SmallestSteps) return SpoilSteps(std::move(file));
    std::mt19937 random(row.seed);
    bool afterDisplayMark = false;
    for (int w = 0; w < SScenarioDrawState::kContextWords; ++w) {
        const std::size_t at = kContextAt + 4 * static_cast<std::size_t>(w);
        const int old = Word(file, at);
        const bool interface = afterDisplayMark;
        afterDisplayMark = old == CMyScenarioDraw::kDisplayMark;
        if (old == CMyScenarioDraw::kDisplayMark || old == CMyScenarioDraw::kTrialMark) continue;
        if (interface && row.keepInterface) continue;
        int value = 0;
        switch (row.words) {
        case Words::Random:
            value = static_cast<int>(random());
            break;
        case Words::Min:
            value = std::numeric_limits<int>::min();
            break;
        case Words::Max:
            value = std::numeric_limits<int>::max();
            break;
        case Words::MinusOne:
            value = -1;
            break;
        case Words::SmallestSteps: // SpoilSteps
            break;
        }
        for (int b = 0; b < 4; ++b)
            file[at + b] = static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * b));
    }
    return file;
}

class HostileSavedState : public ::testing::TestWithParam<SStateRow>
{
};

TEST_P(HostileSavedState, LoadsAndPlaysOnWithoutACrashAndLeavesForTheTitle)
{
    const std::vector<unsigned char> good = LobbySaveFile();
    ASSERT_GT(good.size(), kContextAt + 4u * SScenarioDrawState::kContextWords);
    int marks = 0;
    for (int w = 0; w < SScenarioDrawState::kContextWords; ++w) {
        const int word = Word(good, kContextAt + 4 * static_cast<std::size_t>(w));
        marks += word == CMyScenarioDraw::kDisplayMark || word == CMyScenarioDraw::kTrialMark;
    }
    ASSERT_EQ(marks, 2) << "the lobby save holds the display and trial words";

    AppHarness h("hostile-state");
    h.UseDataOf(BuildPath("demo-out"));
    WriteBytes(h.Dir() / "savedata.dat", SpoilState(good, GetParam()));
    // The logo and the opening demo skipped with Enter; on the title,
    // ファイル → ロード answered Yes; then a click on the middle of the
    // picture every 20 frames; at last タイトルに戻る answered Yes.
    constexpr int kLoadFrame = 120, kBackFrame = 700, kFrames = 800;
    std::string script;
    for (int f = 11; f < 60; f += 3)
        script += std::to_string(f) + " key 28 down\n" + std::to_string(f + 1) + " key 28 up\n";
    script += std::to_string(kLoadFrame) + " answer yes\n" + std::to_string(kLoadFrame) + " command " +
              std::to_string(menu::kLoad) + "\n";
    script += "130 mouse 320 240\n";
    for (int f = 200; f < kBackFrame - 20; f += 20)
        script += std::to_string(f) + " left down\n" + std::to_string(f + 1) + " left up\n";
    script += std::to_string(kBackFrame) + " answer yes\n" + std::to_string(kBackFrame) + " command " +
              std::to_string(menu::kBackToTitle) + "\n";

    const SRun run = h.Run(script, kFrames);
    EXPECT_TRUE(run.setUp);
    ASSERT_EQ(run.framesRun, kFrames) << Joined(run.log);
    EXPECT_FALSE(run.ended);
    constexpr int kAdventure = 5, kTitle = 3;
    const int trial = apptest::FirstFrameOf(run, kAdventure);
    EXPECT_GT(trial, kLoadFrame) << "the saved game was not loaded";
    EXPECT_EQ(run.frames.back().scene, kTitle) << "the trial did not leave for the title";
    // Each part of the words is read, and what is out of range is logged:
    // the trial's words in every row that spoils them; the display's and the
    // engine's take -1 (none), and the engine's any picture number from 0.
    const Words words = GetParam().words;
    if (words == Words::SmallestSteps) return;
    std::vector<std::string> logging = {"SetTrialConditions", "SetTrialMarks"};
    if (words != Words::MinusOne) logging.push_back("SetDisplayState");
    if (words == Words::Random || words == Words::Min) logging.push_back("SetState");
    for (const std::string& reader : logging)
        EXPECT_GT(Mentions(run.log, "::" + reader + " "), 0) << reader << "\n" << Joined(run.log);
}

const SStateRow kStateRows[] = {
    {"random-1", Words::Random, true, 1},
    {"random-2", Words::Random, true, 2},
    {"random-3", Words::Random, false, 3},
    {"smallest", Words::Min, true},
    {"largest", Words::Max, true},
    {"minus-one", Words::MinusOne, true},
    {"smallest-steps", Words::SmallestSteps, true},
};

INSTANTIATE_TEST_SUITE_P(EachKindOfWords, HostileSavedState, ::testing::ValuesIn(kStateRows),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
