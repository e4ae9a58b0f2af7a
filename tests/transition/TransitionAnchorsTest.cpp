// Worked examples of the transitions on full-screen and tiny sources, each
// written from the numbers the rules give (x = y = 0, mode 0, no clip unless
// said otherwise).
#include "RecordingPlane.h"

#include "effect/transition/TransitionBlt.h"
#include "effect/transition/Transitions.h"
#include "platform/Rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

using transitiontest::RecordingPlane;

// Runs one transition on fresh 640 x 480 recording planes by default and returns only the
// destination's log of calls. Reseeding with 1 first makes an effect that draws from the shared
// generator give the same calls on every call with the same arguments. The answer of TransitionBlt
// is dropped, so these tests compare calls only.
std::vector<std::string> Calls(int n, int phase, int w = 640, int h = 480, int x = 0, int y = 0, int dw = 640,
                               int dh = 480, const RECT* clip = nullptr, int mode = 0, int ratio = 255)
{
    RecordingPlane dst(dw, dh);
    RecordingPlane src(w, h);
    platform::SRand(1);
    // Position, phase, mode, ratio and clip go to the dispatcher unchanged; the source size comes
    // from w and h.
    TransitionBlt(n, &dst, &src, x, y, phase, mode, ratio, clip);
    return dst.calls;
}

// The line a plain copy without a destination size leaves, e.g. Copy(2, 0, 0, 0, 1, 1) gives "Copy
// 2 0 0,0,1,1 - - -".
std::string Copy(int x, int y, int l, int t, int r, int b)
{
    char s[96];
    std::snprintf(s, sizeof s, "Copy %d %d %d,%d,%d,%d - - -", x, y, l, t, r, b);
    return s;
}

// The same line with a destination size, the form a stretched copy leaves.
std::string Stretch(int x, int y, int l, int t, int r, int b, int cx, int cy)
{
    char s[96];
    std::snprintf(s, sizeof s, "Copy %d %d %d,%d,%d,%d %d,%d - -", x, y, l, t, r, b, cx, cy);
    return s;
}

// The destination point of the call whose source rectangle starts at (l, t).
std::pair<int, int> PointOfPiece(const std::vector<std::string>& calls, int l, int t)
{
    const std::string key = " " + std::to_string(l) + "," + std::to_string(t) + ",";
    // The first line that parses as a copy with the matching left and top wins; lines of any other
    // form fail the scan and are skipped.
    for (const std::string& c : calls) {
        int x = 0, y = 0, pl = 0, pt = 0;
        if (std::sscanf(c.c_str(), "Copy %d %d %d,%d,", &x, &y, &pl, &pt) == 4 && pl == l && pt == t)
            return {x, y};
    }
    // The INT32_MIN pair matches no expected point, so the caller's comparison fails as well.
    ADD_FAILURE() << "no piece at " << l << "," << t;
    return {INT32_MIN, INT32_MIN};
}

using List = std::vector<std::string>;

