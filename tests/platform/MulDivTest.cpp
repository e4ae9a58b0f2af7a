/*
 * Checks MulDiv: a times b divided by c, rounded half away from zero, with -1 for a zero divisor
 * or a result too large for int.
 */
#include "platform/MulDiv.h"

#include <gtest/gtest.h>

struct MulDivCase
{
    int a, b, c, expected;
};

TEST(MulDiv, RoundsHalfAwayFromZeroAndRefusesZeroAndOverflow)
{
    // 0x8000 / 65536 is exactly one half, so the first six rows hit the .5 tie in each sign
    // combination; the 0x7FFFFFFF row only comes out right if the product is kept in 64 bits
    // before dividing, and 0x40000000 x 4 = 2^32 is past int, so -1.
    const MulDivCase cases[] = {
        {3, 0x8000, 65536, 2},   // 1.5 -> 2
        {1, 0x7FFF, 65536, 0},   // 0.49998 -> 0
        {-3, 0x8000, 65536, -2}, // -1.5 -> -2
        {3, -0x8000, 65536, -2},
        {-3, -0x8000, 65536, 2},
        {3, 0x8000, -65536, -2},
        {5, 7, 2, 18}, // 17.5 -> 18
        {-5, 7, 2, -18},
        {10, 10, 3, 33},                                    // 33.33 -> 33
        {10, 20, 3, 67},                                    // 66.67 -> 67
        {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},   // 64-bit product
        {0x40000000, 4, 1, -1},                             // 2^32 does not fit
        {-0x40000000, 2, 1, static_cast<int>(0x80000000u)}, // exactly INT_MIN
        {1, 1, 0, -1},
        {0, 5, 7, 0},
    };
    for (const MulDivCase& k : cases)
        EXPECT_EQ(MulDiv(k.a, k.b, k.c), k.expected) << k.a << " * " << k.b << " / " << k.c;
}
