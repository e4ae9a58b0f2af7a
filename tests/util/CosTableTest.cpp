/*
 * Checks that InitCosTable fills CosTable with cos(i * pi / 256) * 65536 cut toward zero, so index
 * 64 stores 46340, and that a second call does not rebuild it.
 */
#include "util/CosTable.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CosTable, EntriesAreTruncatedTowardZero)
{
    InitCosTable();
    struct
    {
        int index, value;
    } const cases[] = {{0, 65536}, {64, 46340},  {128, 0},   {192, -46340}, {256, -65536},
                       {384, 0},   {511, 65531}, {1, 65531}, {255, -65531}};
    for (const auto& c : cases)
        EXPECT_EQ(CosTable[c.index], c.value) << c.index;
}

TEST(CosTable, SecondInitLeavesTheTableAlone)
{
    InitCosTable();
    CosTable[5] = 123;
    InitCosTable();
    EXPECT_EQ(CosTable[5], 123);
    // Restores entry 5 so later tests see the real table.
    CosTable[5] = static_cast<int>(std::cos(5 * 3.14159265358979323846 / 256.0) * 65536.0);
}
