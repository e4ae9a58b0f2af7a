// The vector rows of the rectangle fade against the rules written out per
// channel, for every input they can get: every 16-bit word at every level
// (each channel c becomes c l / 15, 555 words lose bit 15), and every colour
// byte at every ratio (c r / 255, byte 3 set to 0 or 255).
#include "effect/add/FadeRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

DWORD Level16(DWORD w, unsigned l, bool is555)
{
    const int gBits = is555 ? 5 : 6;
    const unsigned r = (w >> (5 + gBits)) & 31, g = (w >> 5) & ((1u << gBits) - 1), b = w & 31;
    return (r * l / 15) << (5 + gBits) | (g * l / 15) << 5 | (b * l / 15);
}

template <bool Is555> void CheckEveryWordAtEveryLevel()
{
    for (unsigned l = 0; l < 16; ++l) {
        std::vector<BYTE> row(2 * 65536);
        for (unsigned w = 0; w < 65536; ++w) {
            row[2 * w] = static_cast<BYTE>(w);
            row[2 * w + 1] = static_cast<BYTE>(w >> 8);
        }
        const int done = fade::rows::LevelRow<Is555>(row.data(), 65536, l);
#if defined(__SSE2__)
        ASSERT_EQ(done, 65536) << "the vector form ran";
#endif
        for (int w = 0; w < done; ++w) {
            const DWORD got = row[2 * w] | static_cast<DWORD>(row[2 * w + 1]) << 8;
            ASSERT_EQ(got, Level16(static_cast<DWORD>(w), l, Is555)) << "level " << l << " word " << w;
        }
    }
}

} // namespace

TEST(FadeRows, Every565WordAtEveryLevel)
{
    CheckEveryWordAtEveryLevel<false>();
}

TEST(FadeRows, Every555WordAtEveryLevel)
{
    CheckEveryWordAtEveryLevel<true>();
}

TEST(FadeRows, EveryColourByteAtEveryRatio)
{
    for (bool alpha : {false, true}) {
        for (unsigned r = 0; r < 256; ++r) {
            // 256 pixels, channel c of pixel i is (i + 85 c) mod 256, byte 3 arbitrary.
            std::vector<BYTE> row(4 * 256);
            for (int i = 0; i < 256; ++i) {
                for (int c = 0; c < 3; ++c)
                    row[4 * i + c] = static_cast<BYTE>((i + 85 * c) & 255);
                row[4 * i + 3] = static_cast<BYTE>(i * 7);
            }
            const std::vector<BYTE> before = row;
            const int done = fade::rows::ScaleBytesRow32(row.data(), 256, r, alpha);
#if defined(__SSE2__)
            ASSERT_EQ(done, 256) << "the vector form ran";
#endif
            for (int i = 0; i < done; ++i) {
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(row[4 * i + c], before[4 * i + c] * r / 255) << "ratio " << r << " pixel " << i;
                ASSERT_EQ(row[4 * i + 3], alpha ? 255 : 0);
            }
        }
    }
}
