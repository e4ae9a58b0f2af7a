// The bit-parallel saturating forms against a per-channel reference written
// from the rules: every channel of d + s stops at its maximum, every channel
// of d - s at 0; 555 bit 15 is the exclusive or of the two bits 15; byte 3 of
// a 32-bit word wraps modulo 256; a pair of 16-bit pixels gives each half's
// one-pixel result. The 16-bit forms are checked over every pair of words.
#include "effect/add/SaturatingPixel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>
#include <vector>

using namespace pixel::sat;

namespace {

// ---------------------------------------------------------------- reference

// One channel: d + s stopping at max, or d - s stopping at 0.
DWORD Channel(DWORD d, DWORD s, DWORD max, bool sub)
{
    if (sub) return d > s ? d - s : 0;
    return d + s < max ? d + s : max;
}

DWORD Ref565(DWORD d, DWORD s, bool sub)
{
    return Channel(d >> 11, s >> 11, 31, sub) << 11 | Channel((d >> 5) & 63, (s >> 5) & 63, 63, sub) << 5 |
           Channel(d & 31, s & 31, 31, sub);
}

DWORD Ref555(DWORD d, DWORD s, bool sub)
{
    return ((d ^ s) & 0x8000) | Channel((d >> 10) & 31, (s >> 10) & 31, 31, sub) << 10 |
           Channel((d >> 5) & 31, (s >> 5) & 31, 31, sub) << 5 | Channel(d & 31, s & 31, 31, sub);
}

// Bytes 0-2 saturate, byte 3 wraps (bytes: 3 or 4).
DWORD RefBytes(DWORD d, DWORD s, bool sub, int bytes)
{
    DWORD out = 0;
    for (int i = 0; i < bytes; ++i) {
        const DWORD dc = (d >> (8 * i)) & 255;
        const DWORD sc = (s >> (8 * i)) & 255;
        out |= (i < 3 ? Channel(dc, sc, 255, sub) : ((sub ? dc - sc : dc + sc) & 255)) << (8 * i);
    }
    return out;
}

// ---------------------------------------------------------------- examples

struct Example
{
    const char* what;
    DWORD (*form)(DWORD, DWORD);
    DWORD d, s, expected;
};

const Example kExamples[] = {
    // red and blue stay at 31, green becomes 1
    {"565 add", Add565, 0xF81F, 0x0821, 0xF83F},
    {"565 add, the other way", Add565, 0x0821, 0xF81F, 0xF83F},
    {"565 subtract", Sub565, 0x0821, 0xF81F, 0x0020},
    {"565 pair add", Add565Pair, 0x0821F81F, 0xF81F0821, 0xF83FF83F},
    {"565 pair subtract", Sub565Pair, 0xF81F0821, 0x0821F81F, 0xF01E0020},
    // a saturating red in the low pixel beside a black high pixel
    {"565 pair, no carry into the high pixel", Add565Pair, 0x0000F800, 0x0000F800, 0x0000F800},
    {"565 pair, no borrow from the high pixel", Sub565Pair, 0x00010000, 0x00000001, 0x00010000},
    // 555: 0x7FFF added gives 0x7FFF in bits 0-14, bit 15 of the destination kept
    {"555 white added to 0", Add555, 0x0000, 0x7FFF, 0x7FFF},
    {"555 white added, bit 15 kept", Add555, 0x8123, 0x7FFF, 0xFFFF},
    {"555 bit 15 is the exclusive or", Add555, 0x8000, 0x8000, 0x0000},
    {"555 subtract", Sub555, 0x7C1F, 0x0421, 0x781E},
    {"555 pair add", Add555Pair, 0x00007C00, 0x00007C00, 0x00007C00},
    {"555 pair with a source bit 15", Add555Pair, 0x00000000, 0x00008000, 0x00008000},
    {"24-bit add", Add24, 0x10F080, 0x20F080, 0x30FFFF},
    {"24-bit subtract", Sub24, 0x10F080, 0x20F07F, 0x000001},
    {"24-bit drops a fourth byte", Add24, 0xFF000000, 0xFF000000, 0x000000},
    // byte 3 0x80 + 0x90 wraps to 0x10; bytes 0-2 saturate as usual
    {"32-bit byte 3 wraps", Add32, 0x90FF0102, 0x80010203, 0x10FF0305},
    {"32-bit byte 3 wraps when subtracting", Sub32, 0x10000000, 0x20000001, 0xF0000000},
    {"32-bit no carry from byte 2", Add32, 0x00800000, 0x00800000, 0x00FF0000},
};

TEST(SaturatingPixel, WorkedExamples)
{
    for (const Example& e : kExamples)
        EXPECT_EQ(e.form(e.d, e.s), e.expected) << e.what << std::hex << " d=" << e.d << " s=" << e.s;
}

TEST(SaturatingPixel, AlphaLayoutChannelsClampOneByOne)
{
    const pixel::Channels d{250, 10, 128, 7};
    const pixel::Channels s{10, 20, 127, 200};
    const pixel::Channels add = AddSubPixelA<false>(d, s);
    const pixel::Channels sub = AddSubPixelA<true>(d, s);
    EXPECT_EQ((std::vector<int>{add.r, add.g, add.b, add.a}), (std::vector<int>{255, 30, 255, 7}));
    EXPECT_EQ((std::vector<int>{sub.r, sub.g, sub.b, sub.a}), (std::vector<int>{240, 0, 1, 7}));
}

TEST(SaturatingPixel, RatioLevels)
{
    // 555 and 565 pairs: ratio / 16; a 565 pixel alone: the even level below.
    struct Case
    {
        int ratio, level, single565;
    };
    const Case cases[] = {{0, 0, 0},   {15, 0, 0},    {16, 1, 0},    {31, 1, 0},    {32, 2, 2},
                          {128, 8, 8}, {239, 14, 14}, {240, 15, 14}, {254, 15, 14}, {255, 15, 14},
                          {256, 0, 0}, {511, 15, 14}, {-1, 15, 14}};
    for (const Case& c : cases) {
        EXPECT_EQ(RatioLevel(c.ratio), c.level) << c.ratio;
        EXPECT_EQ(RatioLevel565Single(c.ratio), c.single565) << c.ratio;
    }
}

// ---------------------------------------------------------------- every 16-bit pair

// For every destination word d and source word s: the eight 16-bit forms.
// The pair forms get (d, s) in the low halves and (s, d) in the high halves,
// so every pair of words meets every form in both halves. Returns the first
// failure as text, or an empty string.
std::string CheckWordsFrom(DWORD d0, DWORD d1)
{
    for (DWORD d = d0; d < d1; ++d) {
        DWORD bad = 0;
        for (DWORD s = 0; s < 65536; ++s) {
            const DWORD a565 = Ref565(d, s, false), s565 = Ref565(d, s, true), s565r = Ref565(s, d, true);
            const DWORD a555 = Ref555(d, s, false), s555 = Ref555(d, s, true), s555r = Ref555(s, d, true);
            const DWORD pd = d | s << 16, ps = s | d << 16;
            bad |= (Add565(d, s) ^ a565) | (Sub565(d, s) ^ s565) | (Add555(d, s) ^ a555) |
                   (Sub555(d, s) ^ s555) | (Add565Pair(pd, ps) ^ (a565 | a565 << 16)) |
                   (Sub565Pair(pd, ps) ^ (s565 | s565r << 16)) | (Add555Pair(pd, ps) ^ (a555 | a555 << 16)) |
                   (Sub555Pair(pd, ps) ^ (s555 | s555r << 16));
        }
        if (bad != 0) {
            for (DWORD s = 0; s < 65536; ++s) {
                char text[96];
                const DWORD pd = d | s << 16, ps = s | d << 16;
                const struct
                {
                    const char* name;
                    DWORD got, want;
                } forms[] = {
                    {"Add565", Add565(d, s), Ref565(d, s, false)},
                    {"Sub565", Sub565(d, s), Ref565(d, s, true)},
                    {"Add555", Add555(d, s), Ref555(d, s, false)},
                    {"Sub555", Sub555(d, s), Ref555(d, s, true)},
                    {"Add565Pair", Add565Pair(pd, ps), Ref565(d, s, false) | Ref565(s, d, false) << 16},
                    {"Sub565Pair", Sub565Pair(pd, ps), Ref565(d, s, true) | Ref565(s, d, true) << 16},
                    {"Add555Pair", Add555Pair(pd, ps), Ref555(d, s, false) | Ref555(s, d, false) << 16},
                    {"Sub555Pair", Sub555Pair(pd, ps), Ref555(d, s, true) | Ref555(s, d, true) << 16},
                };
                for (const auto& f : forms)
                    if (f.got != f.want) {
                        std::snprintf(text, sizeof text, "%s d=%04X s=%04X: %08X, expected %08X", f.name,
                                      static_cast<unsigned>(d), static_cast<unsigned>(s),
                                      static_cast<unsigned>(f.got), static_cast<unsigned>(f.want));
                        return text;
                    }
            }
        }
    }
    return {};
}

TEST(SaturatingPixel, SixteenBitFormsMatchTheChannelsForEveryPairOfWords)
{
    const unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::string> failures(n);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i)
        threads.emplace_back([&, i] { failures[i] = CheckWordsFrom(65536 * i / n, 65536 * (i + 1) / n); });
    for (auto& t : threads)
        t.join();
    for (const std::string& f : failures)
        EXPECT_EQ(f, "");
}

