// The dirty-rectangle list: merging the cheapest pair when full, merging
// free pairs and cutting exclusions out on Refresh, in the documented order.
#include "ScreenTestSupport.h"
#include "draw/CDirtyRect.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

std::vector<RECT> Rects(const CDirtyRect& list)
{
    std::vector<RECT> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.GetRect(i));
    return out;
}

} // namespace

TEST(DirtyRect, ASixthRectangleMergesTheCheapestPair)
{
    CDirtyRect list;
    list.SetMax(5);
    for (const RECT& r : {RECT{0, 0, 10, 10}, RECT{100, 0, 110, 10}, RECT{200, 0, 210, 10},
                          RECT{300, 0, 310, 10}, RECT{0, 100, 10, 110}})
        list.AddRect(r.left, r.top, r.right, r.bottom, 5);
    ASSERT_EQ(list.GetCount(), 5);
    list.AddRect(12, 0, 20, 10, 5);
    // (0,0,10,10) and the new one cost 20 extra pixels, every other pair more;
    // the new entry was the last, so nothing moves.
    EXPECT_EQ(
        Rects(list),
        (std::vector<RECT>{
            {0, 0, 20, 10}, {100, 0, 110, 10}, {200, 0, 210, 10}, {300, 0, 310, 10}, {0, 100, 10, 110}}));
}

TEST(DirtyRect, AMergedPairThatIsNotTheNewEntryTakesTheLastEntryIntoItsPlace)
{
    CDirtyRect list;
    list.SetMax(3);
    list.AddRect(0, 0, 10, 10, 3);
    list.AddRect(500, 500, 510, 510, 3);
    list.AddRect(0, 10, 10, 20, 3); // touches the first: union costs nothing
    list.AddRect(900, 0, 910, 10, 3);
    // Pair (0, 2) costs 0: entry 0 becomes the union, the new entry moves to 2.
    EXPECT_EQ(Rects(list), (std::vector<RECT>{{0, 0, 10, 20}, {500, 500, 510, 510}, {900, 0, 910, 10}}));
}

TEST(DirtyRect, TiesGoToTheFirstPair)
{
    CDirtyRect list;
    list.SetMax(2);
    list.AddRect(0, 0, 10, 10, 2);
    list.AddRect(20, 0, 30, 10, 2);
    list.AddRect(40, 0, 50, 10, 2);
    // (0,1) and (1,2) both cost 100; (0,1) comes first.
    EXPECT_EQ(Rects(list), (std::vector<RECT>{{0, 0, 30, 10}, {40, 0, 50, 10}}));
}

TEST(DirtyRect, RefreshMergesPairsThatCostNothing)
{
    CDirtyRect list;
    list.SetMax(5);
    list.AddRect(0, 0, 10, 10, 5);
    list.AddRect(50, 50, 60, 60, 5);
    list.AddRect(10, 0, 20, 10, 5);
    list.AddRect(2, 2, 8, 8, 5);
    list.Refresh();
    EXPECT_EQ(Rects(list), (std::vector<RECT>{{0, 0, 20, 10}, {50, 50, 60, 60}}));
}

struct CutCase
{
    const char* name;
    RECT dirty;
    RECT exclusion;
    std::vector<RECT> pieces;
};

class DirtyRectCut : public ::testing::TestWithParam<CutCase>
{
};

TEST_P(DirtyRectCut, PiecesInOrder)
{
    const CutCase& c = GetParam();
    CDirtyRect list;
    list.SetMax(5);
    list.AddRect(c.dirty.left, c.dirty.top, c.dirty.right, c.dirty.bottom, 5);
    list.AddExclusion(c.exclusion.left, c.exclusion.top, c.exclusion.right, c.exclusion.bottom);
    list.Refresh();
    EXPECT_EQ(Rects(list), c.pieces);
    // The exclusions are used up.
    list.Refresh();
    EXPECT_EQ(Rects(list), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirtyRectCut,
    ::testing::Values(CutCase{"Covered", {10, 10, 20, 20}, {0, 0, 30, 30}, {}},
                      CutCase{"HoleInTheMiddle",
                              {0, 0, 100, 100},
                              {40, 40, 60, 60},
                              {{0, 0, 100, 40}, {0, 40, 40, 60}, {60, 40, 100, 60}, {0, 60, 100, 100}}},
                      CutCase{"ReachingBelowAndNarrower",
                              {0, 0, 100, 100},
                              {40, 40, 60, 200},
                              {{0, 0, 100, 40}, {60, 40, 100, 100}, {0, 40, 40, 100}}},
                      CutCase{"OverTheTopEdge",
                              {0, 0, 100, 100},
                              {40, -10, 60, 50},
                              {{0, 0, 40, 50}, {60, 0, 100, 50}, {0, 50, 100, 100}}},
                      CutCase{"AcrossTheMiddleFromAbove",
                              {0, 10, 100, 100},
                              {40, 0, 60, 200},
                              {{0, 10, 40, 100}, {60, 10, 100, 100}}},
                      CutCase{"Beside", {0, 0, 10, 10}, {10, 0, 20, 10}, {{0, 0, 10, 10}}},
                      CutCase{"Below", {0, 0, 10, 10}, {0, 11, 10, 20}, {{0, 0, 10, 10}}},
                      CutCase{"Above", {0, 10, 10, 20}, {0, 0, 10, 10}, {{0, 10, 10, 20}}}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(DirtyRect, TwoExclusionsLeaveNeitherArea)
{
    // Two boxes over a whole screen: the pieces cover everything but them.
    CDirtyRect list;
    list.SetMax(5);
    list.AddRect(0, 0, 64, 48, 5);
    list.AddExclusion(8, 8, 24, 24);
    list.AddExclusion(40, 20, 56, 40);
    list.Refresh();
    std::vector<int> cover(64 * 48, 0);
    for (const RECT& r : Rects(list))
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                ++cover[y * 64 + x];
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool boxed =
                (x >= 8 && x < 24 && y >= 8 && y < 24) || (x >= 40 && x < 56 && y >= 20 && y < 40);
            ASSERT_EQ(cover[y * 64 + x], boxed ? 0 : 1) << x << "," << y;
        }
    }
    // More pieces than the list held: the capacity grew and nothing merged.
    EXPECT_GT(list.GetCount(), 5);
    EXPECT_EQ(list.GetMax(), list.GetCount());
}

TEST(DirtyRect, SmallerLimitsNeverPassTheArrays)
{
    // A list asked to hold fewer than it already has merges instead of
    // storing beyond its arrays.
    CDirtyRect list;
    list.SetMax(5);
    for (int i = 0; i < 5; ++i)
        list.AddRect(i * 100, 0, i * 100 + 10, 10, 5);
    for (int i = 0; i < 20; ++i)
        list.AddRect(i * 7, 300, i * 7 + 5, 305, 2);
    EXPECT_EQ(list.GetCount(), 5);
    // SetMax starts over with an empty list.
    list.SetMax(1);
    EXPECT_EQ(list.GetCount(), 0);
    list.AddRect(0, 0, 1, 1, 1);
    list.AddRect(5, 5, 6, 6, 1);
    EXPECT_EQ(Rects(list), (std::vector<RECT>{{0, 0, 6, 6}}));
}
