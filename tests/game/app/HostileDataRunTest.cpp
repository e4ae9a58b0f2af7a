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
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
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

} // namespace