TEST(TransitionAnchors, SquaresAndWipesWithOnePieceOrFew)
{
    struct Case
    {
        int n, phase, w, h, x, y;
        List expected;
    };
    // Effect 12 at 128 shows the middle half in each direction, 160..480 by 80..400. For effect 13
    // at 200, the 500 columns are 640 * 200 / 256. Effect 1 on a 3 x 1 source mirrors the row.
    // Effect 22 at 128 copies the top 240 rows whole, then single rows moved by -71, 71, -142,
    // ...; effect 23 does the same from the bottom. Effect 80 at 128 copies the left half and
    // stretches column 320 to 320 pixels wide; effect 79 at (100, 50) stretches column 199 to 300
    // pixels wide, starting left of the source at x 0.
    const Case cases[] = {
        {12, 128, 640, 480, 0, 0, {Copy(160, 80, 160, 80, 480, 400)}},
        {13, 200, 640, 480, 0, 0, {Copy(0, 0, 0, 0, 500, 480)}},
        {1, 32, 3, 1, 0, 0, {Copy(2, 0, 0, 0, 1, 1), Copy(1, 0, 1, 0, 2, 1), Copy(0, 0, 2, 0, 3, 1)}},
        {22,
         128,
         640,
         480,
         0,
         0,
         {Copy(0, 0, 0, 0, 640, 240), Copy(-71, 240, 0, 240, 640, 241), Copy(71, 241, 0, 241, 640, 242),
          Copy(-142, 242, 0, 242, 640, 243), Copy(142, 243, 0, 243, 640, 244),
          Copy(-213, 244, 0, 244, 640, 245), Copy(213, 245, 0, 245, 640, 246)}},
        {22,
         255,
         640,
         480,
         0,
         0,
         {Copy(0, 0, 0, 0, 640, 478), Copy(-71, 478, 0, 478, 640, 479), Copy(71, 479, 0, 479, 640, 480)}},
        {23,
         255,
         640,
         480,
         0,
         0,
         {Copy(0, 2, 0, 2, 640, 480), Copy(-71, 1, 0, 1, 640, 2), Copy(71, 0, 0, 0, 640, 1)}},
        {28, 1, 640, 480, 0, 0, {Copy(318, 0, 318, 0, 322, 1), Copy(319, 1, 319, 1, 322, 2)}},
        {80, 128, 640, 480, 0, 0, {Copy(0, 0, 0, 0, 320, 480), Stretch(320, 0, 320, 0, 321, 480, 320, 480)}},
        {79,
         128,
         400,
         300,
         100,
         50,
         {Copy(300, 50, 200, 0, 400, 300), Stretch(0, 50, 199, 0, 200, 300, 300, 300)}},
        {82, 64, 640, 480, 0, 0, {Copy(0, 0, 0, 0, 640, 120), Stretch(0, 120, 0, 120, 640, 121, 640, 360)}},
        {80, 1, 640, 480, 0, 0, {Copy(0, 0, 0, 0, 2, 480), Stretch(2, 0, 2, 0, 3, 480, 638, 480)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Calls(c.n, c.phase, c.w, c.h, c.x, c.y), c.expected)
            << "effect " << c.n << " phase " << c.phase;
}

TEST(TransitionAnchors, RowShiftsFollowTheCosineWaves)
{
    struct Case
    {
        int n, row, x;
    };
    // Each case gives the destination x of one row's copy. For effect 24, rows 0 and 256 move by
    // opposite amounts, 254 and -254.
    const Case cases[] = {
        {24, 0, 254},
        {24, 1, 253},
        {24, 100, 85},
        {24, 256, -254},
        {24, 479, 233},
        // Effect 25 negates the product before the shift, which floors: rows
        // whose amount is not whole move one pixel further left.
        {25, 0, -254},
        {25, 1, -254},
        {25, 100, -86},
        {25, 256, 254},
        {25, 479, -234},
        {26, 0, 127},
        {26, 1, 126},
        {26, 100, -118},
        {26, 256, 127},
    };
    for (const Case& c : cases) {
        // Every effect here makes one call per row, so index equals row.
        const List calls = Calls(c.n, 128);
        ASSERT_EQ(calls.size(), 480u);
        EXPECT_EQ(calls[c.row], Copy(c.x, c.row, 0, c.row, 640, c.row + 1)) << "effect " << c.n;
    }
    // At phase 255 every row is in place.
    const List flat = Calls(27, 255);
    for (int r = 0; r < 480; ++r)
        ASSERT_EQ(flat[r], Copy(0, r, 0, r, 640, r + 1));
}

TEST(TransitionAnchors, Irises)
{
    // Effect 28 at 128: D = 1153, d = 576, r = 288, rows 0-287.
    const List top = Calls(28, 128);
    // 288 calls, one for each of rows 0-287; the last row's span, 297..344, is 47 pixels wide.
    ASSERT_EQ(top.size(), 288u);
    EXPECT_EQ(top[0], Copy(32, 0, 32, 0, 608, 1));
    EXPECT_EQ(top[1], Copy(33, 1, 33, 1, 608, 2));
    EXPECT_EQ(top[287], Copy(297, 287, 297, 287, 344, 288));
    // Effect 29 shows one row fewer, its first visited row (480) is empty.
    const List bottom = Calls(29, 128);
    ASSERT_EQ(bottom.size(), 287u);
    // Effect 29 starts from the bottom row, 479, with the span effect 28 gives row 1.
    EXPECT_EQ(bottom[0], Copy(33, 479, 33, 479, 608, 480));
    // Effect 30 at 255: rows -440 to 919; the 440 above the source redraw row 0.
    const List left = Calls(30, 255);
    // 920 = 440 rows above the source plus the 480 source rows.
    ASSERT_EQ(left.size(), 920u);
    for (int i = 0; i < 440; ++i) {
        int x = 0, y = -1, l = 0, t = -1;
        ASSERT_EQ(std::sscanf(left[i].c_str(), "Copy %d %d %d,%d,", &x, &y, &l, &t), 4);
        ASSERT_EQ(y, 0) << i;
        ASSERT_EQ(t, 0) << i;
    }
    EXPECT_EQ(left[0], Copy(0, 0, 0, 0, 26, 1));
    EXPECT_EQ(left[440], Copy(0, 0, 0, 0, 636, 1));
    // Row 479: k = 239, L = trunc(sqrt(463080 - 57121)) = 637.
    EXPECT_EQ(left[919], Copy(0, 479, 0, 479, 637, 480));
    // Effect 32 at 128: d = 560, r = 280, rows -40 to 519; the centre line spans 40-599.
    const List centre = Calls(32, 128);
    // The first row (k = -280) has an empty span; 39 rows redraw row 0.
    EXPECT_EQ(centre.size(), 39u + 480u);
    // k = -279: L = trunc(2 * sqrt(78400 - 77841)) = 47.
    EXPECT_EQ(centre[0], Copy(297, 0, 297, 0, 344, 1));
    // The centre row 240 is drawn with the full width of the centre line.
    EXPECT_NE(std::find(centre.begin(), centre.end(), Copy(40, 240, 40, 240, 600, 241)), centre.end());
}

TEST(TransitionAnchors, CombsBlindsAndDots)
{
    const List comb = Calls(17, 64);
    // At 64 row 0 shows a quarter of the width from the left, 160 = 640 * 64 / 256, and row 1 a
    // band ending at the right edge.
    EXPECT_EQ(comb[0], Copy(0, 0, 0, 0, 160, 1));
    EXPECT_EQ(comb[1], Copy(479, 1, 479, 1, 640, 2));

    const List two = Calls(19, 64);
    // Effect 19 visits every second row, 240 of 480, while the phase is at most 128.
    ASSERT_EQ(two.size(), 240u);
    EXPECT_EQ(two[0], Copy(0, 0, 0, 0, 320, 1));
    EXPECT_EQ(two[1], Copy(319, 2, 319, 2, 640, 3));
    const List twoLate = Calls(19, 129);
    // At 129 the even rows are whole and the odd rows begin, from index 240 on, with 5 pixels at
    // alternating ends.
    EXPECT_EQ(twoLate[0], Copy(0, 0, 0, 0, 640, 1));
    EXPECT_EQ(twoLate[240], Copy(0, 1, 0, 1, 5, 2));
    EXPECT_EQ(twoLate[241], Copy(634, 3, 634, 3, 640, 4));

    // Blinds on a 32-wide source: the columns or rows shown.
    struct Case
    {
        int n, phase;
        std::vector<int> lines;
    };
    // In 8-column bands, effect 36 shows column 0 of each band at 31 and columns 0-1 at 32; effect
    // 37 starts from column 7. Effect 42 works on 16-row bands, so it shows rows.
    const Case cases[] = {
        {36, 31, {0, 8, 16, 24}},
        {36, 32, {0, 1, 8, 9, 16, 17, 24, 25}},
        {37, 1, {7, 15, 23, 31}},
        {42, 16, {0, 1, 16, 17}},
    };
    for (const Case& c : cases) {
        List expected;
        for (int i : c.lines)
            expected.push_back(c.n < 40 ? Copy(i, 0, i, 0, i + 1, 32) : Copy(0, i, 0, i, 32, i + 1));
        EXPECT_EQ(Calls(c.n, c.phase, 32, 32), expected) << c.n << " at " << c.phase;
    }
    // At 224 every one of the 32 columns is drawn, each by its own call.
    EXPECT_EQ(Calls(36, 224, 32, 32).size(), 32u);

    EXPECT_TRUE(Calls(33, 63, 8, 8).empty());
    // At 64 one pixel in the corner of each 4 x 4 cell appears; at 63 none.
    EXPECT_EQ(Calls(33, 64, 8, 8), (List{Copy(0, 0, 0, 0, 1, 1), Copy(4, 0, 4, 0, 5, 1),
                                         Copy(0, 4, 0, 4, 1, 5), Copy(4, 4, 4, 4, 5, 5)}));
    // On a 4 x 4 source the last column and row stay undrawn even at 255, and effect 35 leaves
    // column 15 and row 15 of a 20 x 16 source undrawn.
    EXPECT_EQ(Calls(33, 255, 4, 4), (List{Copy(0, 0, 0, 0, 3, 3)}));
    EXPECT_EQ(Calls(35, 255, 20, 16), (List{Copy(0, 0, 0, 0, 15, 15), Copy(16, 0, 16, 0, 20, 15)}));

    // Slanted blinds at b = 3: row 0 from column 0, row 1 from -1, row 7 again from 0.
    const List slant = Calls(44, 96, 20, 8);
    EXPECT_EQ(slant[0], Copy(0, 0, 0, 0, 3, 1));
    EXPECT_EQ(slant[1], Copy(8, 0, 8, 0, 11, 1));
    EXPECT_EQ(slant[2], Copy(16, 0, 16, 0, 19, 1));
    EXPECT_EQ(slant[3], Copy(0, 1, 0, 1, 2, 2));
    EXPECT_EQ(slant[4], Copy(7, 1, 7, 1, 10, 2));
    EXPECT_EQ(slant[5], Copy(15, 1, 15, 1, 18, 2));
    // The last three calls are row 7, which starts from column 0 again.
    const List row7(slant.end() - 3, slant.end());
    EXPECT_EQ(row7, (List{Copy(0, 7, 0, 7, 3, 8), Copy(8, 7, 8, 7, 11, 8), Copy(16, 7, 16, 7, 19, 8)}));
}

TEST(TransitionAnchors, OrderedReveals)
{
    // Effect 46 at 15 on 8 x 8: the pixels whose column and row are multiples of 4.
    EXPECT_EQ(Calls(46, 15, 8, 8), (List{Copy(0, 0, 0, 0, 1, 1), Copy(4, 0, 4, 0, 5, 1),
                                         Copy(0, 4, 0, 4, 1, 5), Copy(4, 4, 4, 4, 5, 5)}));
    // One step further in the phase adds the next pixel of the pattern, (1, 0).
    EXPECT_EQ(Calls(46, 16, 4, 4), (List{Copy(0, 0, 0, 0, 1, 1), Copy(1, 0, 1, 0, 2, 1)}));
    // At 240 each of the 7 x 5 pixels is drawn once.
    EXPECT_EQ(Calls(46, 240, 7, 5).size(), 35u);
    // Effect 47 starts from (1, 1) instead of (0, 0).
    EXPECT_EQ(Calls(47, 15, 4, 4), (List{Copy(1, 1, 1, 1, 2, 2)}));
    EXPECT_EQ(Calls(47, 16, 4, 4), (List{Copy(1, 1, 1, 1, 2, 2), Copy(2, 1, 2, 1, 3, 2)}));
    // Effect 52 at 100: top row of cells and right column of each 32 x 32 group.
    EXPECT_EQ(Calls(52, 100, 32, 32),
              (List{Copy(0, 0, 0, 0, 8, 8), Copy(8, 0, 8, 0, 16, 8), Copy(16, 0, 16, 0, 24, 8),
                    Copy(24, 0, 24, 0, 32, 8), Copy(24, 8, 24, 8, 32, 16), Copy(24, 16, 24, 16, 32, 24),
                    Copy(24, 24, 24, 24, 32, 32)}));
    // A 5 x 5 source gives 9 pieces, with those in column 4 or row 4 cut at the source edge, e.g.
    // 4..5 by 0..2.
    const List five = Calls(48, 255, 5, 5);
    ASSERT_EQ(five.size(), 9u);
    EXPECT_EQ(five[2], Copy(4, 0, 4, 0, 5, 2));
    EXPECT_EQ(five[8], Copy(4, 4, 4, 4, 5, 5));
    // At phase 1 one 8 x 8 cell is drawn at (8, 8) inside each 32 x 32 group.
    EXPECT_EQ(Calls(53, 1, 64, 64), (List{Copy(8, 8, 8, 8, 16, 16), Copy(40, 8, 40, 8, 48, 16),
                                          Copy(8, 40, 8, 40, 16, 48), Copy(40, 40, 40, 40, 48, 48)}));
}

TEST(TransitionAnchors, CrossFade)
{
    RecordingPlane dst(64, 48);
    RecordingPlane src(10, 10);
    // The destination's answer should come back unchanged from every call below.
    dst.result = 5;
    EXPECT_EQ(TransitionBlt(54, &dst, &src, 1, 2, 128, 0, 255, nullptr), 5);
    EXPECT_EQ(TransitionBlt(54, &dst, &src, 1, 2, 128, 1, 255, nullptr), 5);
    EXPECT_EQ(TransitionBlt(54, &dst, &src, 1, 2, 128, 2, 40, nullptr), 5);
    EXPECT_EQ(TransitionBlt(54, &dst, &src, 1, 2, 128, 3, 255, nullptr), 5);
    // A phase of 300 plays at 512 - 300 = 212; the ratio column shows the phase, and the ratio
    // argument 40 of mode 2 does not appear.
    EXPECT_EQ(TransitionBlt(54, &dst, &src, 1, 2, 300, 0, 255, nullptr), 5);
    EXPECT_EQ(dst.calls,
              (List{"Blend 1 2 - - 128 -", "ColorKeyBlend 1 2 - - 128 -", "AlphaBlend 1 2 - - 128 -",
                    "TransparentBlend 1 2 - - 128 -", "Blend 1 2 - - 212 -"}));
    // Called directly, as the caption scene does.
    dst.calls.clear();
    // At phase 256 the whole source is drawn once with the mode's plain operation, with no ratio.
    EXPECT_EQ(TransitionCrossFade(&dst, &src, 0, 0, 256, 1, 255, nullptr), 5);
    EXPECT_EQ(dst.calls, (List{"ColorKey 0 0 - - - -"}));
}

TEST(TransitionAnchors, DisplacedBlocks)
{
    struct Case
    {
        int n, phase, l, t, x, y;
    };
    const Case cases[] = {
        {55, 128, 0, 0, 83, 85},   {56, 128, 0, 0, -67, -51}, {61, 128, 0, 0, 640, 480},
        {61, 192, 0, 0, 560, -80}, {60, 128, 0, 0, -495, 0},  {60, 255, 0, 0, -6, 0},
        {67, 1, 0, 0, -90, -90},   {67, 128, 0, 0, -1, -1},   {67, 255, 0, 0, 0, 0},
        {68, 1, 0, 0, -12, 4},     {68, 255, 0, 0, -1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointOfPiece(Calls(c.n, c.phase), c.l, c.t), std::make_pair(c.x, c.y))
            << "effect " << c.n << " phase " << c.phase;
    // The cell (636, 478) of effect 56: ux = 204, uy = 154, table bytes 186
    // and 146 (indices 194 and 247): 636 + (186 * 204 * 560 >> 16) and
    // 478 + (146 * 154 * 560 >> 16).
    const List radial = Calls(56, 128);
    // 160 x 240 pieces are the 4 x 2 cells of a 640 x 480 source, one call each.
    EXPECT_EQ(radial.size(), 160u * 240u);
    EXPECT_EQ(PointOfPiece(radial, 636, 478), std::make_pair(960, 670));
}

TEST(TransitionAnchors, DroppingCell)
{
    // Cell (0, 0) of effect 65 has the table byte 38.
    auto cell = [](int phase) { return Calls(65, phase, 8, 8); };
    // At 124 nothing shows; at 125 source row 0 lands on row 7, at 236 seven rows land from row 1
    // down, and at 237 the cell is in place.
    EXPECT_TRUE(cell(124).empty());
    EXPECT_EQ(cell(125), (List{Copy(0, 7, 0, 0, 8, 1)}));
    EXPECT_EQ(cell(236), (List{Copy(0, 1, 0, 0, 8, 7)}));
    EXPECT_EQ(cell(237), (List{Copy(0, 0, 0, 0, 8, 8)}));
}

TEST(TransitionAnchors, BlockWipes)
{
    const List left = Calls(71, 128);
    // At 128 the wipe draws 28 bands; band 13 is 15 pixels wide, 208..223, and the last is 1 pixel
    // wide.
    ASSERT_EQ(left.size(), 28u);
    EXPECT_EQ(left[12], Copy(192, 0, 192, 0, 208, 480));
    EXPECT_EQ(left[13], Copy(208, 0, 208, 0, 223, 480));
    EXPECT_EQ(left[27], Copy(432, 0, 432, 0, 433, 480));
    const List right = Calls(72, 128);
    // Effect 72 mirrors effect 71: band 12 ends at 448 and the bands grow leftwards.
    EXPECT_EQ(right[12], Copy(432, 0, 432, 0, 448, 480));
    EXPECT_EQ(right[13], Copy(417, 0, 417, 0, 432, 480));
    EXPECT_EQ(right[27], Copy(207, 0, 207, 0, 208, 480));
    const List late = Calls(71, 248);
    EXPECT_EQ(late.back(), Copy(624, 0, 624, 0, 640, 480));
    // At 248 the 40 bands of 16 columns cover the 640 columns.
    EXPECT_EQ(late.size(), 40u);
    // On a 100-wide source the last band is cut to 96..100.
    EXPECT_EQ(Calls(71, 255, 100, 480).back(), Copy(96, 0, 96, 0, 100, 480));
}

TEST(TransitionAnchors, MosaicAndInversion)
{
    // The mosaic copies the source, then pixelates the source area of the destination with a step
    // of 64 at phase 1, 32 at 128 and 1 at 252.
    EXPECT_EQ(Calls(69, 1, 640, 480), (List{"Copy 0 0 - - - -", "Mosaic - - 0,0,640,480 - 64 -"}));
    EXPECT_EQ(Calls(69, 128, 640, 480)[1], "Mosaic - - 0,0,640,480 - 32 -");
    EXPECT_EQ(Calls(69, 252, 640, 480)[1], "Mosaic - - 0,0,640,480 - 1 -");
    const RECT away{700, 0, 800, 100};
    // A clip outside the destination leaves an empty rectangle, 0,0,0,0.
    EXPECT_EQ(Calls(69, 100, 640, 480, 0, 0, 640, 480, &away)[1], "Mosaic - - 0,0,0,0 - 39 -");
    const RECT part{10, 20, 100, 200};
    // The flushed rectangle is the source area 50..114 by 30..78 met with the clip 10..100 by
    // 20..200, i.e. 50,30,100,78.
    EXPECT_EQ(Calls(70, 77, 64, 48, 50, 30, 640, 480, &part),
              (List{"Copy 50 30 - - - 10,20,100,200", "Flush - - 50,30,100,78 - - -"}));
    RecordingPlane dst(64, 48);
    RecordingPlane src(10, 10);
    dst.result = 1; // the destination's answer is passed back
    EXPECT_EQ(TransitionBlt(70, &dst, &src, 0, 0, 5, 1, 255, nullptr), 1);
}

TEST(TransitionAnchors, NoisyEffectsAtTheirLimits)
{
    // Effect 5 at 255: every offset is 0.
    const List jitter = Calls(5, 255, 9, 5);
    // At 255 each of the 5 rows is copied whole and in place, one call per row.
    ASSERT_EQ(jitter.size(), 5u);
    for (int r = 0; r < 5; ++r)
        EXPECT_EQ(jitter[r], Copy(0, r, 0, r, 9, r + 1));
    // Effect 21 at 255 on 640 x 480 shows every 2 x 2 cell.
    EXPECT_EQ(Calls(21, 255).size(), 320u * 240u);
    // Effect 3 at 255 on a source narrower than 128 pixels keeps every row.
    const List wave = Calls(3, 255, 100, 7);
    // Each row is stretched to its own size, 100 x 1, so none of the 7 rows moves.
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(wave[r], Stretch(0, r, 0, r, 100, r + 1, 100, 1));
}

} // namespace
