// The scan-line fade blit: one keyed blit while the covered lines are plain,
// otherwise one row at a time with each screen line's opacity and offset.
#include "RecordingPlane.h"

#include "effect/transition/CPlaneFadeBlt.h"

#include <gtest/gtest.h>

namespace {

using transitiontest::RecordingPlane;
using List = std::vector<std::string>;

// Builds the text RecordingPlane logs for one row: the operation, the destination x and line, the
// source rectangle (0, k, w, k + 1), which is the whole row k, and the blend ratio or "-" for a
// plain keyed blit. For example, Row("ColorKeyBlend", 5, 100, 5, 30, 128) gives "ColorKeyBlend 5
// 100 0,5,30,6 - 128 -".
std::string Row(const char* op, int x, int line, int k, int w, int ratio = -1)
{
    return std::string(op) + " " + std::to_string(x) + " " + std::to_string(line) + " 0," +
           std::to_string(k) + "," + std::to_string(w) + "," + std::to_string(k + 1) + " - " +
           (ratio < 0 ? std::string("-") : std::to_string(ratio)) + " -";
}

TEST(CPlaneFadeBlt, FreshObjectDrawsTheWholePlaneOnce)
{
    CPlaneFadeBlt fade;
    for (int y : {-30, 0, 100, 470, 479, 600}) {
        RecordingPlane dst(640, 480);
        RecordingPlane src(30, 12);
        // With every line plain, the single keyed blit is used even when the source starts above
        // or below the screen, and its result is returned as it is.
        dst.result = 2; // the single blit's answer is passed back
        EXPECT_EQ(fade.Blt(&dst, &src, 7, y), 2);
        EXPECT_EQ(dst.calls, List{"ColorKey 7 " + std::to_string(y) + " - - - -"});
    }
}

TEST(CPlaneFadeBlt, OneFadedLineSwitchesToRows)
{
    CPlaneFadeBlt fade;
    fade.alpha[100] = 128;
    RecordingPlane dst(640, 480);
    RecordingPlane src(30, 10);
    dst.result = 1; // row failures are not passed on
    EXPECT_EQ(fade.Blt(&dst, &src, 5, 95), 0);
    List expected;
    for (int k = 0; k < 10; ++k)
        expected.push_back(k == 5 ? Row("ColorKeyBlend", 5, 100, 5, 30, 128)
                                  : Row("ColorKey", 5, 95 + k, k, 30));
    EXPECT_EQ(dst.calls, expected);
}

TEST(CPlaneFadeBlt, OffsetMovesItsLineOnly)
{
    CPlaneFadeBlt fade;
    fade.offset[200] = -16;
    RecordingPlane dst(640, 480);
    RecordingPlane src(8, 4);
    EXPECT_EQ(fade.Blt(&dst, &src, 40, 198), 0);
    EXPECT_EQ(dst.calls, (List{Row("ColorKey", 40, 198, 0, 8), Row("ColorKey", 40, 199, 1, 8),
                               Row("ColorKey", 24, 200, 2, 8), Row("ColorKey", 40, 201, 3, 8)}));
}

TEST(CPlaneFadeBlt, RowsAboveTheScreenAndTransparentLinesAreLeftOut)
{
    CPlaneFadeBlt fade;
    fade.alpha[0] = 0;
    RecordingPlane dst(640, 480);
    RecordingPlane src(6, 10);
    EXPECT_EQ(fade.Blt(&dst, &src, 0, -5), 0);
    EXPECT_EQ(dst.calls, (List{Row("ColorKey", 0, 1, 6, 6), Row("ColorKey", 0, 2, 7, 6),
                               Row("ColorKey", 0, 3, 8, 6), Row("ColorKey", 0, 4, 9, 6)}));
}

TEST(CPlaneFadeBlt, RowsBelowTheLastLineStop)
{
    CPlaneFadeBlt fade;
    fade.alpha[475] = 200;
    RecordingPlane dst(640, 480);
    RecordingPlane src(3, 20);
    EXPECT_EQ(fade.Blt(&dst, &src, 1, 470), 0);
    List expected;
    for (int k = 0; k < 10; ++k)
        expected.push_back(k == 5 ? Row("ColorKeyBlend", 1, 475, 5, 3, 200)
                                  : Row("ColorKey", 1, 470 + k, k, 3));
    EXPECT_EQ(dst.calls, expected);
}

TEST(CPlaneFadeBlt, ChangesOutsideTheCoveredLinesKeepOneBlit)
{
    CPlaneFadeBlt fade;
    fade.alpha[50] = 10;
    fade.offset[479] = 3;
    RecordingPlane dst(640, 480);
    RecordingPlane src(3, 20);
    fade.Blt(&dst, &src, 0, 51);
    fade.Blt(&dst, &src, 0, 30);   // lines 30-49
    fade.Blt(&dst, &src, 0, -100); // no rows on the screen
    RecordingPlane empty(3, 0);
    fade.Blt(&dst, &empty, 0, 50);
    EXPECT_EQ(dst.calls, (List{"ColorKey 0 51 - - - -", "ColorKey 0 30 - - - -", "ColorKey 0 -100 - - - -",
                               "ColorKey 0 50 - - - -"}));
}

} // namespace
