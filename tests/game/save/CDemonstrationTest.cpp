/*
 * Checks that serializing a CDemonstration writes head, the six values, valuesFlag and both tail
 * ints in that order, then each list as an int count followed by two-byte little-endian elements.
 * It also checks that loading the same buffer restores those fields, while headFlag and work stay
 * out of the stream.
 */
#include "game/save/CDemonstration.h"

#include "file/CSerialize.h"
#include "game/save/SaveImage.h"

#include <gtest/gtest.h>

TEST(CDemonstration, SerializeWritesItsFieldsInOrderAndReadsThemBack)
{
    CDemonstration out;
    out.head = 1;
    out.headFlag = 0x55;                          // not in the stream
    out.work[0] = out.work[1] = out.work[2] = 99; // not in the stream
    for (int i = 0; i < 6; ++i)
        out.values[i] = 10 + i;
    out.valuesFlag = 0x7E;
    out.tail[0] = 20;
    out.tail[1] = -21;
    out.firstList = {1, -2};
    out.secondList = {0x1234};

    CSerialize s;
    s.Serialize(out);
    ByteWriter expected;
    expected.Int(1).Int(10).Int(11).Int(12).Int(13).Int(14).Int(15).Byte(0x7E).Int(20).Int(-21);
    // For example, -2 as two bytes is 0xFFFE, so it is written low byte first as FE FF.
    expected.Int(2).Byte(0x01).Byte(0x00).Byte(0xFE).Byte(0xFF).Int(1).Byte(0x34).Byte(0x12);
    EXPECT_EQ(std::string(s.GetBuffer().begin(), s.GetBuffer().end()), expected.Get());

    s.StartLoad();
    CDemonstration in;
    s.Serialize(in);
    EXPECT_FALSE(s.IsFailed());
    EXPECT_EQ(in.head, 1);
    // headFlag is never written, so the fresh object keeps its zero after the load.
    EXPECT_EQ(in.headFlag, 0);
    EXPECT_EQ(in.values[5], 15);
    EXPECT_EQ(in.valuesFlag, 0x7E);
    EXPECT_EQ(in.tail[1], -21);
    EXPECT_EQ(in.firstList, out.firstList);
    EXPECT_EQ(in.secondList, out.secondList);
}
