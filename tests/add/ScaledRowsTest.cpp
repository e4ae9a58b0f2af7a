// The vector rows of the weighted addition and the rectangle fade against
// the rules written out per channel, for every input they can get. Addition
// between plain 32-bit planes: channels 0-2 become min(255, d + s k / 255)
// with the product truncated, byte 3 keeps the destination's value; every
// weight k with a source row holding every byte value in every channel. The
// fade: every 16-bit word at every level (each channel c becomes c l / 15,
// 555 words lose bit 15), and every colour byte at every ratio (c r / 255,
// byte 3 set to 0 or 255).
#include "effect/add/ScaledRows.h"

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
        const int done = scaled::rows::AddScaledRow32(dst.data(), src.data(), 259, k);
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
        const int done = scaled::rows::LevelRow<Is555>(row.data(), 65536, l);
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
            const int done = scaled::rows::ScaleBytesRow32(row.data(), 256, r, alpha);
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
