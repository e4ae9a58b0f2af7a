// Save files that cannot be used, cannot be read or cannot be written: the
// game goes on with the defaults and never loses the player's file.
#include "game/save/CSaveData.h"
#include "game/save/CSaveFile.h"
#include "file/CSerialize.h"
#include "game/save/SaveImage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// CSaveFile::Parse takes the file as a byte vector.
std::vector<unsigned char> ToVector(const std::string& s)
{
    return std::vector<unsigned char>(s.begin(), s.end());
}

// A version-2 file with a string and some of every list, so that cuts fall
// inside strings and list elements too.
SaveImage BusyImage()
{
    SaveImage image;
    // The non-ASCII strings give multi-byte elements, so some cuts fall inside a single character.
    image.sceneName = "控室";
    image.kurae = {4, 5};
    image.selectItems = {"右", "左"};
    image.destination = {"HALL"};
    image.speaking = {"話"};
    image.showNo = {3};
    image.showLabel = {"X"};
    image.heardTopics = {77};
    return image;
}

// Drops the last element of the chosen array, so its count is one below the fixed size; CG, for
// example, ends up with 199.
SaveImage ShortArray(std::vector<int> SaveImage::*array)
{
    SaveImage image;
    (image.*array).pop_back();
    return image;
}

// Writes the chapter and part as given, so positions outside the scenario table can be put into a
// file.
SaveImage AtPosition(int chapter, int part)
{
    SaveImage image;
    image.story = chapter;
    image.scenario = part;
    return image;
}

// True when data holds what a first start has.
void ExpectDefaults(CSaveData& data)
{
    // A few fields are compared one by one for readable failures. The serialized buffers are then
    // compared, so every serialized field must equal the first-start value.
    CSaveData fresh;
    fresh.Reset();
    EXPECT_EQ(data.BGMVolume, fresh.BGMVolume);
    EXPECT_EQ(data.CG.size(), 200u);
    EXPECT_EQ(data.thrustItem, -1);
    CSerialize a, b;
    a.Serialize(data);
    b.Serialize(fresh);
    EXPECT_EQ(a.GetBuffer(), b.GetBuffer());
}

} // namespace

using SaveFileFaults = SaveFolderTest;

TEST_F(SaveFileFaults, EveryCutOfAValidFileIsRejected)
{
    // The whole file must parse first, so each refusal below comes from the cut alone.
    const std::string whole = BusyImage().Bytes();
    CSaveData data;
    std::string reason;
    ASSERT_TRUE(CSaveFile::Parse(ToVector(whole), data, &reason)) << reason;
    // Every prefix from 0 bytes up to one byte short is tried. Each must be refused, give a reason
    // and leave the target object untouched.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        CSaveData cut;
        cut.maskNo = 99; // unchanged by a refused file
        reason.clear();
        EXPECT_FALSE(CSaveFile::Parse(ToVector(whole.substr(0, n)), cut, &reason)) << n;
        EXPECT_FALSE(reason.empty()) << n;
        EXPECT_EQ(cut.maskNo, 99) << n;
    }
}

