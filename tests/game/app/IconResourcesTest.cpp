// The program's icon resource "MAIN", drawn at build time: a golden balance
// on a dark blue tile with rounded corners, 32 x 32.
#include "game/app/IconResources.h"

#include <gtest/gtest.h>

#include <cstdint>

// Checks the 32 x 32 main icon at a few pixels: each corner outside the rounded tile is fully
// transparent, the tile and the balance's post are opaque, the post's red beats its blue by more
// than 100 and the tile's blue beats its red by more than 40. The icon must then register under
// its resource name.
TEST(IconResources, TheMainIconIsABalanceOnADarkBlueTileWithClearCorners)
{
    const platform::IconPicture icon = icon::MainIcon();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.pixels.size(), 32u * 32u);
    // Pixels are stored row by row, 32 to a row, so (x, y) sits at index y * 32 + x; for example
    // (6, 28) is 902.
    const auto at = [&](int x, int y) { return icon.pixels[static_cast<std::size_t>(y) * 32 + x]; };
    // Each pixel packs alpha in the top byte, red in bits 16 to 23 and blue in the low byte; green
    // is not checked.
    const auto alpha = [](std::uint32_t p) { return p >> 24; };
    const auto red = [](std::uint32_t p) { return p >> 16 & 255; };
    const auto blue = [](std::uint32_t p) { return p & 255; };
    const struct
    {
        const char* what;
        int x, y;
        bool clear, golden;
    } cases[] = {
        {"top left corner, outside the rounded tile", 0, 0, true, false},
        {"top right corner", 31, 0, true, false},
        {"bottom left corner", 0, 31, true, false},
        {"bottom right corner", 31, 31, true, false},
        {"the tile above the balance", 16, 3, false, false},
        {"the tile beside the foot", 6, 28, false, false},
        {"the balance's post", 16, 16, false, true},
    };
    for (const auto& c : cases) {
        const std::uint32_t p = at(c.x, c.y);
        if (c.clear) {
            EXPECT_EQ(alpha(p), 0u) << c.what;
            continue;
        }
        EXPECT_EQ(alpha(p), 255u) << c.what;
        if (c.golden) {
            EXPECT_GT(red(p), blue(p) + 100) << c.what;
        } else {
            EXPECT_GT(blue(p), red(p) + 40) << c.what;
        }
    }
    // The icon registry is cleared right after, so this registration does not reach other tests.
    EXPECT_TRUE(platform::RegisterIconResource(icon::kIconName, icon));
    platform::ResetIconResources();
}
