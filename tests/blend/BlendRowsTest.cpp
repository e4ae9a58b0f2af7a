// The several-pixels-at-once row kernels of the blends against the written
// rules, exhaustively over every byte pair, weight and alpha they can meet
// (the row tests of the operations only see random samples).
#include "BlendModel.h"

#include "effect/blend/BlendRows.h"
#include "effect/blend/BlendRowsAvx2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace blendmodel;

namespace {

// Every (source, destination) byte pair once: source i & 255, destination
// i >> 8.
void AllBytePairs(std::vector<BYTE>& s, std::vector<BYTE>& d)
{
    s.resize(65536);
    d.resize(65536);
    for (int i = 0; i < 65536; ++i) {
        s[i] = static_cast<BYTE>(i);
        d[i] = static_cast<BYTE>(i >> 8);
    }
}

// Every (source, destination) byte pair in bytes 0-2 of 65536 pixels, rotated
// so that each byte position sees every pair; byte 3 of pixel i is
// sourceTop(i) and destinationTop(i).
template <class SourceTop, class DestinationTop>
void RotatedBytePairs(std::vector<BYTE>& s, std::vector<BYTE>& d, SourceTop sourceTop,
                      DestinationTop destinationTop)
{
    s.assign(65536 * 4, 0);
    d.assign(65536 * 4, 0);
    for (int i = 0; i < 65536; ++i) {
        for (int c = 0; c < 3; ++c) {
            const int j = (i + c * 21845) & 0xFFFF;
            s[4 * i + c] = static_cast<BYTE>(j);
            d[4 * i + c] = static_cast<BYTE>(j >> 8);
        }
        s[4 * i + 3] = static_cast<BYTE>(sourceTop(i));
        d[4 * i + 3] = static_cast<BYTE>(destinationTop(i));
    }
}

} // namespace

TEST(BlendRows, BytesAtOneWeight)
{
    for (int k = 0; k < 256; ++k) {
        for (const bool clearByte3 : {false, true}) {
            std::vector<BYTE> s, d;
            AllBytePairs(s, d);
            const std::vector<BYTE> before = d;
            const int done =
                blend::rows::MoveBytesRow(d.data(), s.data(), 65536, static_cast<unsigned>(k), clearByte3);
            ASSERT_TRUE(done == 0 || done == 65536) << done;
            for (int i = 0; i < done; ++i) {
                const int expected =
                    clearByte3 && i % 4 == 3 ? 0 : Move(before[i], s[i], clearByte3 && i % 4 == 3 ? 0 : k);
                ASSERT_EQ(d[i], expected) << "k " << k << " s " << int(s[i]) << " d " << int(before[i]);
            }
        }
    }
}

TEST(BlendRows, PlainPixelsAtOneWeight)
{
    // Every (source, destination) byte pair, rotated through bytes 0-2, at
    // every weight (a few pairs give way to the key); odd weights are keyed
    // with pixel 1000 (all 32 bits), and every pixel equal to it stays whole.
    std::vector<BYTE> s, d;
    RotatedBytePairs(
        s, d, [](int i) { return i & 1 ? 0 : i * 3; }, [](int i) { return i * 7; });
    // The key here and there, and as a run of sixteen pixels; near it (one
    // byte off, in byte 0 or byte 3) a pixel blends.
    for (int i = 0; i < 65536; i += 97) {
        std::copy_n(&s[4 * 1000], 4, &s[4 * i]);
        if (i + 50 >= 65536) continue;
        std::copy_n(&s[4 * 1000], 4, &s[4 * (i + 40)]);
        s[4 * (i + 40)] ^= 1;
        std::copy_n(&s[4 * 1000], 4, &s[4 * (i + 50)]);
        s[4 * (i + 50) + 3] ^= 0x80;
    }
    for (int i = 2000; i < 2016; ++i)
        std::copy_n(&s[4 * 1000], 4, &s[4 * i]);
    auto pixel = [&](int i) { return Word(&s[4 * i]) | static_cast<DWORD>(Word(&s[4 * i + 2])) << 16; };
    const DWORD key = pixel(1000);
    for (int k = 0; k < 256; ++k) {
        const bool keyed = k % 2 == 1;
        std::vector<BYTE> out = d;
        const int done = blend::rows::MovePixelsRow(out.data(), s.data(), 65536, static_cast<unsigned>(k),
                                                    keyed ? &key : nullptr);
        ASSERT_TRUE(done == 0 || done == 65536) << done;
        std::vector<BYTE> expected = d;
        for (int i = 0; i < done; ++i) {
            if (keyed && pixel(i) == key) continue;
            for (int c = 0; c < 3; ++c)
                expected[4 * i + c] = static_cast<BYTE>(Move(d[4 * i + c], s[4 * i + c], k));
            expected[4 * i + 3] = 0;
        }
        ASSERT_TRUE(out == expected) << "k " << k << " keyed " << keyed;
    }
}

