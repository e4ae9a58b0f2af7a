// The court-record tables: the define names cut from their lines, the
// records of the detail file with their kinds and define indexes, skipped
// lines, the longest line read, and missing files.
#include "TrialTestSupport.h"

using namespace trialtest;

namespace {

class Tables : public TrialTest
{
  protected:
    CCourtRecordTable Read(const std::vector<std::string>& defines, const std::vector<std::string>& details)
    {
        WriteLines("defines.txt", defines);
        WriteLines("details.txt", details);
        return CCourtRecordTable("defines.txt", "details.txt");
    }
    static std::vector<std::string> Names(const CCourtRecordTable& table)
    {
        std::vector<std::string> names;
        for (const auto& d : table.GetDefines())
            names.push_back(*d);
        return names;
    }
};

} // namespace

TEST_F(Tables, DefineNamesAreCutAtTheLastDotAfterTheLastSlashBeforeIt)
{
    struct Case
    {
        std::string line;
        std::string name;
    };
    // The name is the text before the line's last ".", from just after the
    // last "/" before that dot (or from the line's start).
    const Case cases[] = {
        {"\"data/images/data/knife.bmp\" 0", "knife"},
        {"data/images/x.bmp // v1.2", " v1"},
        {"photo.kzb", "photo"},
        {"a.b.c", "a.b"},
        {"dir/sub.d/name", "sub"},
    };
    for (const Case& c : cases) {
        const CCourtRecordTable table = Read({c.line}, {});
        EXPECT_EQ(Names(table), std::vector<std::string>{c.name}) << c.line;
    }
}

TEST_F(Tables, SkippedDefineLinesDoNotShiftTheIndexes)
{
    const CCourtRecordTable table =
        Read({"// comment.bmp", "data/a.bmp", "no dot here", "/abs/b.bmp", "x/y.bmp", "", "data/b.bmp"},
             {"knife item b"});
    EXPECT_EQ(Names(table), (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(table.GetCount(), 1);
    EXPECT_EQ(table.Get(0)->defineIndex, 1);
}

TEST_F(Tables, DetailLinesGiveKindsDefineIndexesAndNothingHeld)
{
    const CCourtRecordTable table = Read({"data/knife.bmp", "data/bob.bmp", "data/knife.bmp"},
                                         {"knife item knife", "Bob man bob", "Ann Man bob", "Map ITEM none",
                                          "", "// skipped", "x/ skipped too", "photo item"});
    struct Row
    {
        std::string name;
        int kind;
        int define;
    };
    // Two defines of one name: the later one. "Man" and "ITEM" set neither
    // kind; an empty line is a record without name or picture.
    const Row rows[] = {{"knife", 0, 2}, {"Bob", 1, 1}, {"Ann", -1, 1},
                        {"Map", -1, -1}, {"", -1, -1},  {"photo", 0, -1}};
    ASSERT_EQ(table.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const smart_ptr<SCourtRecordData> r = table.Get(i);
        EXPECT_EQ(r->name, rows[i].name) << i;
        EXPECT_EQ(r->kind, rows[i].kind) << i;
        EXPECT_EQ(r->defineIndex, rows[i].define) << i;
        EXPECT_FALSE(r->held) << i;
    }
    EXPECT_TRUE(table.Get(-1).isNull());
    EXPECT_TRUE(table.Get(6).isNull());
}

TEST_F(Tables, LinesOfUpTo511BytesAreReadALongerOneEndsTheList)
{
    // Lines are read into 512 bytes with their terminating zero: 511 bytes
    // fit, a longer line ends the file's list there.
    for (std::size_t length : {510u, 511u, 512u}) {
        std::string longDetail = "long item a";
        longDetail.resize(length, ' ');
        std::string longDefine = "data/long.bmp";
        longDefine.resize(length, ' ');
        const CCourtRecordTable table =
            Read({"data/a.bmp", longDefine, "data/after.bmp"}, {"first item a", longDetail, "after item a"});
        const bool read = length <= 511;
        EXPECT_EQ(table.GetCount(), read ? 3 : 1) << length;
        EXPECT_EQ(table.GetDefines().size(), read ? 3u : 1u) << length;
    }
}

TEST_F(Tables, MissingFilesLeaveTheListsEmpty)
{
    const CCourtRecordTable table("none1.txt", "none2.txt");
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_TRUE(table.GetDefines().empty());
    EXPECT_TRUE(LogMessages().empty());
}
