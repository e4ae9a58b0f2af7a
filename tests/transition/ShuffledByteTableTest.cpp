// The shuffled byte table: its fixed bytes and the one reseeding of the
// shared generator when the table is first made.
#include "RecordingPlane.h"

#include "effect/transition/ShuffledByteTable.h"
#include "effect/transition/TransitionBlt.h"
#include "platform/Rand.h"
#include "util/CosTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

// The generator's recurrence, written out here: v = v * 214013 + 2531011,
// result (v >> 16) & 32767.
struct Lcg
{
    std::uint32_t v;
    int Next()
    {
        v = v * 214013u + 2531011u;
        return static_cast<int>((v >> 16) & 32767u);
    }
};

// The value the shared generator gives right after the table was built.
int DrawAfterTable()
{
    Lcg g{0};
    for (int i = 0; i < 256; ++i)
        g.Next();
    return g.Next();
}

TEST(ShuffledByteTable, BytesComeFromSeedZero)
{
    BYTE bytes[256] = {};
    platform::SRand(12345);
    EXPECT_EQ(BuildShuffledBytes(bytes), bytes);
    const BYTE first[16] = {38, 39, 246, 133, 151, 21, 173, 29, 210, 148, 221, 196, 118, 25, 57, 49};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(bytes[i], first[i]) << i;
    const BYTE last[4] = {56, 229, 156, 177};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bytes[252 + i], last[i]);
    Lcg g{0};
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(bytes[i], g.Next() & 255) << i;
    EXPECT_EQ(std::set<int>(bytes, bytes + 256).size(), 167u);
    // Building reseeds the shared generator.
    EXPECT_EQ(platform::Rand(), DrawAfterTable());
}

TEST(ShuffledByteTable, MadeOnceAndReseedsOnlyThen)
{
    ReleaseShuffledByteTable();
    platform::SRand(999);
    const BYTE* table = GetShuffledByteTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table[0], 38);
    EXPECT_EQ(table[255], 177);
    EXPECT_EQ(platform::Rand(), DrawAfterTable());
    EXPECT_EQ(CosTable[0], 65536);
    EXPECT_EQ(CosTable[256], -65536);

    platform::SRand(5);
    EXPECT_EQ(GetShuffledByteTable(), table);
    Lcg g{5};
    EXPECT_EQ(platform::Rand(), g.Next());
}

TEST(ShuffledByteTable, FirstBlockEffectReseedsEvenOnAnEmptySource)
{
    for (int n = 55; n <= 68; ++n) {
        ReleaseShuffledByteTable();
        transitiontest::RecordingPlane dst(64, 48);
        transitiontest::RecordingPlane src(0, 0);
        platform::SRand(4242);
        EXPECT_EQ(TransitionBlt(n, &dst, &src, 0, 0, 128, 0, 255, nullptr), 0);
        EXPECT_TRUE(dst.calls.empty());
        EXPECT_EQ(platform::Rand(), DrawAfterTable()) << "effect " << n;
        // Later calls leave the generator alone.
        platform::SRand(7);
        TransitionBlt(n, &dst, &src, 0, 0, 128, 0, 255, nullptr);
        Lcg g{7};
        EXPECT_EQ(platform::Rand(), g.Next()) << "effect " << n;
    }
}

TEST(ShuffledByteTable, NoisyEffectAfterTheFirstBlockEffectDrawsFromTheReseededGenerator)
{
    ReleaseShuffledByteTable();
    transitiontest::RecordingPlane dst(64, 48);
    transitiontest::RecordingPlane src(16, 4);
    transitiontest::RecordingPlane none(0, 0);
    platform::SRand(31337);
    TransitionBlt(58, &dst, &none, 0, 0, 100, 0, 255, nullptr);
    TransitionBlt(7, &dst, &src, 0, 0, 128, 0, 255, nullptr);
    // Effect 7 shows a 4 x 2 cell when its random byte is at most the phase.
    Lcg g{0};
    for (int i = 0; i < 256; ++i)
        g.Next();
    std::vector<std::string> expected;
    for (int r = 0; r < 4; r += 2)
        for (int c = 0; c < 16; c += 4)
            if ((g.Next() & 255) <= 128)
                expected.push_back("Copy " + std::to_string(c) + " " + std::to_string(r) + " " +
                                   std::to_string(c) + "," + std::to_string(r) + "," + std::to_string(c + 4) +
                                   "," + std::to_string(r + 2) + " - - -");
    EXPECT_EQ(dst.calls, expected);
}

} // namespace