namespace {

using AlphaRow = int (*)(BYTE* d, const BYTE* s, int w, unsigned r, bool full);

// Each source alpha over every byte pair; the byte pairs sit in bytes 0-2 of
// the pixels (rotated so that each byte position sees every pair). A kernel
// does all pixels or, where the build lacks its form, none.
void CheckPixelsByTheirAlpha(AlphaRow row)
{
    for (int a = 0; a < 256; ++a) {
        std::vector<BYTE> s, d;
        RotatedBytePairs(
            s, d, [a](int) { return a; }, [](int i) { return i * 7; });
        std::vector<BYTE> expected = d;
        const int done = row(d.data(), s.data(), 65536, 255, true);
        ASSERT_TRUE(done == 0 || done == 65536) << done;
        for (int i = 0; i < 4 * done; ++i)
            expected[i] = static_cast<BYTE>(i % 4 == 3 ? 0 : Move(expected[i], s[i], a));
        ASSERT_TRUE(d == expected) << "alpha " << a;
    }
}

// Source byte 255 over destination byte 0 moves by exactly the weight
// MUL[alpha][ratio]; the other two bytes check the move itself.
void CheckAlphaScaledByARatio(AlphaRow row)
{
    for (int r = 0; r < 256; ++r) {
        std::vector<BYTE> s, d;
        for (int a = 0; a < 256; ++a) {
            s.insert(s.end(), {255, 0, 200, static_cast<BYTE>(a)});
            d.insert(d.end(), {0, 255, 13, 77});
        }
        const int done = row(d.data(), s.data(), 256, static_cast<unsigned>(r), false);
        ASSERT_TRUE(done == 0 || done == 256) << done;
        for (int a = 0; a < done; ++a) {
            const int k = Mul(a, r);
            const std::vector<BYTE> expected{static_cast<BYTE>(k), static_cast<BYTE>(Move(255, 0, k)),
                                             static_cast<BYTE>(Move(13, 200, k)), 0};
            ASSERT_EQ(std::vector<BYTE>(d.begin() + 4 * a, d.begin() + 4 * a + 4), expected)
                << "alpha " << a << " ratio " << r;
        }
    }
}

// A row of w random pixels through the chosen kernel: the pixels it reports
// done are the rule's, the rest untouched.
void CheckChosenRow(int w)
{
    std::mt19937 rng(static_cast<unsigned>(w));
    std::vector<BYTE> s(4 * w + 4), d(4 * w + 4);
    for (BYTE& b : s)
        b = static_cast<BYTE>(rng());
    for (BYTE& b : d)
        b = static_cast<BYTE>(rng());
    const std::vector<BYTE> before = d;
    const int done = blend::rows::MoveByAlphaRowBest(d.data(), s.data(), w, 255, true);
    ASSERT_LE(done, w);
    ASSERT_GE(done, 0);
#if defined(__SSE2__)
    ASSERT_EQ(done, w & ~3) << "width " << w;
#endif
    for (int i = 0; i < 4 * done; ++i)
        ASSERT_EQ(d[i], i % 4 == 3 ? 0 : Move(before[i], s[i], s[i | 3])) << "width " << w << " byte " << i;
    for (std::size_t i = 4 * static_cast<std::size_t>(done); i < d.size(); ++i)
        ASSERT_EQ(d[i], before[i]) << "width " << w << " byte " << i << " written past the pixels done";
}

} // namespace

TEST(BlendRows, PixelsByTheirAlpha)
{
    CheckPixelsByTheirAlpha(&blend::rows::MoveByAlphaRow);
}

TEST(BlendRows, AlphaScaledByARatio)
{
    CheckAlphaScaledByARatio(&blend::rows::MoveByAlphaRow);
}

// The AVX2 forms against the same rules, on processors that run them.
TEST(BlendRowsAvx2, PixelsByTheirAlpha)
{
    if (!blend::rows::Avx2RowsUsable()) GTEST_SKIP() << "this processor has no AVX2";
    CheckPixelsByTheirAlpha(&blend::rows::MoveByAlphaRowAvx2);
}

