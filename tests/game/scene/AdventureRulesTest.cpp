// Where the adventure goes when a part ends, the picture marks and the
// court-record held flags carried through DATA.
#include "fakes/LogCapture.h"
#include "game/scene/AdventureRules.h"
#include "game/scene/ScenarioFileTable.h"
#include "game/trial/CCourtRecordTable.h"
#include "sprite/SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using adventure::NextAfterPart;
using adventure::SPartEnd;

TEST(ScenarioFileTableTest, TheGameNamesOnlyTheFirstPartOfTheFirstChapter)
{
    const ScenarioFileTable& t = ScenarioFileTable::Game();
    // ScenarioFileTable::Game() names only chapter 0, part 0; the loop then checks every other
    // cell of the 6-chapter by 7-part grid and expects nullptr for each.
    EXPECT_STREQ(t.Find(0, 0), "data/scenario/dorvenka_trial.html");
    for (int c = 0; c < 6; ++c)
        for (int p = 0; p < 7; ++p) {
            if (c == 0 && p == 0) continue;
            EXPECT_EQ(t.Find(c, p), nullptr) << c << " " << p;
        }
}

TEST(ScenarioFileTableTest, PositionsOutsideTheTableNameNothing)
{
    // Every entry set: only the bounds can refuse.
    ScenarioFileTable::Entries e{};
    e.fill("x.html");
    const ScenarioFileTable t(e);
    // Each pair lies just past one edge (−1, chapter 6, part 7) or far beyond it. (5,7) is refused
    // by its part alone, even though chapter 5 exists.
    for (auto [c, p] : {std::pair{-1, 0}, {0, -1}, {6, 0}, {0, 7}, {5, 7}, {1000000, 3}, {2, 1 << 30}})
        EXPECT_EQ(t.Find(c, p), nullptr) << c << " " << p;
    // (5,6) is the last cell inside both bounds, so it must still name the file.
    EXPECT_NE(t.Find(5, 6), nullptr);
}

// One row of the part-end table: the (chapter, part) cells that hold a file, the part that ends,
// and whether a game over is under way, followed by the SPartEnd fields the row expects back.
struct PartEndCase
{
    const char* what;
    std::vector<std::pair<int, int>> files;
    int chapter, part;
    bool gameOver;
    // expected
    int scene;
    bool transition, stopBGM;
    int newChapter, newPart, storyNo;
};

TEST(AdventureRulesTest, WhereTheGameGoesWhenAPartEnds)
{
    // Story number 1 going in.
    const PartEndCase cases[] = {
        {"the demo's only part", {{0, 0}}, 0, 0, false, 3, false, false, 0, 0, 1},
        {"game over beats a next part", {{0, 0}, {0, 1}}, 0, 0, true, 3, true, false, 0, 0, 1},
        {"game over with nothing after", {{0, 0}}, 0, 0, true, 3, true, false, 0, 0, 1},
        {"next part below chapter 4", {{2, 3}, {2, 4}}, 2, 3, false, 5, false, false, 2, 4, 1},
        {"next part in chapter 4: ending demo", {{4, 0}, {4, 1}}, 4, 0, false, 2, false, true, 4, 1, 1},
        {"next part in chapter 5: ending demo", {{5, 5}, {5, 6}}, 5, 5, false, 2, false, true, 5, 6, 1},
        {"next chapter below 4: scenario select", {{0, 0}, {1, 0}}, 0, 0, false, 14, true, false, 1, 0, 2},
        {"next chapter 4: the adventure", {{3, 2}, {4, 0}}, 3, 2, false, 5, true, false, 4, 0, 5},
        {"the next part wins over the next chapter",
         {{1, 0}, {1, 1}, {2, 0}},
         1,
         0,
         false,
         5,
         false,
         false,
         1,
         1,
         1},
        // The seventh part is the row's last: the next entry belongs to the next chapter.
        {"part 6 goes on with the next chapter", {{0, 6}, {1, 0}}, 0, 6, false, 14, true, false, 1, 0, 2},
        {"part 6 with no next chapter", {{0, 6}}, 0, 6, false, 3, false, false, 0, 6, 1},
        {"the last chapter has no next chapter", {{5, 6}}, 5, 6, false, 3, false, false, 5, 6, 1},
    };
    for (const PartEndCase& c : cases) {
        ScenarioFileTable::Entries e{};
        for (auto [ch, p] : c.files)
            e[static_cast<std::size_t>(ch * 7 + p)] = "x.html";
        // Each row passes story number 1, so any other expected storyNo comes from NextAfterPart.
        const SPartEnd end = NextAfterPart(ScenarioFileTable(e), c.chapter, c.part, 1, c.gameOver);
        EXPECT_EQ(end.scene, c.scene) << c.what;
        EXPECT_EQ(end.transition, c.transition) << c.what;
        EXPECT_EQ(end.stopBGM, c.stopBGM) << c.what;
        EXPECT_EQ(end.chapter, c.newChapter) << c.what;
        EXPECT_EQ(end.part, c.newPart) << c.what;
        EXPECT_EQ(end.storyNo, c.storyNo) << c.what;
    }
}

