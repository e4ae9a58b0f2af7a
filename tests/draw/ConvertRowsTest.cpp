// The several-pixels-at-once rows of the converting copy between 565 words
// and the plain 32-bit layouts: every 565 word widened, and every value of
// each channel with every pair of the others (under changing fourth bytes)
// narrowed, in both byte orders.
#include "draw/pixel/ConvertRows.h"

#include <gtest/gtest.h>

#include <random>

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

namespace {

// Pixels of Bytes bytes: a run of keys, a run of others, then a mix, so that
// groups of every kind (all key, none, some) occur; the 32-bit key differs
// from its neighbours in byte 3 only, the 16-bit key in its high byte.
template <int Bytes> void CheckKeyedCopy()
{
    constexpr DWORD key = Bytes == 2 ? 0xF81Fu : 0x00FF00FFu;
    constexpr DWORD nearKey = Bytes == 2 ? 0xF91Fu : 0xFFFF00FFu;
    constexpr int w = 16 + 16 + 61;
    std::vector<DWORD> values;
    for (int i = 0; i < w; ++i) {
        DWORD v = i < 16       ? key
                  : i < 32     ? 0x1234u + i
                  : i % 3 == 0 ? key
                  : i % 3 == 1 ? nearKey
                               : 0x10000u * i + i;
        if (Bytes == 2) v &= 0xFFFF;
        values.push_back(v);
    }
    std::vector<BYTE> s(w * Bytes), d(w * Bytes);
    for (int i = 0; i < w; ++i)
        for (int b = 0; b < Bytes; ++b) {
            s[i * Bytes + b] = static_cast<BYTE>(values[i] >> (8 * b));
            d[i * Bytes + b] = static_cast<BYTE>(0xA0 + i + b);
        }
    const std::vector<BYTE> before = d;
    const int done = pixel::rows::KeyedCopyRow<Bytes>(d.data(), s.data(), w, key);
    ASSERT_TRUE(done == 0 || done == w - w % (16 / Bytes)) << done;
    for (int i = 0; i < w * Bytes; ++i) {
        const int pixel = i / Bytes;
        const BYTE expected = pixel >= done ? before[i] : values[pixel] == key ? before[i] : s[i];
        ASSERT_EQ(d[i], expected) << Bytes << "-byte pixel " << pixel << " byte " << i % Bytes;
    }
    // Rows that overlap are left to the pixel-by-pixel walk.
    EXPECT_EQ(pixel::rows::KeyedCopyRow<Bytes>(s.data() + Bytes, s.data(), w - 1, key), 0);
}

} // namespace

TEST(ConvertRows, KeyedCopyWithinOneLayout)
{
    CheckKeyedCopy<2>();
    CheckKeyedCopy<4>();
}

namespace {

// A row of random pixels, a quarter of them the key, with a run of key
// pixels from `start` for `length` pixels: every pixel not the key is copied,
// the others stay, whatever the runs of key the kernel's steps meet.
template <int Bytes> void CheckKeyRun(int start, int length)
{
    constexpr DWORD key = Bytes == 2 ? 0xF81Fu : 0x00FF00FFu;
    constexpr int w = 150;
    std::mt19937 rng(static_cast<unsigned>(start * 1000 + length));
    std::vector<DWORD> values(w);
    for (int i = 0; i < w; ++i) {
        const bool isKey = (i >= start && i < start + length) || rng() % 4 == 0;
        values[i] = isKey ? key : rng() & (Bytes == 2 ? 0xFFFFu : 0xFFFFFFFFu);
    }
    std::vector<BYTE> s(w * Bytes), d(w * Bytes);
    for (int i = 0; i < w; ++i)
        for (int b = 0; b < Bytes; ++b) {
            s[i * Bytes + b] = static_cast<BYTE>(values[i] >> (8 * b));
            d[i * Bytes + b] = static_cast<BYTE>(rng());
        }
    const std::vector<BYTE> before = d;
    const int done = pixel::rows::KeyedCopyRow<Bytes>(d.data(), s.data(), w, key);
    ASSERT_TRUE(done == 0 || done == w - w % (16 / Bytes)) << done;
    for (int i = 0; i < w * Bytes; ++i) {
        const int pixel = i / Bytes;
        const BYTE expected = pixel >= done || values[pixel] == key ? before[i] : s[i];
        ASSERT_EQ(d[i], expected) << Bytes << "-byte pixel " << pixel << " run " << start << "+" << length;
    }
}

} // namespace

TEST(ConvertRows, KeyedCopyOverRunsOfKey)
{
    for (const int start : {0, 3, 8, 13, 32, 70})
        for (const int length : {0, 7, 16, 31, 32, 64, 100}) {
            CheckKeyRun<2>(start, length);
            CheckKeyRun<4>(start, length);
        }
}