TEST(SaturatingPixel, PairFormsWithIndependentHalves)
{
    std::mt19937 rng(1);
    for (int i = 0; i < 2000000; ++i) {
        const DWORD d = rng(), s = rng();
        const DWORD dl = d & 0xFFFF, dh = d >> 16, sl = s & 0xFFFF, sh = s >> 16;
        ASSERT_EQ(Add565Pair(d, s), Ref565(dl, sl, false) | Ref565(dh, sh, false) << 16)
            << std::hex << d << " " << s;
        ASSERT_EQ(Sub565Pair(d, s), Ref565(dl, sl, true) | Ref565(dh, sh, true) << 16)
            << std::hex << d << " " << s;
        ASSERT_EQ(Add555Pair(d, s), Ref555(dl, sl, false) | Ref555(dh, sh, false) << 16)
            << std::hex << d << " " << s;
        ASSERT_EQ(Sub555Pair(d, s), Ref555(dl, sl, true) | Ref555(dh, sh, true) << 16)
            << std::hex << d << " " << s;
    }
}

// ---------------------------------------------------------------- 24 and 32 bits

TEST(SaturatingPixel, ByteFormsMatchTheChannels)
{
    // Every combination of edge values in the three colour bytes ...
    const DWORD edges[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
    std::vector<DWORD> values;
    for (DWORD a : edges)
        for (DWORD b : edges)
            for (DWORD c : edges)
                values.push_back(a | b << 8 | c << 16);
    std::mt19937 rng(2);
    for (DWORD d : values)
        for (DWORD s : values) {
            const DWORD d4 = d | (rng() & 0xFF000000u), s4 = s | (rng() & 0xFF000000u);
            ASSERT_EQ(Add24(d4, s4), RefBytes(d, s, false, 3)) << std::hex << d4 << " " << s4;
            ASSERT_EQ(Sub24(d4, s4), RefBytes(d, s, true, 3)) << std::hex << d4 << " " << s4;
            ASSERT_EQ(Add32(d4, s4), RefBytes(d4, s4, false, 4)) << std::hex << d4 << " " << s4;
            ASSERT_EQ(Sub32(d4, s4), RefBytes(d4, s4, true, 4)) << std::hex << d4 << " " << s4;
        }
    // ... and random words.
    for (int i = 0; i < 3000000; ++i) {
        const DWORD d = rng(), s = rng();
        ASSERT_EQ(Add24(d, s), RefBytes(d, s, false, 3)) << std::hex << d << " " << s;
        ASSERT_EQ(Sub24(d, s), RefBytes(d, s, true, 3)) << std::hex << d << " " << s;
        ASSERT_EQ(Add32(d, s), RefBytes(d, s, false, 4)) << std::hex << d << " " << s;
        ASSERT_EQ(Sub32(d, s), RefBytes(d, s, true, 4)) << std::hex << d << " " << s;
    }
}

} // namespace
