/*
 * Round trips of CSerialize through real files in a scratch tree made current for each test: a
 * record, the random generator and the error log are written, read back and compared with the
 * bytes on disk. The save tests also check that the temporary file beside the target is gone
 * afterwards and that a failed save keeps the previous file.
 */
#include "log/CErrorLog.h"
#include "file/CFile.h"
#include "file/CSerialize.h"
#include "file/FilePath.h"
#include "file/TempTree.h"
#include "file/CRand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Save and load run the same chained calls, so the field order here is the file's layout.
struct Record : public CArchive
{
    int number = 0;
    std::string text;
    std::vector<short> shorts;
    void Serialize(CSerialize& s) override
    {
        s.SerializeInt(number).SerializeString(text).SerializeShortVector(shorts);
    }
};

class SerializeFile : public ::testing::Test
{
  protected:
    // Named after the running test, so each test gets its own tree.
    SerializeFile() : tree(::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
    void SetUp() override
    {
        // Relative names resolve against the current directory, so every file a test writes lands
        // in the tree; TearDown restores the old directory.
        m_saved = GetCurrentDir();
        SetCurrentDir(tree.Kit());
    }
    void TearDown() override { SetCurrentDir(m_saved); }
    TempTree tree;
    std::string m_saved;
};

} // namespace

TEST_F(SerializeFile, SaveAndLoadReproduceEveryField)
{
    Record out;
    out.number = 258;
    out.text = "表示";
    out.shorts = {1, 2, 3};
    CSerialize s;
    s.Serialize(out);
    // 258 is 0x0102, stored low byte first as 02 01 00 00; the vector is a four-byte count of 3
    // followed by two bytes per short, 19 bytes in all.
    ASSERT_EQ(s.Save("savedata.dat"), 0);
    // int 258, "表示" and its zero, three shorts.
    EXPECT_EQ(
        tree.Get(u8"savedata.dat"),
        std::string("\x02\x01\x00\x00\x95\x5C\x8E\xA6\x00\x03\x00\x00\x00\x01\x00\x02\x00\x03\x00", 19));
    EXPECT_FALSE(tree.Exists(u8"savedata.dat.tmp"));

    CSerialize in;
    // The upper-case name still finds the file written as savedata.dat.
    ASSERT_EQ(in.Load("SAVEDATA.DAT"), 0);
    EXPECT_TRUE(in.IsStoring()); // Load changes neither the mode nor the position
    // StartLoad switches the archive to reading from its start, so the same Serialize call now
    // fills back.
    in.StartLoad();
    Record back;
    in.Serialize(back);
    EXPECT_FALSE(in.IsFailed());
    EXPECT_EQ(back.number, 258);
    EXPECT_EQ(back.text, "表示");
    EXPECT_EQ(back.shorts, (std::vector<short>{1, 2, 3}));

    CSerialize missing;
    // A missing file gives 1.
    EXPECT_EQ(missing.Load("none.dat"), 1);
}

TEST_F(SerializeFile, AFailedSaveKeepsThePreviousFile)
{
    tree.Put(u8"savedata.dat", "previous");
    // The new file cannot be written beside the target (a directory holds its
    // name): the save fails and the old file stays whole.
    std::filesystem::create_directories(tree.Path(u8"savedata.dat.tmp"));
    CSerialize s;
    int v = 1;
    s.SerializeInt(v);
    EXPECT_NE(s.Save("savedata.dat"), 0);
    EXPECT_EQ(tree.Get(u8"savedata.dat"), "previous");
    std::filesystem::remove(tree.Path(u8"savedata.dat.tmp"));
    // A target that cannot be replaced leaves no new file behind.
    std::filesystem::create_directories(tree.Path(u8"dir.dat/inside"));
    EXPECT_NE(s.Save("dir.dat"), 0);
    EXPECT_FALSE(tree.Exists(u8"dir.dat.tmp"));
    // Once the temporary name is free again the same archive saves normally, and the file holds
    // the int 1 alone in four bytes.
    EXPECT_EQ(s.Save("savedata.dat"), 0);
    EXPECT_EQ(tree.Get(u8"savedata.dat"), std::string("\x01\x00\x00\x00", 4));
}

TEST_F(SerializeFile, TheRandomGeneratorsStateSurvivesAFile)
{
    CRand a;
    a.SetSeed(4357);
    a.Get();
    CSerialize s;
    // The archive holds the generator's state after one draw, so b's next ten draws match a's.
    s.Serialize(a);
    ASSERT_EQ(s.Save("rand.dat"), 0);
    CSerialize in;
    ASSERT_EQ(in.Load("rand.dat"), 0);
    in.StartLoad();
    CRand b;
    in.Serialize(b);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.Get(), b.Get());
}

TEST_F(SerializeFile, TheErrorLogWritesBesideTheKitsCurrentDirectory)
{
    CErrorLog log;
    // Each line follows " : ", ends with CR LF and is appended in call order to the file in the
    // current directory.
    log.SetFileName("ErrorLog.txt");
    EXPECT_EQ(log.OutString("first"), 0);
    EXPECT_EQ(log.Out("second %d", 2), 0);
    const std::string text = tree.Get(u8"ErrorLog.txt");
    EXPECT_NE(text.find(" : first\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" : second 2\r\n"), std::string::npos) << text;
    EXPECT_LT(text.find("first"), text.find("second"));
}