TEST_F(SaveFileFaults, BadFilesGiveTheDefaultsKeepABadCopyAndLogWhy)
{
    const std::string valid = SaveImage().Bytes();
    struct SCase
    {
        const char* name;
        std::string bytes;
    };
    // In the first-start layout, 38, 254, 1318, 1602 and 1626 are the offsets of the CG, CONTEXT,
    // DATA, select-item and heard-topic counts. The file is 1,648 bytes, so 1647 cuts inside its
    // last field, and 1630 is where DisplayMode begins. At 1584 the scene name starts, so "abc"
    // there has no terminating 0.
    const SCase cases[] = {
        {"empty", std::string()},
        {"cut in the version", valid.substr(0, 3)},
        {"cut before DisplayMode", valid.substr(0, 1630)},
        {"cut in the last field", valid.substr(0, 1647)},
        {"CG count 0x7FFFFFFF", PatchInt(valid, 38, 0x7FFFFFFF)},
        {"CONTEXT count 0x7FFFFFFF", PatchInt(valid, 254, 0x7FFFFFFF)},
        {"DATA count 0x7FFFFFFF", PatchInt(valid, 1318, 0x7FFFFFFF)},
        {"select item count 0x7FFFFFFF", PatchInt(valid, 1602, 0x7FFFFFFF)},
        {"negative heard-topic count", PatchInt(valid, 1626, -1)},
        {"CG of 199", ShortArray(&SaveImage::cg).Bytes()},
        {"CONTEXT of 255", ShortArray(&SaveImage::context).Bytes()},
        {"FLAG of 31", ShortArray(&SaveImage::flag).Bytes()},
        {"DATA of 255", ShortArray(&SaveImage::data).Bytes()},
        {"version 99", PatchInt(valid, 0, 99)},
        {"version 3", PatchInt(valid, 0, 3)},
        {"version -1", PatchInt(valid, 0, -1)},
        {"scene name without its 0", valid.substr(0, 1584) + "abc"},
        {"chapter 6", AtPosition(6, 0).Bytes()},
        {"chapter -1", AtPosition(-1, 0).Bytes()},
        {"part 7", AtPosition(0, 7).Bytes()},
        {"part -2", AtPosition(5, -2).Bytes()},
        {"a valid file grown past 1 MiB", valid + std::string(CSaveFile::kMaxFileSize, '\0')},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy from the previous case is removed, so the check below sees only this case's
        // copy.
        std::filesystem::remove(tree.Path(u8"savedata.dat.bad"));
        tree.Put(u8"savedata.dat", c.bytes);
        // The log collects lines across cases, so only the growth from this Load is checked.
        const std::size_t linesBefore = log.Lines().size();

        CSaveData data;
        data.BGMVolume = 3; // overwritten by the defaults
        CSaveFile file;
        // A rejected file gives the defaults, a byte-for-byte copy in savedata.dat.bad and exactly
        // one log line naming that copy.
        EXPECT_EQ(file.Load(data), CSaveFile::eLoad_Rejected);
        ExpectDefaults(data);
        EXPECT_EQ(tree.Get(u8"savedata.dat.bad"), c.bytes);
        const std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_NE(lines.back().find("savedata.dat.bad"), std::string::npos) << lines.back();

        // The defaults may now be written; the bad copy stays.
        EXPECT_TRUE(file.IsWritable());
        ASSERT_EQ(file.Save(data), 0);
        // The saved defaults equal the first-start file that SaveImage writes.
        EXPECT_EQ(tree.Get(u8"savedata.dat"), valid);
        EXPECT_EQ(tree.Get(u8"savedata.dat.bad"), c.bytes);
    }
}