TEST(BlendRowsAvx2, AlphaScaledByARatio)
{
    if (!blend::rows::Avx2RowsUsable()) GTEST_SKIP() << "this processor has no AVX2";
    CheckAlphaScaledByARatio(&blend::rows::MoveByAlphaRowAvx2);
}

// The chosen kernel (AVX2 where usable) over widths that end inside an
// eight-pixel and a four-pixel step: the SSE2 form takes over the rest.
TEST(BlendRows, ChosenAlphaRowFinishesWhatTheWideStepsLeave)
{
    for (const int w : {0, 3, 4, 7, 8, 13, 15, 16, 21})
        CheckChosenRow(w);
}

TEST(BlendRows, SixteenBitWordsByAlphaLevels)
{
    for (const bool is555 : {false, true}) {
        const int greens = is555 ? 32 : 64;
        for (int a = 0; a < 256; ++a) { // the kernels read the low four bits of the alpha byte
            // Every pair of channel values, each in all three channels.
            std::vector<BYTE> s, d;
            for (int x = 0; x < greens; ++x) {
                for (int y = 0; y < greens; ++y) {
                    const int sw = is555 ? ((x & 31) << 10 | x << 5 | (x & 31) | (y & 1) << 15)
                                         : ((x & 31) << 11 | x << 5 | (x & 31));
                    const int dw = is555 ? ((y & 31) << 10 | y << 5 | (y & 31) | (x & 1) << 15)
                                         : ((y & 31) << 11 | y << 5 | (y & 31));
                    s.insert(s.end(), {static_cast<BYTE>(sw), static_cast<BYTE>(sw >> 8),
                                       static_cast<BYTE>(a), static_cast<BYTE>(x * 37)});
                    d.insert(d.end(), {static_cast<BYTE>(dw), static_cast<BYTE>(dw >> 8)});
                }
            }
            const int w = greens * greens;
            const std::vector<BYTE> before = d;
            const int done = is555 ? blend::rows::AlphaLevelsRow<true>(d.data(), s.data(), w)
                                   : blend::rows::AlphaLevelsRow<false>(d.data(), s.data(), w);
            ASSERT_TRUE(done == 0 || done == w) << done;
            for (int i = 0; i < done; ++i) {
                const int l = a & 15;
                const int expected = Level(is555, 15 - l, Word(before.data() + 2 * i)) +
                                     Level(is555, l, Word(s.data() + 4 * i));
                ASSERT_EQ(Word(d.data() + 2 * i), expected)
                    << "555 " << is555 << " alpha byte " << a << " pixel " << i;
            }
        }
    }
}

TEST(BlendRows, BytesAtTwoRatios)
{
    // Every (source, destination) byte pair at every source ratio; the
    // destination ratio runs through every value too (7 rs + 3 modulo 256
    // meets each once), so that every (ratio, byte) product is met on both
    // sides; the pairs rotate through bytes 0-2 of the pixels. Odd source
    // ratios are keyed: the key is pixel 1000 and every pixel equal to it
    // stays.
    std::vector<BYTE> s, d;
    RotatedBytePairs(
        s, d, [](int i) { return i * 3; }, [](int i) { return i * 7; });
    auto pixel = [&](int i) { return Word(&s[4 * i]) | static_cast<DWORD>(Word(&s[4 * i + 2])) << 16; };
    const DWORD key = pixel(1000);
    for (int rs = 0; rs < 256; ++rs) {
        const int rd = (rs * 7 + 3) & 255;
        const bool keyed = rs % 2 == 1;
        std::vector<BYTE> out = d;
        const int done =
            blend::rows::TwoRatioBytesRow(out.data(), s.data(), 65536, rs, rd, keyed ? &key : nullptr);
        ASSERT_TRUE(done == 0 || done == 65536) << done;
        std::vector<BYTE> expected = d;
        for (int i = 0; i < done; ++i) {
            if (keyed && pixel(i) == key) continue;
            for (int c = 0; c < 3; ++c)
                expected[4 * i + c] = static_cast<BYTE>(Mul(rs, s[4 * i + c]) + Mul(rd, d[4 * i + c]));
            expected[4 * i + 3] = 0;
        }
        ASSERT_TRUE(out == expected) << "rs " << rs << " rd " << rd << " keyed " << keyed;
    }
}

