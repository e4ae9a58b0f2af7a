// The quad walk: which destination pixels a polygon covers and which source
// texel each of them takes. The expected rows are the worked examples of the
// walk's rules and the output of an independent model of those rules
// (quad_walk_model.py in this folder, run with python3).
#include "effect/quad/QuadWalk.h"
#include "effect/quad/RotateZoom.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kDstW = 64;
constexpr int kDstH = 48;
constexpr int kSrcW = 16;
constexpr int kSrcH = 12;

// Two planes of 4-byte pixels in plain memory and a step that records, for
// every visited destination pixel, the source texel it was handed.
struct Planes
{
    std::vector<BYTE> dstBytes = std::vector<BYTE>(kDstW * kDstH * 4);
    std::vector<BYTE> srcBytes = std::vector<BYTE>(kSrcW * kSrcH * 4);
    SSurfaceInfo dst{true, dstBytes.data(), kDstW * 4, RECT{0, 0, kDstW, kDstH}};
    SSurfaceInfo src{true, srcBytes.data(), kSrcW * 4, RECT{0, 0, kSrcW, kSrcH}};
};

using Pixel = std::pair<int, int>;

struct Visit
{
    Pixel dst;
    Pixel src;
};

struct Recorder
{
    const Planes* planes;
    std::vector<Visit>* visits;
    void operator()(BYTE* d, const BYTE* s) const
    {
        const std::ptrdiff_t dOff = d - planes->dstBytes.data();
        const std::ptrdiff_t sOff = s - planes->srcBytes.data();
        // Every sample lies inside the source plane, every write inside the
        // destination plane.
        ASSERT_GE(sOff, 0);
        ASSERT_LT(sOff, static_cast<std::ptrdiff_t>(planes->srcBytes.size()));
        ASSERT_GE(dOff, 0);
        ASSERT_LT(dOff, static_cast<std::ptrdiff_t>(planes->dstBytes.size()));
        visits->push_back(Visit{{static_cast<int>(dOff / 4 % kDstW), static_cast<int>(dOff / 4 / kDstW)},
                                {static_cast<int>(sOff / 4 % kSrcW), static_cast<int>(sOff / 4 / kSrcW)}});
    }
};

std::vector<Visit> Walk(const std::vector<POINT>& src, const std::vector<POINT>& dst,
                        const RECT* clip = nullptr, bool extraStep = false)
{
    Planes planes;
    std::vector<Visit> visits;
    const SQuadArgs args{src.data(), dst.data(), clip, extraStep, static_cast<int>(dst.size())};
    QuadWalk<4, 4>(planes.dst, planes.src, args, Recorder{&planes, &visits});
    return visits;
}

// One row as the model prints it: the row, its first column and the texels
// (column digit, row digit) of its pixels from left to right.
struct Row
{
    int y;
    int first;
    const char* texels;
};

std::string Rows(const std::vector<Visit>& visits)
{
    std::ostringstream out;
    int y = INT_MIN;
    int x = 0;
    for (const Visit& v : visits) {
        if (v.dst.second != y) {
            if (y != INT_MIN) out << "\n";
            y = v.dst.second;
            out << y << " @" << v.dst.first << ":";
        } else {
            EXPECT_EQ(v.dst.first, x + 1) << "pixels of a row run left to right without gaps";
        }
        x = v.dst.first;
        out << " " << v.src.first << v.src.second;
    }
    return out.str();
}

std::string Rows(const std::vector<Row>& rows)
{
    std::ostringstream out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        out << (i ? "\n" : "") << rows[i].y << " @" << rows[i].first << ": " << rows[i].texels;
    return out.str();
}

std::map<Pixel, Pixel> AsMap(const std::vector<Visit>& visits)
{
    std::map<Pixel, Pixel> m;
    for (const Visit& v : visits)
        EXPECT_TRUE(m.emplace(v.dst, v.src).second) << "pixel visited twice";
    return m;
}

const std::vector<POINT> kSource10x6 = {{0, 0}, {9, 0}, {9, 5}, {0, 5}};

struct ModelCase
{
    const char* name;
    std::vector<POINT> src;
    std::vector<POINT> dst;
    RECT clip;
    bool extraStep;
    std::vector<Row> rows;
};

