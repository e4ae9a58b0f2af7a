/*
 * Checks CRand value by value against a separately written copy of the reference generator, for
 * several seeds and across repeated state regenerations. It also checks the serialized form, which
 * is the state words followed by the index, and that a reloaded generator continues the same
 * sequence. A never-seeded generator's stored index must restore to a state that starts like seed
 * 4357. A corrupted index must not make Get read outside the state.
 */
#include "file/CRand.h"

#include "file/CSerialize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
// The 1998 reference generator (sgenrand / genrand) transcribed on its own,
// with its mag01 table and its two-loop regeneration, to check CRand against.
class ReferenceMt
{
  public:
    // Each of the 624 words takes its top 16 bits from the current seed and its low 16 bits from
    // the top half of the next 69069 * seed + 1 step, two steps per word; mti = N makes the first
    // Next regenerate.
    explicit ReferenceMt(std::uint32_t seed)
    {
        for (int i = 0; i < N; i++) {
            mt[i] = seed & 0xffff0000u;
            seed = 69069u * seed + 1u;
            mt[i] |= (seed & 0xffff0000u) >> 16;
            seed = 69069u * seed + 1u;
        }
        mti = N;
    }
    std::uint32_t Next()
    {
        static const std::uint32_t mag01[2] = {0x0u, 0x9908b0dfu};
        std::uint32_t y;
        // Regeneration runs once per 624 outputs: the first loop pairs kk with kk + M, the second
        // wraps to kk + M - N, and the last word pairs with word 0.
        if (mti >= N) {
            int kk;
            for (kk = 0; kk < N - M; kk++) {
                y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7fffffffu);
                mt[kk] = mt[kk + M] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            for (; kk < N - 1; kk++) {
                y = (mt[kk] & 0x80000000u) | (mt[kk + 1] & 0x7fffffffu);
                mt[kk] = mt[kk + (M - N)] ^ (y >> 1) ^ mag01[y & 0x1];
            }
            y = (mt[N - 1] & 0x80000000u) | (mt[0] & 0x7fffffffu);
            mt[N - 1] = mt[M - 1] ^ (y >> 1) ^ mag01[y & 0x1];
            mti = 0;
        }
        y = mt[mti++];
        // Tempering shifts and masks the raw state word before it is returned.
        y ^= (y >> 11);
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= (y >> 18);
        return y;
    }

  private:
    static constexpr int N = 624, M = 397;
    std::uint32_t mt[N];
    int mti;
};
} // namespace

TEST(CRand, MatchesTheReferenceForSeveralSeedsAcrossRegenerations)
{
    // 2000 values force four regenerations, at values 0, 624, 1248 and 1872; the seeds include 0
    // and the largest 32-bit value.
    for (std::uint32_t seed : {4357u, 0u, 1u, 19650218u, 0xFFFFFFFFu}) {
        ReferenceMt ref(seed);
        CRand r;
        r.SetSeed(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(r.Get(), ref.Next()) << "seed " << seed << " value " << i;
    }
}

TEST(CRand, UnseededEqualsSeed4357)
{
    CRand unseeded;
    CRand seeded;
    seeded.SetSeed(4357);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(unseeded.Get(), seeded.Get());
}

TEST(CRand, SerializedStateIs2500BytesAndRepeatsAfterReload)
{
    CRand r;
    r.SetSeed(12345);
    // 700 - 624 leaves the index at 76 in the second block.
    for (int i = 0; i < 700; ++i)
        r.Get(); // index in the middle of a block
    CSerialize s;
    s.Serialize(r);
    // 624 state words of 4 bytes plus a 4-byte index: 624 * 4 + 4 = 2500.
    EXPECT_EQ(s.GetBuffer().size(), 2500u);
    std::vector<std::uint32_t> expected;
    for (int i = 0; i < 1000; ++i)
        expected.push_back(r.Get());

    CRand restored;
    s.StartLoad();
    s.Serialize(restored);
    ASSERT_FALSE(s.IsFailed());
    for (std::uint32_t e : expected)
        ASSERT_EQ(restored.Get(), e);
}

TEST(CRand, NeverSeededStateSerializesItsIndex625)
{
    CRand r;
    CSerialize s;
    s.Serialize(r);
    const auto& b = s.GetBuffer();
    ASSERT_EQ(b.size(), 2500u);
    // The index is stored last, at bytes 2496 to 2499, low byte first.
    EXPECT_EQ(b[2496], 0x71); // 625 = 0x271
    EXPECT_EQ(b[2497], 0x02);
    CRand restored;
    restored.SetSeed(99);
    s.StartLoad();
    s.Serialize(restored);
    CRand reference;
    reference.SetSeed(4357);
    // Loading the unseeded state overwrites seed 99, and the first Get then gives the same value
    // as a fresh seed of 4357.
    EXPECT_EQ(restored.Get(), reference.Get());
}

TEST(CRand, LyingIndexInAStreamDoesNotReadOutsideTheState)
{
    CRand r;
    r.SetSeed(1);
    CSerialize s;
    s.Serialize(r);
    auto& b = s.GetBuffer();
    // 0x80 in every byte makes the index negative as a signed int; there is no assertion, the test
    // relies on Get running without an out-of-bounds access.
    for (int k = 0; k < 4; ++k)
        b[2496 + k] = 0x80; // index = a large negative number
    CRand restored;
    s.StartLoad();
    s.Serialize(restored);
    restored.Get(); // regenerates instead of indexing outside the state
}
