// The save file's layout: the file of a first start field by field, old
// versions, and a snapshot that survives a save and a load.
#include "game/save/CSaveData.h"
#include "game/save/CSaveFile.h"
#include "game/save/SaveImage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SField
{
    const char* name;
    std::size_t offset;
    int width; // 1 byte or 4 (int)
    int value;
};

// The first start's file: offsets of the documented field list (fields 1 to
// 24 at fixed offsets, then the 46 bytes of fields 25 to 37 and the 18 of
// fields 38 to 43 with empty strings and lists).
const SField kDefaultFile[] = {
    {"Version", 0, 4, 2},
    {"TimeMode", 4, 4, 2},
    {"FpsMode", 8, 4, 2},
    {"PadType", 12, 4, 0},
    {"UseBGM", 16, 4, 0},
    {"UseVoice", 20, 1, 1},
    {"UseSE", 21, 1, 1},
    {"BGMVolume", 22, 4, 9},
    {"VoiceVolume", 26, 4, 10},
    {"SEVolume", 30, 4, 10},
    {"CDDADrive", 34, 4, 0},
    {"CG count", 38, 4, 200},
    {"Story", 242, 4, 0},
    {"Scenario", 246, 4, 0},
    {"Line", 250, 4, 0},
    {"CONTEXT count", 254, 4, 256},
    {"FLAG count", 1282, 4, 32},
    {"DATA count", 1318, 4, 256},
    {"court record shown", 1578, 1, 0},
    {"shake shown", 1579, 1, 0},
    {"thrust shown", 1580, 1, 0},
    {"sentiment shown", 1581, 1, 0},
    {"select shown", 1582, 1, 0},
    {"quest shown", 1583, 1, 0},
    {"sceneName's 0", 1584, 1, 0},
    {"maskNo", 1585, 4, 0},
    {"expected item", 1589, 4, -1},
    {"kurae count", 1593, 4, 0},
    {"gauge", 1597, 4, 5},
    {"standCharaHidden", 1601, 1, 0},
    {"select item count", 1602, 4, 0},
    {"destination count", 1606, 4, 0},
    {"speaking count", 1610, 4, 0},
    {"showNo count", 1614, 4, 0},
    {"showLabel count", 1618, 4, 0},
    {"highest story", 1622, 4, 1},
    {"heardTopics count", 1626, 4, 0},
    {"DisplayMode", 1630, 4, 0},
    {"inspectArmed", 1634, 1, 0},
    {"selectMode", 1635, 4, 0},
    {"record state", 1639, 4, 0},
    {"record window visible", 1643, 1, 0},
    {"record window cursor mode", 1644, 4, 0},
};

// The zero-filled arrays: element offsets and sizes.
struct SArray
{
    const char* name;
    std::size_t first;
    std::size_t bytes;
};
const SArray kZeroArrays[] = {
    {"CG", 42, 200},
    {"CONTEXT", 258, 1024},
    {"FLAG", 1286, 32},
    {"DATA", 1322, 256},
};

} // namespace

using SaveFileFormat = SaveFolderTest;

TEST_F(SaveFileFormat, TheFirstStartWritesTheDefaultsInTheDocumentedLayout)
{
    CSaveData data;
    CSaveFile file;
    ASSERT_EQ(file.Load(data), CSaveFile::eLoad_Missing);
    EXPECT_TRUE(log.Lines().empty()); // a missing file is no fault
    ASSERT_EQ(file.Save(data), 0);

    const std::string bytes = tree.Get(u8"savedata.dat");
    ASSERT_EQ(bytes.size(), 1648u);
    for (const SField& f : kDefaultFile) {
        const int got = f.width == 4 ? IntAt(bytes, f.offset) : static_cast<signed char>(bytes.at(f.offset));
        EXPECT_EQ(got, f.value) << f.name << " at " << f.offset;
    }
    for (const SArray& a : kZeroArrays)
        EXPECT_EQ(bytes.substr(a.first, a.bytes), std::string(a.bytes, '\0')) << a.name;
    // And the independent writer agrees on every byte.
    EXPECT_EQ(bytes, SaveImage().Bytes());
}

