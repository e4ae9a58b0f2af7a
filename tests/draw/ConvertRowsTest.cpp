// The several-pixels-at-once rows of the converting copy between 565 words
// and the plain 32-bit layouts: every 565 word widened, and every value of
// each channel with every pair of the others (under changing fourth bytes)
// narrowed, in both byte orders.
#include "draw/pixel/ConvertRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The colour bytes of a pixel with red in byte r0 and blue in byte 2 - r0.
void PutRgb(BYTE* p, int r0, int r, int g, int b, int byte3)
{
    p[r0] = static_cast<BYTE>(r);
    p[1] = static_cast<BYTE>(g);
    p[2 - r0] = static_cast<BYTE>(b);
    p[3] = static_cast<BYTE>(byte3);
}

template <int R0> void CheckWiden()
{
    std::vector<BYTE> s(65536 * 2), d(65536 * 4, 0xAA);
    for (int i = 0; i < 65536; ++i) {
        s[2 * i] = static_cast<BYTE>(i);
        s[2 * i + 1] = static_cast<BYTE>(i >> 8);
    }
    const int done = pixel::rows::WidenRow565<R0>(d.data(), s.data(), 65536);
    ASSERT_TRUE(done == 0 || done == 65536) << done;
    for (int w = 0; w < done; ++w) {
        // Each channel's bits at the top of its byte, zeros below.
        BYTE expected[4];
        PutRgb(expected, R0, (w >> 11) << 3, ((w >> 5) & 63) << 2, (w & 31) << 3, 0);
        for (int c = 0; c < 4; ++c)
            ASSERT_EQ(d[4 * w + c], expected[c]) << "red byte " << R0 << " word " << w << " byte " << c;
    }
}

template <int R0> void CheckNarrow()
{
    // Green and blue through every pair, red through every value within each
    // green; byte 3 changes from pixel to pixel.
    std::vector<BYTE> s(65536 * 4), d(65536 * 2);
    auto red = [](int i) { return (i * 37 + (i >> 8)) & 255; };
    for (int i = 0; i < 65536; ++i)
        PutRgb(&s[4 * i], R0, red(i), i >> 8, i & 255, i * 13);
    const int done = pixel::rows::NarrowRow565<R0>(d.data(), s.data(), 65536);
    ASSERT_TRUE(done == 0 || done == 65536) << done;
    for (int i = 0; i < done; ++i) {
        const int r = red(i), g = i >> 8, b = i & 255;
        const int expected = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3);
        ASSERT_EQ(d[2 * i] | d[2 * i + 1] << 8, expected)
            << "red byte " << R0 << " r " << r << " g " << g << " b " << b;
    }
}

} // namespace

TEST(ConvertRows, Widen565)
{
    CheckWiden<2>();
    CheckWiden<0>();
}

TEST(ConvertRows, Narrow565)
{
    CheckNarrow<2>();
    CheckNarrow<0>();
}