TEST(BlendRows, SixteenBitWordsAtTwoLevels)
{
    // Every source word and every destination word at every level on each
    // side (the destination level 7 ls + 3 modulo 16 meets each once); odd
    // source levels are keyed with the key word 0x1234.
    const DWORD key = 0x1234;
    std::vector<BYTE> s(65536 * 2), d(65536 * 2);
    for (int i = 0; i < 65536; ++i) {
        const unsigned dw = (static_cast<unsigned>(i) * 40503u + 17u) & 0xFFFFu; // every word once
        s[2 * i] = static_cast<BYTE>(i);
        s[2 * i + 1] = static_cast<BYTE>(i >> 8);
        d[2 * i] = static_cast<BYTE>(dw);
        d[2 * i + 1] = static_cast<BYTE>(dw >> 8);
    }
    for (const bool is555 : {false, true}) {
        for (int ls = 0; ls < 16; ++ls) {
            const int ld = (ls * 7 + 3) & 15;
            const DWORD* k = ls % 2 == 1 ? &key : nullptr;
            std::vector<BYTE> out = d;
            const int done = is555 ? blend::rows::TwoLevelsRow<true>(out.data(), s.data(), 65536, ls, ld, k)
                                   : blend::rows::TwoLevelsRow<false>(out.data(), s.data(), 65536, ls, ld, k);
            ASSERT_TRUE(done == 0 || done == 65536) << done;
            for (int i = 0; i < done; ++i) {
                const int sw = Word(s.data() + 2 * i), dw = Word(d.data() + 2 * i);
                const int expected = k && sw == static_cast<int>(key)
                                         ? dw
                                         : (Level(is555, ls, sw) + Level(is555, ld, dw)) & 0xFFFF;
                ASSERT_EQ(Word(out.data() + 2 * i), expected)
                    << "555 " << is555 << " levels " << ls << "/" << ld << " source " << sw;
            }
        }
    }
}

namespace {

using LevelsByAlphaRow = int (*)(BYTE* d, const BYTE* s, int w, unsigned r, bool is555);

int SseLevelsByAlpha(BYTE* d, const BYTE* s, int w, unsigned r, bool is555)
{
    return is555 ? blend::rows::AlphaLevelsRow<true>(d, s, w, r)
                 : blend::rows::AlphaLevelsRow<false>(d, s, w, r);
}

// The level of an alpha-16 pixel's 4-bit alpha at a ratio: MUL[r][16 a] >> 4.
int ScaledLevel(int r, int a)
{
    return Mul(r, 16 * a) >> 4;
}

// At every ratio, every pair of channel values (each in all three channels)
// with the alphas changing from pixel to pixel, so that the pixels of one
// step meet different levels; over the ratios each pair meets every alpha.
// The first sixteen pixels are clear and the next sixteen solid.
void CheckLevelsByScaledAlpha(LevelsByAlphaRow row)
{
    for (const bool is555 : {false, true}) {
        const int greens = is555 ? 32 : 64;
        const int w = greens * greens;
        std::vector<BYTE> s(4 * w), d(2 * w);
        for (int x = 0; x < greens; ++x) {
            for (int y = 0; y < greens; ++y) {
                const int i = x * greens + y;
                const int sw = is555 ? ((x & 31) << 10 | x << 5 | (x & 31) | (y & 1) << 15)
                                     : ((x & 31) << 11 | x << 5 | (x & 31));
                const int dw = is555 ? ((y & 31) << 10 | y << 5 | (y & 31) | (x & 1) << 15)
                                     : ((y & 31) << 11 | y << 5 | (y & 31));
                s[4 * i] = static_cast<BYTE>(sw);
                s[4 * i + 1] = static_cast<BYTE>(sw >> 8);
                s[4 * i + 3] = static_cast<BYTE>(x * 37);
                d[2 * i] = static_cast<BYTE>(dw);
                d[2 * i + 1] = static_cast<BYTE>(dw >> 8);
            }
        }
        for (int r = 0; r < 256; ++r) {
            std::vector<int> alpha(w);
            for (int i = 0; i < w; ++i) {
                alpha[i] = i < 16 ? 0 : i < 32 ? 15 : (7 * i + r) & 15;
                s[4 * i + 2] = static_cast<BYTE>(alpha[i] | (i & 3) << 4); // high bits ignored
            }
            std::vector<BYTE> out = d;
            const int done = row(out.data(), s.data(), w, static_cast<unsigned>(r), is555);
            ASSERT_TRUE(done == 0 || done == w) << done;
            for (int i = 0; i < done; ++i) {
                const int l = ScaledLevel(r, alpha[i]);
                const int expected =
                    Level(is555, 15 - l, Word(d.data() + 2 * i)) + Level(is555, l, Word(s.data() + 4 * i));
                ASSERT_EQ(Word(out.data() + 2 * i), expected)
                    << "555 " << is555 << " ratio " << r << " alpha " << alpha[i] << " pixel " << i;
            }
        }
    }
}

} // namespace

