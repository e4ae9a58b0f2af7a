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

// The first start's file, field by field: 1,584 bytes from Version to the six
// shown-state bytes at fixed offsets, then 46 bytes from sceneName to
// heardTopics and 18 from DisplayMode to the record window's cursor mode
// (empty strings and lists).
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

TEST_F(SaveFileFormat, TheFirstStartWritesTheDefaultsFieldByField)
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

TEST_F(SaveFileFormat, ASnapshotSurvivesALoadAndASave)
{
    // A snapshot with every field away from its default.
    SaveImage image;
    image.useBGM = 1; // kept as the file holds it, though the game writes only 0 and 2
    image.useSE = 0;
    image.seVolume = 0;
    image.cg[3] = 1;
    image.story = 5;
    image.scenario = 6;
    image.line = 0x12345;
    image.context[255] = 0x7FFFFFFF;
    image.flag[0] = 1;
    image.data[255] = 1;
    image.shown[0] = image.shown[5] = 1;
    image.sceneName = "法廷・控え室";
    image.maskNo = 4;
    image.thrustItem = 17;
    image.kurae = {1, 2, 3};
    image.gauge = 0;
    image.standHidden = 1;
    image.selectItems = {"はい", "", "いいえ"};
    image.destination = {"LOBBY", "COURT"};
    image.speaking = {"事件", "凶器", "証人", "動機", "アリバイ"};
    image.showNo = {0, 9, 255};
    image.showLabel = {"A", "証拠", "C"};
    image.highestStory = 4;
    image.heardTopics = {-1, 0x5A5A5A5A};
    image.displayMode = 16;
    image.inspectArmed = 1;
    image.selectMode = 2;
    image.recordState = 7;
    image.windowVisible = 1;
    image.cursorMode = 2;
    tree.Put(u8"savedata.dat", image.Bytes());

    CSaveData data;
    CSaveFile file;
    ASSERT_EQ(file.Load(data), CSaveFile::eLoad_Read);
    EXPECT_TRUE(log.Lines().empty());
    // Each value landed in its field.
    EXPECT_EQ(data.UseBGM, 1);
    EXPECT_EQ(data.UseSE, 0);
    EXPECT_EQ(data.SEVolume, 0);
    EXPECT_EQ(data.CG[3], 1);
    EXPECT_EQ(data.Story, 5);
    EXPECT_EQ(data.Scenario, 6);
    EXPECT_EQ(data.Line, 0x12345);
    EXPECT_EQ(data.CONTEXT[255], 0x7FFFFFFF);
    EXPECT_EQ(data.FLAG[0], 1);
    EXPECT_EQ(data.DATA[255], 1);
    EXPECT_EQ(data.courtRecordShown, 1);
    EXPECT_EQ(data.shakeShown, 0);
    EXPECT_EQ(data.questShown, 1);
    EXPECT_EQ(data.sceneName, "法廷・控え室");
    EXPECT_EQ(data.maskNo, 4);
    EXPECT_EQ(data.thrustItem, 17);
    EXPECT_EQ(data.kuraeItems, image.kurae);
    EXPECT_EQ(data.sentimentGauge, 0);
    EXPECT_EQ(data.standCharaHidden, 1);
    EXPECT_EQ(data.selectItems, image.selectItems);
    EXPECT_EQ(data.destination, image.destination);
    EXPECT_EQ(data.speaking, image.speaking);
    EXPECT_EQ(data.showNo, image.showNo);
    EXPECT_EQ(data.showLabel, image.showLabel);
    EXPECT_EQ(data.highestStory, 4);
    EXPECT_EQ(data.heardTopics, image.heardTopics);
    EXPECT_EQ(data.DisplayMode, 16);
    EXPECT_EQ(data.inspectArmed, 1);
    EXPECT_EQ(data.selectMode, 2);
    EXPECT_EQ(data.recordState, 7);
    EXPECT_EQ(data.recordWindowVisible, 1);
    EXPECT_EQ(data.recordWindowCursorMode, 2);

    // Written back, the file is the same to the byte.
    ASSERT_EQ(file.Save(data), 0);
    EXPECT_EQ(tree.Get(u8"savedata.dat"), image.Bytes());

    // A change the game makes goes through a save and a load as well.
    data.speaking.pop_back();
    data.sceneName.clear();
    data.recordState = -3;
    ASSERT_EQ(file.Save(data), 0);
    CSaveData back;
    ASSERT_EQ(file.Load(back), CSaveFile::eLoad_Read);
    EXPECT_EQ(back.speaking.size(), 4u);
    EXPECT_EQ(back.sceneName, "");
    EXPECT_EQ(back.recordState, -3);
    EXPECT_EQ(back.showLabel, image.showLabel);
}
