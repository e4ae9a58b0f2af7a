/*
 * Checks FitPicture, which places a 640 x 480 picture in the window area below the menu rows,
 * either stretched over that area or scaled at 4:3 and centred, and the two conversions between
 * window pixels and picture points built on its rectangle. Window to picture rounds down, also
 * left of and above the picture. For each rectangle tested, a point warped into the window reads
 * back unchanged.
 */
#include "platform/display/PictureViewport.h"

#include <gtest/gtest.h>

namespace {
// One window size and menu height, stretched or kept, and the rectangle FitPicture must return,
// its right and bottom one past the last pixel.
struct FitCase
{
    int width, height, menu;
    bool keepAspect;
    RECT expected;
};
} // namespace

TEST(PictureViewport, ThePictureFillsOrFitsTheAreaBelowTheMenu)
{
    // The last two rows fall back to 640 x 480 at 1:1 below the menu: one has no size at all, the
    // other only negative room (10 - 20) under its menu.
    const FitCase cases[] = {
        {640, 480, 0, false, {0, 0, 640, 480}},
        {640, 480, 0, true, {0, 0, 640, 480}},
        {1280, 960, 0, true, {0, 0, 1280, 960}},
        {1920, 1080, 0, false, {0, 0, 1920, 1080}},
        // 1080 * 4 / 3 = 1440 wide, (1920 - 1440) / 2 = 240 on each side
        {1920, 1080, 0, true, {240, 0, 1680, 1080}},
        // 1366 x 768: 1024 wide from (1366 - 1024) / 2 = 171
        {1366, 768, 0, true, {171, 0, 1195, 768}},
        // 800 x 1000: 600 high from (1000 - 600) / 2 = 200
        {800, 1000, 0, true, {0, 200, 800, 800}},
        {640, 500, 20, false, {0, 20, 640, 500}},
        // 1000 x 520 under a 20-pixel menu: 500 high, 666 wide from 167
        {1000, 520, 20, true, {167, 20, 833, 520}},
        // no size: 1:1 below the menu
        {0, 0, 0, true, {0, 0, 640, 480}},
        {640, 10, 20, false, {0, 20, 640, 500}},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " menu " << c.menu
                                        << (c.keepAspect ? " kept" : " stretched"));
        const platform::PictureViewport v =
            platform::FitPicture(c.width, c.height, c.menu, 640, 480, c.keepAspect);
        EXPECT_EQ(v.picture.left, c.expected.left);
        EXPECT_EQ(v.picture.top, c.expected.top);
        EXPECT_EQ(v.picture.right, c.expected.right);
        EXPECT_EQ(v.picture.bottom, c.expected.bottom);
        // The logical size passed in comes back unchanged, whatever the window.
        EXPECT_EQ(v.logicalWidth, 640);
        EXPECT_EQ(v.logicalHeight, 480);
    }
}

TEST(PictureViewport, WindowPixelsMapToPicturePointsRoundingDown)
{
    struct Case
    {
        RECT picture;
        POINT pixel;
        POINT expected;
    };
    // Each point is (pixel - picture edge) x logical size / picture size, rounded down: (465 -
    // 240) x 640 / 1440 = 100, and -1 x 640 / 1280 = -0.5 gives -1, not 0.
    const Case cases[] = {
        {{0, 0, 640, 480}, {0, 0}, {0, 0}},
        {{0, 0, 640, 480}, {639, 479}, {639, 479}},
        {{0, 0, 640, 480}, {-1, 480}, {-1, 480}},
        {{0, 0, 1280, 960}, {1, 1}, {0, 0}},
        {{0, 0, 1280, 960}, {201, 101}, {100, 50}},
        {{0, 0, 1280, 960}, {-1, -2}, {-1, -1}},
        {{0, 0, 1280, 960}, {-3, 1279}, {-2, 639}},
        // 1.5 times: 3 pixels for 2 points
        {{0, 0, 960, 720}, {2, 3}, {1, 2}},
        {{240, 0, 1680, 1080}, {465, 113}, {100, 50}},
        {{240, 0, 1680, 1080}, {239, 0}, {-1, 0}},
        {{240, 0, 1680, 1080}, {1680, 1079}, {640, 479}},
        {{0, 20, 640, 500}, {10, 19}, {10, -1}},
        // shrunk to half: 2 points per pixel
        {{0, 0, 320, 240}, {7, 7}, {14, 14}},
    };
    for (const Case& c : cases) {
        // Built straight from a rectangle and the logical size, without FitPicture.
        const platform::PictureViewport v{c.picture, 640, 480};
        const POINT p = platform::WindowToPicture(v, c.pixel);
        EXPECT_EQ(p.x, c.expected.x) << c.pixel.x << "," << c.pixel.y << " in " << c.picture.right;
        EXPECT_EQ(p.y, c.expected.y) << c.pixel.x << "," << c.pixel.y << " in " << c.picture.right;
    }
}

// Shown at its own size or larger, every picture point warps to a pixel that
// reads back as the same point.
TEST(PictureViewport, AWarpReadsBackAsThePointItWasMadeFor)
{
    const RECT pictures[] = {{0, 0, 640, 480},    {0, 0, 1280, 960},  {240, 0, 1680, 1080},
                             {171, 0, 1195, 768}, {0, 200, 800, 800}, {167, 20, 833, 520},
                             {0, 0, 641, 481},    {3, 7, 1923, 1447}};
    for (const RECT& r : pictures) {
        const platform::PictureViewport v{r, 640, 480};
        // x runs from two points before the picture to two past it, and the 641 x 481 and 1920 x
        // 1440 rectangles give scales that are not whole numbers.
        for (int x = -2; x < 642; ++x) {
            const POINT there = platform::PictureToWindow(v, POINT{x, x * 3 / 4});
            const POINT back = platform::WindowToPicture(v, there);
            ASSERT_EQ(back.x, x) << r.left << "," << r.right;
            ASSERT_EQ(back.y, x * 3 / 4) << r.left << "," << r.right;
        }
    }
}