const std::vector<ModelCase>& ModelCases()
{
    static const std::vector<ModelCase> cases = {
        {"10x6 onto 11x7",
         kSource10x6,
         {{20, 10}, {30, 10}, {30, 16}, {20, 16}},
         {0, 0, kDstW, kDstH},
         false,
         {{10, 20, "00 00 10 20 30 40 50 60 70 80 80"},
          {11, 20, "01 01 11 21 31 41 51 61 71 81 81"},
          {12, 20, "02 02 12 22 32 42 52 62 72 82 82"},
          {13, 20, "02 02 12 22 32 42 52 62 72 82 82"},
          {14, 20, "03 03 13 23 33 43 53 63 73 83 83"},
          {15, 20, "04 04 14 24 34 44 54 64 74 84 84"},
          {16, 20, "05 05 15 25 35 45 55 65 75 85 85"}}},
        {"10x6 onto 11x7 with the extra step",
         kSource10x6,
         {{20, 10}, {30, 10}, {30, 16}, {20, 16}},
         {0, 0, kDstW, kDstH},
         true,
         {{10, 20, "00 00 10 20 30 40 40 50 60 70 80"},
          {11, 20, "01 01 11 21 31 41 41 51 61 71 81"},
          {12, 20, "01 01 11 21 31 41 41 51 61 71 81"},
          {13, 20, "02 02 12 22 32 42 42 52 62 72 82"},
          {14, 20, "03 03 13 23 33 43 43 53 63 73 83"},
          {15, 20, "04 04 14 24 34 44 44 54 64 74 84"},
          {16, 20, "04 04 14 24 34 44 44 54 64 74 84"}}},
        {"slanted",
         kSource10x6,
         {{20, 10}, {30, 10}, {31, 16}, {21, 16}},
         {0, 0, kDstW, kDstH},
         false,
         {{10, 20, "00 00 10 20 30 40 50 60 70 80 80"},
          {11, 20, "01 01 11 21 31 41 51 61 71 81 81"},
          {12, 20, "02 02 12 22 32 42 52 62 72 82 82"},
          {13, 20, "02 02 12 22 32 42 52 62 72 82 82"},
          {14, 21, "03 03 13 23 33 43 53 63 73 83 83"},
          {15, 21, "04 04 14 24 34 44 54 64 74 84 84"},
          {16, 21, "05 05 15 25 35 45 55 65 75 85 85"}}},
        // Row 11: xL is 20 2/3, so the cut at 23 skips two whole steps and
        // column 23 takes source column 1 (the uncut row takes 2 there).
        {"slanted, cut on the left at 23",
         kSource10x6,
         {{20, 10}, {30, 10}, {31, 16}, {21, 16}},
         {23, 0, kDstW, kDstH},
         false,
         {{10, 23, "20 30 40 50 60 70 80 80"},
          {11, 23, "11 21 31 41 51 61 71 81"},
          {12, 23, "12 22 32 42 52 62 72 82"},
          {13, 23, "12 22 32 42 52 62 72 82"},
          {14, 23, "13 23 33 43 53 63 73 83 83"},
          {15, 23, "14 24 34 44 54 64 74 84 84"},
          {16, 23, "15 25 35 45 55 65 75 85 85"}}},
        {"5x3 at angle 40, zoom 1, anchor 4",
         {{0, 0}, {4, 0}, {4, 2}, {0, 2}},
         {{10, 9}, {15, 11}, {13, 14}, {9, 11}},
         {0, 0, kDstW, kDstH},
         false,
         {{9, 10, "00"},
          {10, 10, "01 00 10 10"},
          {11, 9, "02 01 11 11 20 30 30"},
          {12, 10, "12 11 21 31 41"},
          {13, 12, "32 31 41"},
          {14, 13, "42"}}},
        {"rectangle (2,1)-(6,5) at angle 300, zoom 1.5, anchor 4, clipped left and top",
         {{2, 1}, {5, 1}, {5, 4}, {2, 4}},
         {{14, 17}, {8, 14}, {11, 8}, {17, 11}},
         {9, 9, kDstW, kDstH},
         false,
         {{9, 11, "54 44 44"},
          {10, 10, "53 43 43 33 33 33"},
          {11, 10, "53 43 43 33 33 23 23 23"},
          {12, 9, "52 42 42 32 33 33 23 23 24"},
          {13, 9, "52 42 42 32 32 22 22 22"},
          {14, 9, "41 41 31 32 32 22 22 23"},
          {15, 10, "41 31 31 21 21 21"},
          {16, 12, "31 21 21 21"},
          {17, 14, "21"}}},
    };
    return cases;
}

} // namespace

