// The shared one-pixel blends and packings: the worked examples, and every
// operation against the naive model on random pixels and ratios.
#include "QuadModel.h"
#include "draw/blit/BlendTables.h"
#include "effect/quad/PixelBlendOps.h"

#include <gtest/gtest.h>

using namespace quadmodel;

namespace {

class PixelBlendOps : public ::testing::Test
{
  protected:
    // Runs once before the suite's first test, so the shared blend tables are built before any
    // pixel operation is called.
    static void SetUpTestSuite() { BuildBlendTables(); }
};

using Op = void (*)(BYTE*, const BYTE*, int);

// Takes both pixels by value and pads them to four bytes of 0xEE, so a 24-bit operation that
// touched the fourth byte shows up in the result.
Bytes Apply(Op op, Bytes d, Bytes s, int ratio)
{
    d.resize(4, 0xEE); // a byte after a 24-bit pixel must stay
    s.resize(4, 0xEE);
    op(d.data(), s.data(), ratio);
    return d;
}

} // namespace

TEST_F(PixelBlendOps, WorkedExamples)
{
    struct Case
    {
        const char* what;
        Op op;
        Bytes d, s;
        int ratio;
        Bytes expected;
    };
    // Blends follow d + (s - d) * ratio / 255 with the quotient cut toward zero. At ratio 100, 10
    // moving toward 0 changes by 3.92, cut to 3, giving 7, and 0 moving toward 10 gives 3. The
    // 32-bit forms write 0 to byte 3. The A565 and A555 forms keep bytes 2 and 3 and read the
    // source's byte 2 as its alpha level.
    const Case cases[] = {
        {"24 at 255 copies", BlendPixel24, {9, 99, 200}, {1, 2, 3}, 255, {1, 2, 3, 0xEE}},
        {"24 at 0 keeps", BlendPixel24, {9, 99, 200}, {1, 2, 3}, 0, {9, 99, 200, 0xEE}},
        {"24 at 128", BlendPixel24, {0, 255, 5}, {255, 0, 5}, 128, {128, 127, 5, 0xEE}},
        {"24 at 100 cuts toward zero", BlendPixel24, {10, 0, 5}, {0, 10, 5}, 100, {7, 3, 5, 0xEE}},
        {"24 reversed at 100", BlendPixel24Rev, {10, 0, 5}, {0, 10, 5}, 100, {7, 3, 5, 0xEE}},
        {"32 at 0 clears byte 3", BlendPixel32, {9, 99, 200, 77}, {1, 2, 3, 4}, 0, {9, 99, 200, 0}},
        {"32 reversed at 255", BlendPixel32Rev, {9, 99, 200, 77}, {1, 2, 3, 4}, 255, {1, 2, 3, 0}},
        {"ARGB alpha 255 at 255 copies",
         BlendPixelARGB,
         {9, 99, 200, 7},
         {1, 2, 3, 255},
         255,
         {1, 2, 3, 255}},
        {"ARGB alpha 0 sets the alpha",
         BlendPixelARGB,
         {9, 99, 200, 7},
         {1, 2, 3, 0},
         255,
         {9, 99, 200, 255}},
        {"A565 alpha 0 keeps",
         BlendPixelA565,
         {0x34, 0x12, 5, 6},
         {0xFF, 0xFF, 0, 0},
         255,
         {0x34, 0x12, 5, 6}},
        {"A565 black under white",
         BlendPixelA565,
         {0, 0, 5, 6},
         {0xFF, 0xFF, 15, 0},
         255,
         {0x7D, 0xEF, 5, 6}},
        {"A565 white under black",
         BlendPixelA565,
         {0xFF, 0xFF, 5, 6},
         {0, 0, 15, 0},
         255,
         {0x61, 0x08, 5, 6}},
        {"A555 black under white",
         BlendPixelA555,
         {0, 0, 5, 6},
         {0xFF, 0x7F, 15, 0},
         255,
         {0xBD, 0x77, 5, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(c.op, c.d, c.s, c.ratio), c.expected) << c.what;
}

TEST_F(PixelBlendOps, Packing)
{
    struct Case
    {
        bool is555;
        int r, g, b;
        int word;
    };
    // Each channel is shifted down to its field width, and bits above the field are dropped rather
    // than clamped. So 0x1FF, 0x100 and 0x2F8 give red 31, green 0 and blue 31, which is 0xF81F,
    // and 0x80, 0x44 and 0x11 give 16, 17 and 2, which is 0x8222.
    const Case cases[] = {{false, 255, 255, 255, 0xFFFF},
                          {true, 255, 255, 255, 0x7FFF},
                          {false, 7, 3, 7, 0},
                          {false, 0x1FF, 0x100, 0x2F8, 0xF81F},
                          {true, 8, 8, 8, 0x0421},
                          {false, 0x80, 0x44, 0x11, 0x8222}};
    for (const Case& c : cases) {
        BYTE w[3] = {0xAA, 0xAA, 0xAA};
        (c.is555 ? PackPixel555 : PackPixel565)(w, c.r, c.g, c.b);
        EXPECT_EQ(w[0] | w[1] << 8, c.word) << c.r << "," << c.g << "," << c.b;
        // Only two bytes are written, so the third must keep its 0xAA.
        EXPECT_EQ(w[2], 0xAA);
    }
}

TEST_F(PixelBlendOps, RandomPixelsAgainstTheModel)
{
    // A fixed seed keeps every run on the same 20000 cases.
    std::mt19937 rng(7);
    auto byte = [&] { return static_cast<BYTE>(rng()); };
    for (int i = 0; i < 20000; ++i) {
        const Bytes d{byte(), byte(), byte(), byte()};
        Bytes s{byte(), byte(), byte(), byte()};
        const int r = static_cast<int>(rng() % 256);

        Bytes e = d;
        MoveBytes(e, s, r);
        EXPECT_EQ(Apply(BlendPixel24, d, s, r), (Bytes{e[0], e[1], e[2], d[3]}));
        EXPECT_EQ(Apply(BlendPixel24Rev, d, s, r), Apply(BlendPixel24, d, s, r));
        EXPECT_EQ(Apply(BlendPixel32, d, s, r), (Bytes{e[0], e[1], e[2], 0}));
        EXPECT_EQ(Apply(BlendPixel32Rev, d, s, r), (Bytes{e[0], e[1], e[2], 0}));

        e = d;
        // ARGB weights the ratio by the source alpha and writes alpha 255 whatever the inputs.
        MoveBytes(e, s, Mul(s[3], r));
        EXPECT_EQ(Apply(BlendPixelARGB, d, s, r), (Bytes{e[0], e[1], e[2], 255}));

        // Only the low four bits of byte 2 form the alpha level, which is scaled by 16 before the
        // ratio applies, so level 15 weighs 240.
        s[2] &= 15;
        for (bool is555 : {false, true}) {
            const int w = BlendWords(Word(d), Word(s), Mul(s[2] * 16, r), is555);
            EXPECT_EQ(Apply(is555 ? BlendPixelA555 : BlendPixelA565, d, s, r),
                      (Bytes{static_cast<BYTE>(w), static_cast<BYTE>(w >> 8), d[2], d[3]}));
        }
    }
}
