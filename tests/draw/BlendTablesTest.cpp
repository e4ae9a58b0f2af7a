// The lookup tables of the blit frame and the palette match table.
#include "DrawTestSupport.h"

#include "draw/blit/BlendTables.h"
#include "draw/blit/PaletteMatchTable.h"
#include "platform/Clock.h"
#include "platform/display/Screen.h"
#include "fakes/PlatformFakes.h"

#include <cstring>

using namespace drawtest;

namespace {

// SetUpTestSuite builds the global tables once for the whole suite. The tests below only read
// them, so no test depends on the order in which the others run.
class BlendTables : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { BuildBlendTables(); }
};

// A BlendDiffTable column is the difference plus 255. Column 0 is -255, 355 is +100 and 155 is
// -100. Entries are bytes taken modulo 256: 255 * -255 / 255 = -255 gives 1, and 128 * -100 / 255
// truncates to -50, giving 206. Column 511 would be a difference of +256, which no byte pair
// reaches. BlendInvMulTable scales by 255 - a, so row 200 applied to 100 is 100 * 55 / 255 = 21.
TEST_F(BlendTables, SpotValues)
{
    struct Case
    {
        const char* what;
        int actual;
        int expected;
    } cases[] = {
        {"BlendDiffTable[255][-255]", BlendDiffTable[255][0], 1},
        {"BlendDiffTable[128][+100]", BlendDiffTable[128][355], 50},
        {"BlendDiffTable[128][-100]", BlendDiffTable[128][155], 256 - 50},
        {"BlendDiffTable column 511", BlendDiffTable[200][511], 0},
        {"BlendMulTable[200][100]", BlendMulTable[200][100], 200 * 100 / 255},
        {"BlendInvMulTable[200][100]", BlendInvMulTable[200][100], 100 * 55 / 255},
        // 565 white at level 7: red 31*7/15 = 14, green 63*7/15 = 29, blue 14.
        {"Level565Table[7][0xFFFF]", Level565Table[7][0xFFFF], 14 << 11 | 29 << 5 | 14},
        {"Level555Table[7][0x7FFF]", Level555Table[7][0x7FFF], 14 << 10 | 14 << 5 | 14},
        {"Level555Table[9][0x8000]", Level555Table[9][0x8000], 0},
        {"Level565Table[0][0xFFFF]", Level565Table[0][0xFFFF], 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Level 15 is the identity. The 555 table also clears bit 15, so that bit never changes a levelled
// pixel: level 5 of p equals level 5 of p with bit 15 flipped.
TEST_F(BlendTables, RowsAndLevelsThatAreIdentities)
{
    for (int b = 0; b < 256; ++b) {
        ASSERT_EQ(BlendMulTable[255][b], b);
        ASSERT_EQ(BlendMulTable[0][b], 0);
        ASSERT_EQ(BlendInvMulTable[0][b], b);
    }
    for (int p = 0; p < 65536; ++p) {
        ASSERT_EQ(Level565Table[15][p], p);
        ASSERT_EQ(Level555Table[15][p], p & 0x7FFF);
        ASSERT_EQ(Level555Table[5][p], Level555Table[5][p ^ 0x8000]);
    }
}

// The loops step through a sample of destinations (by 5) and sources (by 3), so every sign of s -
// d is covered without the full 256 x 256 sweep.
TEST_F(BlendTables, DiffTableBlendsTowardTheSourceWithinTheByteRange)
{
    // d + entry(a, s - d) modulo 256 = d + trunc(a (s - d) / 255), computed
    // here independently of the table layout.
    for (int a : {0, 1, 77, 128, 254, 255})
        for (int d = 0; d < 256; d += 5)
            for (int s = 0; s < 256; s += 3) {
                const int expected = d + (a * (s - d)) / 255; // C++ division truncates toward zero
                // The column is s - d + 255, and the masked sum must land back in 0..255. For
                // example, a = 128, d = 200, s = 100 gives -50, and the result is 150.
                ASSERT_EQ((d + BlendDiffTable[a][s - d + 255]) & 255, expected) << a << " " << d << " " << s;
            }
}

class PaletteMatch : public ScreenTest
{
};

// The filler gives each index its own colour, then entries 3 and 7 are set to pure red and entry 9
// to (0, 0, 8). This tests both a tie and an exact match.
TEST_F(PaletteMatch, TiesGoToTheLowerIndex)
{
    SetDisplay(2);
    platform::PaletteEntry entries[256] = {};
    for (int i = 0; i < 256; ++i)
        entries[i] = platform::PaletteEntry{BYTE(i), BYTE(255 - i), BYTE(i / 2), 0};
    entries[3] = platform::PaletteEntry{255, 0, 0, 0};
    entries[7] = platform::PaletteEntry{255, 0, 0, 0};
    entries[9] = platform::PaletteEntry{0, 0, 8, 0};
    platform::SetSystemPalette(entries, 256);
    BuildPaletteMatchTable();
    // The 15-bit red 0x7C00 widens to (248, 0, 0): entries 3 and 7 are both
    // 7 away; nothing is nearer.
    EXPECT_EQ(PaletteMatchTable[0x7C00], 3);
    // The 15-bit value 1 is blue 1, which widens by a shift of 3 to blue 8.
    EXPECT_EQ(PaletteMatchTable[1], 9); // (0, 0, 8) exactly
}

// Mode 3 has no palette, so building leaves the 0x5A fill in place. Mode 2 builds the table, but
// it also leaves the fill when no screen device context is available. The fake clock and the
// context flag are restored before the last check, so later tests see the normal state.
TEST_F(PaletteMatch, DisplaysWithoutPaletteLeaveTheTable)
{
    SetDisplay(3);
    std::memset(PaletteMatchTable, 0x5A, sizeof PaletteMatchTable);
    BuildPaletteMatchTable();
    EXPECT_EQ(PaletteMatchTable[0], 0x5A);
    EXPECT_EQ(PaletteMatchTable[32767], 0x5A);
    platform::FakeClock clock;
    platform::SetClockSource(&clock);
    FakeDisplay().SetScreenDCAvailable(false);
    SetDisplay(2);
    BuildPaletteMatchTable();
    FakeDisplay().SetScreenDCAvailable(true);
    platform::SetClockSource(nullptr);
    EXPECT_EQ(PaletteMatchTable[12345], 0x5A);
}

} // namespace