TEST(QuadWalk, RowsAndTexelsAsTheModelGives)
{
    for (const ModelCase& c : ModelCases())
        EXPECT_EQ(Rows(Walk(c.src, c.dst, &c.clip, c.extraStep)), Rows(c.rows)) << c.name;
}

TEST(QuadWalk, RotatedCornersAsTheModelGives)
{
    struct Case
    {
        RECT rect;
        int angle, zoom;
        std::vector<POINT> dst;
    };
    const Case cases[] = {
        {{0, 0, 5, 3}, 40, 0x10000, {{10, 9}, {15, 11}, {13, 14}, {9, 11}}},
        {{2, 1, 6, 5}, 300, 0x18000, {{14, 17}, {8, 14}, {11, 8}, {17, 11}}},
    };
    for (const Case& c : cases) {
        POINT sp[4];
        POINT dp[4];
        ASSERT_TRUE(RotateZoomCorners(nullptr, 10, 10, c.angle, c.zoom, 4, &c.rect, sp, dp));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dp[i].x, c.dst[i].x) << c.angle << " corner " << i;
            EXPECT_EQ(dp[i].y, c.dst[i].y) << c.angle << " corner " << i;
        }
    }
}

TEST(QuadWalk, CornerOrderDoesNotMatter)
{
    // Each polygon, listed from every corner in both directions (the source
    // points moving along), draws the same pixels from the same texels.
    for (const ModelCase& c : ModelCases()) {
        const std::map<Pixel, Pixel> expected = AsMap(Walk(c.src, c.dst, &c.clip, c.extraStep));
        const int n = static_cast<int>(c.dst.size());
        for (int dir : {1, -1}) {
            for (int start = 0; start < n; ++start) {
                std::vector<POINT> src;
                std::vector<POINT> dst;
                for (int i = 0; i < n; ++i) {
                    const int k = ((start + dir * i) % n + n) % n;
                    src.push_back(c.src[k]);
                    dst.push_back(c.dst[k]);
                }
                EXPECT_EQ(AsMap(Walk(src, dst, &c.clip, c.extraStep)), expected)
                    << c.name << " from corner " << start << " direction " << dir;
            }
        }
    }
}

TEST(QuadWalk, ClipTopBelowTheTopCornerKeepsTheRemainingRows)
{
    for (const ModelCase& c : ModelCases()) {
        const std::vector<Visit> whole = Walk(c.src, c.dst, &c.clip, c.extraStep);
        for (int top = c.clip.top; top < 20; ++top) {
            RECT clip = c.clip;
            clip.top = top;
            std::vector<Visit> expected;
            for (const Visit& v : whole)
                if (v.dst.second >= top) expected.push_back(v);
            EXPECT_EQ(Rows(Walk(c.src, c.dst, &clip, c.extraStep)), Rows(expected))
                << c.name << " clip top " << top;
        }
    }
}

TEST(QuadWalk, ClipsOutsideTheRowsDrawNothing)
{
    const std::vector<POINT> dst = {{20, 10}, {30, 10}, {30, 16}, {20, 16}};
    const RECT cases[] = {
        {0, 0, kDstW, 10},     // wholly below the clip
        {0, 17, kDstW, kDstH}, // wholly above it
        {31, 0, kDstW, kDstH}, // right of it
        {0, 0, 20, kDstH},     // left of it
        {25, 12, 25, 14},      // an empty clip
    };
    for (const RECT& clip : cases)
        EXPECT_TRUE(Walk(kSource10x6, dst, &clip).empty()) << clip.left << "," << clip.top;
}

TEST(QuadWalk, RowWithBothEndsInOneColumnTakesTheLeftTexel)
{
    // A thin vertical polygon: every row is one column wide.
    const std::vector<POINT> src = {{3, 0}, {7, 0}, {7, 4}, {3, 4}};
    const std::vector<POINT> dst = {{5, 5}, {5, 5}, {5, 9}, {5, 9}};
    const std::vector<Visit> visits = Walk(src, dst);
    ASSERT_FALSE(visits.empty());
    for (const Visit& v : visits) {
        EXPECT_EQ(v.dst.first, 5);
        EXPECT_EQ(v.src.first, 3) << "row " << v.dst.second;
    }
}

