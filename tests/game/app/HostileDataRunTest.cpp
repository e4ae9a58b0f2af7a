// The whole game on a copy of the demo data in which one file has been
// replaced by a cut-off copy of itself or by random bytes: the run must go on
// to its last frame without a crash, a hang or a sanitizer report, log the
// fault naming the file, and keep the save file of an earlier good run whole.
//
// One row per kind of file the game opens. Each row's file is one the run
// actually uses within its frames (a run without the file must differ from a
// good run in those frames, or the rows' check fails). Rows marked Silent
// are faults the loaders do not log yet. The program's first scene still
// plays the demo scenario; when the game's own scenes (logo, title,
// adventure, scene scripts, the movie) take over the flow, add their files
// here as rows with the frames that reach them.
#include "AppHarness.h"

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

std::string Script(const std::string& name)
{
    std::ifstream in(std::string(VMO_SOURCE_DIR) + "/tests/game/app/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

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
    fs::create_directories(to);
    for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path relative = fs::relative(it->path(), from);
        if (it->is_directory()) {
            fs::create_directories(to / relative);
        } else if (relative.generic_string() == replaced) {
            if (!bytes.empty()) WriteBytes(to / relative, bytes);
        } else {
            fs::create_symlink(fs::absolute(it->path()), to / relative);
        }
    }
}

// How the log names a row's fault today.
enum class Logged {
    Once,    // one line names the file
    Several, // the file is named on more than one line (opened again, or a chain of callers)
    Silent   // the fault is not logged yet: the row checks only that the run goes on and the save is kept
};

// Whether the game stops at the fault: the demo player ends the demo, and
// with it the program, when a sprite file it needs cannot be used.
enum class Ends { No, Yes };

// One kind of file: which file stands for it, how it is spoiled, how many
// frames of the click script reach the point where it is opened, how the log
// names the fault and by which name (the file's own unless given).
struct SRow
{
    const char* kind;
    const char* file; // relative to the data folder (the run folder)
    Mutation how;
    int frames;
    Logged logged;
    Ends ends = Ends::No;
    const char* named = nullptr;
};

std::ostream& operator<<(std::ostream& os, const SRow& row)
{
    return os << row.kind << " " << row.file << (row.how == Mutation::Truncated ? " cut" : " random");
}

constexpr Mutation kCut = Mutation::Truncated;
constexpr Mutation kRandom = Mutation::Random;

const SRow kRows[] = {
    {"definition list", "data/interface/bg_define.txt", kCut, 40, Logged::Silent},
    {"definition list", "data/interface/bg_define.txt", kRandom, 40, Logged::Silent},
    {"sprite file", "data/interface/sprite/gaiji.txt", kCut, 400, Logged::Once, Ends::Yes},
    {"sprite file", "data/interface/sprite/gaiji.txt", kRandom, 400, Logged::Silent, Ends::Yes},
    {"layout", "data/interface/layout/layout_define_window.txt", kCut, 40, Logged::Once},
    {"layout", "data/interface/layout/layout_define_window.txt", kRandom, 40, Logged::Once},
    {"scenario", "data/scenario/demo.html", kCut, 40, Logged::Silent},
    {"scenario", "data/scenario/demo.html", kRandom, 40, Logged::Once},
    {"bmp picture", "data/images/bg/bg_corridor.bmp", kCut, 40, Logged::Once},
    {"bmp picture", "data/images/bg/bg_corridor.bmp", kRandom, 40, Logged::Silent},
    {"kzb picture", "data/images/chara/sc_prosecutor.kzb", kCut, 320, Logged::Once},
    {"kzb picture", "data/images/chara/sc_prosecutor.kzb", kRandom, 320, Logged::Once},
    {"wav sound", "sound/bgm/bgm_court.wav", kCut, 270, Logged::Silent},
    {"wav sound", "sound/bgm/bgm_court.wav", kRandom, 270, Logged::Several},
    {"mp3 sound", "sound/bgm/bgm_tension.mp3", kCut, 500, Logged::Silent},
    {"mp3 sound", "sound/bgm/bgm_tension.mp3", kRandom, 500, Logged::Several},
    {"midi sound", "sound/bgm/bgm_theme.mid", kCut, 40, Logged::Silent},
    {"midi sound", "sound/bgm/bgm_theme.mid", kRandom, 40, Logged::Silent},
    // The archive's reader logs the entry the game asked for, not the archive.
    {"archive", "sound/se.dat", kCut, 40, Logged::Several, Ends::No, "se/se_steps.wav"},
    {"archive", "sound/se.dat", kRandom, 40, Logged::Several, Ends::No, "se/se_steps.wav"},
    {"archive", "data/images/face.dat", kCut, 120, Logged::Silent},
    {"archive", "data/images/face.dat", kRandom, 120, Logged::Silent},
};

class HostileData : public ::testing::TestWithParam<SRow>
{
};

// The save file a good run leaves behind.
std::vector<unsigned char> GoodSaveFile()
{
    static const std::vector<unsigned char> bytes = [] {
        AppHarness h("hostile-good");
        h.UseDataOf(BuildPath("demo-out"));
        const SRun run = h.Run(Script("demo-clicks.txt"), 40);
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

    const SRun run = h.Run(Script("demo-clicks.txt"), row.frames);
    EXPECT_TRUE(run.setUp);
    if (row.ends == Ends::No) {
        EXPECT_EQ(run.framesRun, row.frames);
        EXPECT_FALSE(run.ended);
    } else {
        EXPECT_TRUE(run.ended);
    }

    const std::string name = row.named ? row.named : fs::path(row.file).filename().string();
    const int mentions = Mentions(run.log, name);
    if (row.logged == Logged::Once) EXPECT_EQ(mentions, 1) << Joined(run.log);
    if (row.logged == Logged::Several) EXPECT_GT(mentions, 1) << Joined(run.log);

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
        const SRun good = whole.Run(Script("demo-clicks.txt"), row.frames);

        const fs::path mirror = ScratchPath("hostile-data");
        MirrorWith(demo, mirror, row.file, {});
        AppHarness h("hostile-missing");
        h.UseDataOf(mirror);
        const SRun run = h.Run(Script("demo-clicks.txt"), row.frames);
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

        const SRun run = h.Run(Script("demo-clicks.txt"), 40);
        EXPECT_TRUE(run.setUp);
        EXPECT_EQ(run.framesRun, 40);
        EXPECT_EQ(Mentions(run.log, "savedata.dat"), 1) << Joined(run.log);
        EXPECT_EQ(apptest::ReadBytes(h.Dir() / "savedata.dat.bad"), hostile);
        CSaveData data;
        std::string reason;
        EXPECT_TRUE(CSaveFile::Parse(run.saveFile, data, &reason)) << reason;
    }
}

} // namespace