TEST(AdventureRulesTest, GameOptionsMarkTheirPicturesAndNumbersOutsideAreRefused)
{
    LogCapture log("marks");
    int options[16] = {};
    options[0] = 7;
    options[3] = 199;
    options[5] = 200;
    options[9] = -4;
    options[15] = 7;
    std::vector<unsigned char> marks(200, 0);
    // Options 7 and 199 fall inside the 200 marks and set their bytes. 200 and −4 fall outside and
    // are refused, which gives the two log lines. The repeated 7 sets the same byte again without
    // logging, and the zeros elsewhere mark nothing.
    adventure::MarkPicturesSeen(options, 16, marks.data(), 200);
    std::vector<unsigned char> expected(200, 0);
    expected[7] = expected[199] = 1;
    EXPECT_EQ(marks, expected);
    EXPECT_EQ(log.Lines().size(), 2u);
}

// The court-record files written into a scratch folder made the current one.
class HeldFlags : public spritetest::SpriteTest
{
  protected:
    // A table of n people.
    CCourtRecordTable TableOf(int n)
    {
        std::vector<std::string> people;
        for (int i = 0; i < n; ++i)
            people.push_back("r" + std::to_string(i) + " man a");
        WriteLines("define.txt", {"data/a.bmp"});
        WriteLines("detail.txt", people);
        return CCourtRecordTable("define.txt", "detail.txt");
    }
};

TEST_F(HeldFlags, TravelThroughData)
{
    CCourtRecordTable table = TableOf(5);
    ASSERT_EQ(table.GetCount(), 5);
    std::vector<unsigned char> data(256, 0);
    data[1] = data[4] = 1;
    data[7] = 1; // no record 7: stays in DATA, touches nothing
    // Byte i of DATA becomes the held flag of record i. Bytes beyond the table, such as byte 7
    // here, are read by no record.
    adventure::HeldFlagsFromData(table, data);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(table.Get(i)->held, i == 1 || i == 4 ? 1 : 0) << i;

    table.Get(1)->held = 0;
    table.Get(2)->held = 1;
    std::vector<unsigned char> back(256, 9);
    // Only bytes 0–4 are rewritten, giving 0,0,1,0,1 from the changed flags. Bytes 5 and on keep
    // the 9 fill, and the vector keeps its 256 bytes.
    adventure::HeldFlagsToData(table, back);
    const std::vector<unsigned char> expected = {0, 0, 1, 0, 1, 9, 9};
    EXPECT_EQ(std::vector<unsigned char>(back.begin(), back.begin() + 7), expected);
    EXPECT_EQ(back.size(), 256u);
}

TEST_F(HeldFlags, RecordsPastTheDataBytesAreRefusedAndLogged)
{
    // With 300 records against 256 bytes, records 256–299 have no byte, so reading leaves them at
    // 0 and writing refuses record 299; the two calls together leave two log lines.
    CCourtRecordTable table = TableOf(300);
    ASSERT_EQ(table.GetCount(), 300);
    LogCapture log("records");
    std::vector<unsigned char> data(256, 1);
    adventure::HeldFlagsFromData(table, data);
    EXPECT_EQ(table.Get(255)->held, 1);
    EXPECT_EQ(table.Get(256)->held, 0);
    table.Get(299)->held = 1;
    adventure::HeldFlagsToData(table, data);
    EXPECT_EQ(data.size(), 256u) << "DATA never grows past its 256 bytes";
    EXPECT_EQ(log.Lines().size(), 2u);
}

} // namespace