TEST(QuadWalk, DegenerateCornersSkipFlatEdges)
{
    struct Case
    {
        const char* name;
        std::vector<POINT> dst;
        int pixels; // -1: some pixels, the number not pinned
    };
    const std::vector<POINT> src4 = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    const Case cases[] = {
        // Three corners on the top row: the middle one lies on the flat top.
        {"three on the top row", {{10, 10}, {12, 10}, {14, 10}, {12, 12}}, -1},
        // Three on the bottom row.
        {"three on the bottom row", {{12, 10}, {14, 12}, {12, 12}, {10, 12}}, -1},
        // Two corners at one place (a triangle).
        {"coinciding corners", {{10, 10}, {10, 10}, {13, 13}, {7, 13}}, -1},
        // All four corners at one place, or on one row: no height.
        {"a point", {{10, 10}, {10, 10}, {10, 10}, {10, 10}}, 0},
        {"a flat line", {{10, 10}, {12, 10}, {15, 10}, {11, 10}}, 0},
        // A bow tie is not convex: nothing, and nothing outside the planes.
        {"a bow tie", {{10, 10}, {14, 14}, {14, 10}, {10, 14}}, -1},
    };
    for (const Case& c : cases) {
        const std::vector<Visit> visits = Walk(src4, c.dst);
        if (c.pixels >= 0) {
            EXPECT_EQ(static_cast<int>(visits.size()), c.pixels) << c.name;
        }
        AsMap(visits);
    }
    // The three-on-the-top-row triangle draws as the same triangle without
    // its middle corner.
    EXPECT_EQ(AsMap(Walk(src4, {{10, 10}, {12, 10}, {14, 10}, {12, 12}})),
              AsMap(Walk({{0, 0}, {3, 3}, {0, 3}}, {{10, 10}, {14, 10}, {12, 12}})));
    // Fewer than three corners draw nothing.
    EXPECT_TRUE(Walk({{0, 0}, {1, 1}}, {{10, 10}, {12, 12}}).empty());
}

TEST(QuadWalk, ExtremeCoordinatesNeitherOverflowNorReadOutside)
{
    // Corners far outside the 12.20 range and source points outside the
    // source plane: the polygon covers the whole destination, and every
    // sample stays in the source plane (the recorder checks).
    const std::vector<POINT> huge = {
        {INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}};
    const std::vector<POINT> wild = {{-5000, -7}, {1 << 30, -3}, {INT_MAX, INT_MAX}, {INT_MIN, 99999}};
    const std::vector<Visit> visits = Walk(wild, huge);
    EXPECT_EQ(visits.size(), static_cast<std::size_t>(kDstW * kDstH));
    EXPECT_EQ(AsMap(visits).size(), static_cast<std::size_t>(kDstW * kDstH));

    // A clip larger than the destination plane is cut to it.
    const RECT big{-100, -100, 1000, 1000};
    EXPECT_EQ(Walk(kSource10x6, huge, &big).size(), static_cast<std::size_t>(kDstW * kDstH));

    // A polygon well beyond 2048 pixels with a few rows on the plane.
    const std::vector<POINT> wide = {{-100000, 40}, {100000, 40}, {100000, 100000}, {-100000, 100000}};
    const std::vector<Visit> rows = Walk(kSource10x6, wide);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kDstW * (kDstH - 40)));
}

TEST(QuadWalk, ManyCornersUseTheirOwnTables)
{
    // A convex polygon of 16 corners (a rough circle) draws each pixel once.
    std::vector<POINT> dst;
    std::vector<POINT> src;
    const int ring[16][2] = {{0, -10}, {4, -9}, {7, -7}, {9, -4}, {10, 0},  {9, 4},   {7, 7},   {4, 9},
                             {0, 10},  {-4, 9}, {-7, 7}, {-9, 4}, {-10, 0}, {-9, -4}, {-7, -7}, {-4, -9}};
    for (const auto& p : ring) {
        dst.push_back(POINT{30 + p[0], 20 + p[1]});
        src.push_back(POINT{(p[0] + 10) / 2, (p[1] + 10) / 2});
    }
    const std::vector<Visit> visits = Walk(src, dst);
    EXPECT_GT(visits.size(), 250u);
    AsMap(visits);
}