TEST_F(SaveFileFormat, OlderVersionsLoadWithLaterFieldsAtDefaultsAndAreRewrittenAsVersion2)
{
    struct SCase
    {
        int version;
        std::size_t size;
    };
    for (const SCase c : {SCase{0, 1630}, SCase{1, 1634}}) {
        SCOPED_TRACE(c.version);
        SaveImage old;
        old.version = c.version;
        old.timeMode = 1;
        old.useBGM = 2;
        old.useVoice = 0;
        old.bgmVolume = 3;
        old.cddaDrive = 4;
        old.cg[199] = 1;
        old.story = 1;
        old.scenario = 2;
        old.line = 345;
        old.context[0] = -9;
        old.flag[31] = 1;
        old.data[7] = 1;
        old.shown[2] = 1;
        old.maskNo = 6;
        old.thrustItem = 12;
        old.gauge = 2;
        old.highestStory = 3;
        old.displayMode = 16; // written only by version 1
        // Version-2 fields a version-2 file would hold; the old file lacks them.
        old.inspectArmed = 1;
        old.selectMode = 2;
        old.recordState = 5;
        old.windowVisible = 1;
        old.cursorMode = 3;
        const std::string oldBytes = old.Bytes();
        ASSERT_EQ(oldBytes.size(), c.size);
        tree.Put(u8"savedata.dat", oldBytes);

        CSaveData data;
        CSaveFile file;
        ASSERT_EQ(file.Load(data), CSaveFile::eLoad_Read);
        EXPECT_EQ(data.TimeMode, 1);
        EXPECT_EQ(data.UseVoice, 0);
        EXPECT_EQ(data.CG[199], 1);
        EXPECT_EQ(data.Line, 345);
        EXPECT_EQ(data.CONTEXT[0], -9);
        EXPECT_EQ(data.thrustShown, 1);
        EXPECT_EQ(data.thrustItem, 12);
        EXPECT_EQ(data.highestStory, 3);
        EXPECT_EQ(data.DisplayMode, c.version >= 1 ? 16 : 0);
        EXPECT_EQ(data.inspectArmed, 0);
        EXPECT_EQ(data.selectMode, 0);
        EXPECT_EQ(data.recordState, 0);
        EXPECT_EQ(data.recordWindowVisible, 0);
        EXPECT_EQ(data.recordWindowCursorMode, 0);

        ASSERT_EQ(file.Save(data), 0);
        SaveImage rewritten = old;
        rewritten.version = 2;
        if (c.version < 1) rewritten.displayMode = 0;
        rewritten.inspectArmed = rewritten.selectMode = rewritten.recordState = 0;
        rewritten.windowVisible = rewritten.cursorMode = 0;
        const std::string bytes = tree.Get(u8"savedata.dat");
        EXPECT_EQ(bytes.size(), 1648u);
        EXPECT_EQ(bytes, rewritten.Bytes());
    }
}

TEST_F(SaveFileFormat, ASnapshotSurvivesASaveAndALoad)
{
    CSaveData data;
    data.Reset();
    data.UseBGM = 1; // kept as the file holds it, though the game writes only 0 and 2
    data.UseSE = 0;
    data.SEVolume = 0;
    data.CG[3] = 1;
    data.Story = 5;
    data.Scenario = 6;
    data.Line = 0x12345;
    data.CONTEXT[255] = 0x7FFFFFFF;
    data.FLAG[0] = 1;
    data.DATA[255] = 1;
    data.courtRecordShown = data.questShown = 1;
    data.sceneName = "法廷・控え室";
    data.maskNo = 4;
    data.thrustItem = 17;
    data.kuraeItems = {1, 2, 3};
    data.sentimentGauge = 0;
    data.standCharaHidden = 1;
    data.selectItems = {"はい", "", "いいえ"};
    data.destination = {"LOBBY", "COURT"};
    data.speaking = {"事件", "凶器", "証人", "動機", "アリバイ"};
    data.showNo = {0, 9, 255};
    data.showLabel = {"A", "証拠", "C"};
    data.highestStory = 4;
    data.heardTopics = {-1, 0x5A5A5A5A};
    data.DisplayMode = 16;
    data.inspectArmed = 1;
    data.selectMode = 2;
    data.recordState = 7;
    data.recordWindowVisible = 1;
    data.recordWindowCursorMode = 2;

    CSaveFile file;
    ASSERT_EQ(file.Save(data), 0);
    const std::string written = tree.Get(u8"savedata.dat");

    // The independent writer with the same values gives the same bytes.
    SaveImage expected;
    expected.useBGM = 1;
    expected.useSE = 0;
    expected.seVolume = 0;
    expected.cg[3] = 1;
    expected.story = 5;
    expected.scenario = 6;
    expected.line = 0x12345;
    expected.context[255] = 0x7FFFFFFF;
    expected.flag[0] = 1;
    expected.data[255] = 1;
    expected.shown[0] = expected.shown[5] = 1;
    expected.sceneName = "法廷・控え室";
    expected.maskNo = 4;
    expected.thrustItem = 17;
    expected.kurae = {1, 2, 3};
    expected.gauge = 0;
    expected.standHidden = 1;
    expected.selectItems = {"はい", "", "いいえ"};
    expected.destination = {"LOBBY", "COURT"};
    expected.speaking = {"事件", "凶器", "証人", "動機", "アリバイ"};
    expected.showNo = {0, 9, 255};
    expected.showLabel = {"A", "証拠", "C"};
    expected.highestStory = 4;
    expected.heardTopics = {-1, 0x5A5A5A5A};
    expected.displayMode = 16;
    expected.inspectArmed = 1;
    expected.selectMode = 2;
    expected.recordState = 7;
    expected.windowVisible = 1;
    expected.cursorMode = 2;
    EXPECT_EQ(written, expected.Bytes());

    CSaveData back;
    ASSERT_EQ(file.Load(back), CSaveFile::eLoad_Read);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(back.sceneName, "法廷・控え室");
    EXPECT_EQ(back.speaking, data.speaking);
    EXPECT_EQ(back.selectItems, data.selectItems);
    EXPECT_EQ(back.heardTopics, data.heardTopics);
    EXPECT_EQ(back.recordWindowCursorMode, 2);
    // Every field came back: writing the loaded object gives the same file.
    ASSERT_EQ(file.Save(back), 0);
    EXPECT_EQ(tree.Get(u8"savedata.dat"), written);
}