TEST(BlendRows, SixteenBitWordsByScaledAlphaLevels)
{
    CheckLevelsByScaledAlpha(&SseLevelsByAlpha);
}

TEST(BlendRowsAvx2, SixteenBitWordsByScaledAlphaLevels)
{
    if (!blend::rows::Avx2RowsUsable()) GTEST_SKIP() << "this processor has no AVX2";
    CheckLevelsByScaledAlpha(&blend::rows::AlphaLevelsRowAvx2);
}

TEST(BlendRows, ChosenLevelsRowFinishesWhatTheWideStepsLeave)
{
    // Random pixels over widths that end inside a sixteen- and an
    // eight-pixel step: the pixels reported done are the rule's, the rest
    // untouched.
    for (const bool is555 : {false, true}) {
        for (const int w : {0, 7, 8, 15, 16, 23, 24, 31, 40}) {
            std::mt19937 rng(static_cast<unsigned>(w));
            std::vector<BYTE> s(4 * w + 4), d(2 * w + 4);
            for (BYTE& b : s)
                b = static_cast<BYTE>(rng());
            for (BYTE& b : d)
                b = static_cast<BYTE>(rng());
            const std::vector<BYTE> before = d;
            const unsigned r = rng() & 255;
            const int done = blend::rows::AlphaLevelsRowBest(d.data(), s.data(), w, r, is555);
            ASSERT_GE(done, 0);
            ASSERT_LE(done, w);
#if defined(__SSE2__)
            ASSERT_EQ(done, w & ~7) << "width " << w;
#endif
            for (int i = 0; i < done; ++i) {
                const int l = ScaledLevel(static_cast<int>(r), s[4 * i + 2] & 15);
                ASSERT_EQ(Word(d.data() + 2 * i), Level(is555, 15 - l, Word(before.data() + 2 * i)) +
                                                      Level(is555, l, Word(s.data() + 4 * i)))
                    << "555 " << is555 << " width " << w << " pixel " << i;
            }
            for (std::size_t i = 2 * static_cast<std::size_t>(done); i < d.size(); ++i)
                ASSERT_EQ(d[i], before[i])
                    << "width " << w << " byte " << i << " written past the pixels done";
        }
    }
}

TEST(BlendRows, SixteenBitWordsAtOneLevel)
{
    // Every source word over a destination word, at every level; every fifth
    // destination equals its source (left alone), and odd levels are keyed
    // with the key word 0x1234 (left alone too).
    const DWORD key = 0x1234;
    std::vector<BYTE> s(65536 * 2), d(65536 * 2);
    for (int i = 0; i < 65536; ++i) {
        const unsigned dw =
            i % 5 == 0 ? static_cast<unsigned>(i) : (static_cast<unsigned>(i) * 40503u + 17u) & 0xFFFFu;
        s[2 * i] = static_cast<BYTE>(i);
        s[2 * i + 1] = static_cast<BYTE>(i >> 8);
        d[2 * i] = static_cast<BYTE>(dw);
        d[2 * i + 1] = static_cast<BYTE>(dw >> 8);
    }
    for (const bool is555 : {false, true}) {
        for (int l = 0; l < 16; ++l) {
            const DWORD* k = l % 2 == 1 ? &key : nullptr;
            std::vector<BYTE> out = d;
            const int done = is555 ? blend::rows::LevelsRow<true>(out.data(), s.data(), 65536, l, k)
                                   : blend::rows::LevelsRow<false>(out.data(), s.data(), 65536, l, k);
            ASSERT_TRUE(done == 0 || done == 65536) << done;
            for (int i = 0; i < done; ++i) {
                const int sw = Word(s.data() + 2 * i), dw = Word(d.data() + 2 * i);
                const bool stays = sw == dw || (k && sw == static_cast<int>(key));
                const int expected = stays ? dw : Level(is555, 15 - l, dw) + Level(is555, l, sw);
                ASSERT_EQ(Word(out.data() + 2 * i), expected)
                    << "555 " << is555 << " level " << l << " source " << sw << " destination " << dw;
            }
        }
    }
}
