/*
 * Checks Rand and SRand: seed 0 gives a fixed eight-value sequence, and reseeding with one value
 * repeats its output, which stays within 0..32767.
 */
#include "platform/Rand.h"

#include <gtest/gtest.h>

TEST(KitRand, SeedZeroGivesTheLcgSequence)
{
    platform::SRand(0);
    const int expected[] = {38, 7719, 21238, 2437, 8855, 11797, 8365, 32285};
    for (int e : expected)
        EXPECT_EQ(platform::Rand(), e);
}

TEST(KitRand, ReseedingRepeatsAndValuesStayIn15Bits)
{
    platform::SRand(12345);
    int first[100];
    for (int& v : first) {
        v = platform::Rand();
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 32767);
    }
    platform::SRand(12345);
    for (int v : first)
        EXPECT_EQ(platform::Rand(), v);
}
