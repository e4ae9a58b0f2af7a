// The four-pixel rows of the weighted addition between plain 32-bit planes
// against the rule written out per channel: channels 0-2 become
// min(255, d + s k / 255) with the product truncated, byte 3 keeps the
// destination's value. Every weight k is tried with a source row holding
// every byte value in every channel, so the arithmetic form of s k / 255 is
// checked for every input it can get.
#include "effect/add/AddRows.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// 256 pixels: channel c of pixel i is (i + 85 c) mod 256, byte 3 random;
// three more pixels for a tail the row leaves to the caller.
std::vector<BYTE> SourceRow(std::mt19937& rng)
{
    std::vector<BYTE> row(4 * 259);
    for (int i = 0; i < 259; ++i) {
        for (int c = 0; c < 3; ++c)
            row[4 * i + c] = static_cast<BYTE>((i + 85 * c) & 255);
        row[4 * i + 3] = static_cast<BYTE>(rng());
    }
    return row;
}

} // namespace

TEST(AddScaledRow32, EveryWeightAndEveryByteGiveTheTruncatedSaturatedSum)
{
    std::mt19937 rng(7);
    const std::vector<BYTE> src = SourceRow(rng);
    for (unsigned k = 0; k < 256; ++k) {
        std::vector<BYTE> dst(src.size());
        for (BYTE& b : dst)
            b = static_cast<BYTE>(rng());
        const std::vector<BYTE> before = dst;
        const int done = addsub::rows::AddScaledRow32(dst.data(), src.data(), 259, k);
        ASSERT_EQ(done % 4, 0);
        ASSERT_LE(done, 259);
#if defined(__SSE2__)
        ASSERT_EQ(done, 256) << "the vector form ran";
#endif
        for (int i = 0; i < done; ++i) {
            for (int c = 0; c < 3; ++c) {
                const unsigned sum = before[4 * i + c] + src[4 * i + c] * k / 255;
                ASSERT_EQ(dst[4 * i + c], sum > 255 ? 255u : sum)
                    << "k " << k << " pixel " << i << " byte " << c;
            }
            ASSERT_EQ(dst[4 * i + 3], before[4 * i + 3]) << "k " << k << " pixel " << i;
        }
        for (std::size_t b = 4 * static_cast<std::size_t>(done); b < dst.size(); ++b)
            ASSERT_EQ(dst[b], before[b]) << "the row wrote past the pixels it reports";
    }
}