// Over-long lists keep their first elements up to each fixed size: 3 kurae items, 5 select items,
// destinations and speaking entries, and 10 shown numbers and labels. The file still counts as
// read, and no bad copy is made.
TEST_F(SaveFileFaults, ListsLongerThanTheirArraysAreCutAndLogged)
{
    SaveImage image;
    image.kurae = {1, 2, 3, 4};
    image.selectItems = {"1", "2", "3", "4", "5", "6"};
    image.destination = {"a", "b", "c", "d", "e", "f", "g"};
    image.speaking = {"a", "b", "c", "d", "e", "f"};
    image.showNo = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    image.showLabel = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    image.heardTopics = std::vector<int>(40, 1); // no fixed array: kept whole
    tree.Put(u8"savedata.dat", image.Bytes());

    CSaveData data;
    CSaveFile file;
    ASSERT_EQ(file.Load(data), CSaveFile::eLoad_Read);
    EXPECT_EQ(data.kuraeItems, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(data.selectItems, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(data.destination, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(data.speaking, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(data.showNo, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(data.showLabel.size(), 10u);
    EXPECT_EQ(data.showLabel.back(), "9");
    EXPECT_EQ(data.heardTopics.size(), 40u);
    EXPECT_EQ(log.Lines().size(), 6u); // one line per cut list
    EXPECT_FALSE(tree.Exists(u8"savedata.dat.bad"));
}

// A folder at the save path reads as unreadable. The object then refuses every write: Save returns
// 2 and logs, and the folder and its contents stay.
TEST_F(SaveFileFaults, AFileThatCannotBeReadIsNeverWrittenOver)
{
    // Something that is there but cannot be read as a file.
    std::filesystem::create_directories(tree.Path(u8"savedata.dat/keep"));
    CSaveData data;
    CSaveFile file;
    EXPECT_EQ(file.Load(data), CSaveFile::eLoad_Unreadable);
    ExpectDefaults(data);
    EXPECT_NE(log.Last().find("savedata.dat"), std::string::npos);
    EXPECT_FALSE(file.IsWritable());

    const std::size_t linesBefore = log.Lines().size();
    EXPECT_EQ(file.Save(data), 2);
    EXPECT_EQ(log.Lines().size(), linesBefore + 1);
    EXPECT_TRUE(tree.Exists(u8"savedata.dat/keep"));
    EXPECT_FALSE(tree.Exists(u8"savedata.dat.bad"));
}

// The folder at savedata.dat.bad stops the copy from being kept. The rejected file is then left as
// it is, and Save returns 2.
TEST_F(SaveFileFaults, ABadFileWhoseCopyCannotBeKeptIsNotWrittenOver)
{
    const std::string bad = PatchInt(SaveImage().Bytes(), 0, 99);
    tree.Put(u8"savedata.dat", bad);
    std::filesystem::create_directories(tree.Path(u8"savedata.dat.bad/taken"));
    CSaveData data;
    CSaveFile file;
    EXPECT_EQ(file.Load(data), CSaveFile::eLoad_Rejected);
    ExpectDefaults(data);
    EXPECT_FALSE(file.IsWritable());
    EXPECT_EQ(file.Save(data), 2);
    EXPECT_EQ(tree.Get(u8"savedata.dat"), bad);
}

TEST_F(SaveFileFaults, AFailedWriteIsReportedAndLoggedAndKeepsTheOldFile)
{
    SaveImage image;
    image.line = 500;
    tree.Put(u8"savedata.dat", image.Bytes());
    CSaveData data;
    CSaveFile file;
    ASSERT_EQ(file.Load(data), CSaveFile::eLoad_Read);
    data.Line = 900;
    // The new file cannot be made beside the old one.
    std::filesystem::create_directories(tree.Path(u8"savedata.dat.tmp/taken"));
    // Save returns 1 when the new file cannot be written, and the old file keeps its bytes.
    EXPECT_EQ(file.Save(data), 1);
    EXPECT_NE(log.Last().find("savedata.dat"), std::string::npos);
    EXPECT_EQ(tree.Get(u8"savedata.dat"), image.Bytes());
    // Once the obstacle is gone the same object writes again.
    std::filesystem::remove_all(tree.Path(u8"savedata.dat.tmp"));
    EXPECT_EQ(file.Save(data), 0);
    // Offset 250 is Line in the layout, so the second save holds 900.
    EXPECT_EQ(IntAt(tree.Get(u8"savedata.dat"), 250), 900);
}

// Valid chapters run from 0 to 5 and parts from 0 to 6. Anything outside that, including the
// largest int, is refused.
TEST(SaveDataPosition, OnlyChaptersAndPartsOfTheScenarioTableAreValid)
{
    struct SCase
    {
        int chapter, part;
        bool valid;
    };
    const SCase cases[] = {{0, 0, true},   {5, 6, true},   {6, 0, false},         {0, 7, false},
                           {-1, 0, false}, {0, -1, false}, {0x7FFFFFFF, 0, false}};
    for (const SCase& c : cases)
        EXPECT_EQ(CSaveData::IsValidPosition(c.chapter, c.part), c.valid) << c.chapter << "," << c.part;
}
