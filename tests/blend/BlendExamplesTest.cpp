// Worked values of the blend and alpha effects: single pixels with known
// results, the pattern's anchoring, the stretch columns, the mosaic blocks,
// the inversion, the grey ramp and the result codes named by the rules.
#include "BlendOps.h"

#include "effect/blend/BlendPixel.h"

using namespace drawtest;
using namespace blendops;

namespace {

using Bytes = std::vector<BYTE>;

// Splits a 16-bit word into two bytes, low byte first, as the planes store it; bits above 15 are
// dropped, so W16(0x8430) gives {0x30, 0x84}.
Bytes W16(int w)
{
    return Bytes{static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)};
}
// A 565 word from 5-6-5 channels.
int C565(int r, int g, int b)
{
    // No channel is masked, so callers must keep r and b in 0-31 and g in 0-63 or the bits spill
    // into the next field; C565(14, 50, 13) is 28672 + 1600 + 13 = 0x764D.
    return r << 11 | g << 5 | b;
}
// An alpha-16 pixel: colour word, alpha, pad byte.
Bytes A16(int word, int alpha, int pad = 0x5A)
{
    // Byte order is low colour byte, high colour byte, alpha byte, pad byte; the pad defaults to a
    // non-zero value so an expectation can show that the effect leaves the fourth byte alone.
    return Bytes{static_cast<BYTE>(word), static_cast<BYTE>(word >> 8), static_cast<BYTE>(alpha),
                 static_cast<BYTE>(pad)};
}

// Fixture whose helpers build and read one-row planes, so each case can describe its pixels as
// plain byte lists.
class BlendExamples : public ScreenTest
{
  protected:
    // A plane of one row holding the given pixels.
    std::unique_ptr<CFastPlane> Row(int type, const std::vector<Bytes>& pixels)
    {
        // The plane is exactly as wide as the pixel list, so pixel i sits at column i of row 0.
        auto p = MakePlane(type, static_cast<int>(pixels.size()), 1);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            PutPixel(*p, static_cast<int>(i), 0, pixels[i]);
        return p;
    }
    // Reads columns 0 to n-1 of row 0; n must not exceed the plane's width.
    std::vector<Bytes> RowPixels(CFastPlane& p, int n)
    {
        std::vector<Bytes> out;
        for (int i = 0; i < n; ++i)
            out.push_back(GetPixel(p, i, 0));
        return out;
    }
};

// One destination pixel under one source pixel.
struct PixelCase
{
    // Label streamed into every failure message of the case.
    const char* what;
    Op op;
    // Destination and source plane types, by the same numbers MakePlane takes.
    int dt;
    int st;
    // Starting bytes of the destination and source pixel, in the type's byte layout.
    Bytes d;
    Bytes s;
    // Copied into Params::ratio and Params::ratio2; ratio2 is only read by the two-ratio ops.
    int ratio;
    int ratio2;
    // Destination bytes the op must leave.
    Bytes expected;
};

// Worked example from the first case: 111 moves toward 165 by (165 - 111) * 128 / 255 = 27, giving
// 138, and 200 moves toward 10 by -24320 / 255, truncated toward zero to -95, giving 105. In the
// 565 cases the ratio's top nibble is the level, so 147 is level 9: red 14 * 6 / 15 + 9 * 9 / 15 =
// 5 + 5 = 10. Ratios 256 and 511 act as their low byte. Level 8 of white is 0x8430, level 7 is
// C565(14, 29, 14).
const PixelCase kPixelCases[] = {
    // One ratio.
    {"24-bit r=128, 111 under 165 and 200 under 10",
     Op::RatioBlend,
     5,
     5,
     {111, 200, 7},
     {165, 10, 7},
     128,
     0,
     {138, 105, 7}},
    {"565 r=147 (level 9)", Op::RatioBlend, 3, 3, W16(C565(14, 50, 13)), W16(C565(9, 45, 5)), 147, 0,
     W16(C565(10, 47, 8))},
    {"565 r=15 is level 0", Op::RatioBlend, 3, 3, W16(C565(14, 50, 13)), W16(C565(9, 45, 5)), 15, 0,
     W16(C565(14, 50, 13))},
    {"565 r=255 is the source", Op::RatioBlend, 3, 3, W16(C565(14, 50, 13)), W16(C565(9, 45, 5)), 255, 0,
     W16(C565(9, 45, 5))},
    {"32-bit r=255 is the source, byte 3 := 0",
     Op::RatioBlend,
     7,
     7,
     {1, 2, 3, 4},
     {9, 8, 7, 6},
     255,
     0,
     {9, 8, 7, 0}},
    {"32-bit r=0 keeps the colour, byte 3 := 0",
     Op::RatioBlend,
     8,
     8,
     {1, 2, 3, 4},
     {9, 8, 7, 6},
     0,
     0,
     {1, 2, 3, 0}},
    {"alpha-32 r=0 keeps the colour, alpha := 255",
     Op::RatioBlend,
     13,
     13,
     {1, 2, 3, 4},
     {9, 8, 7, 200},
     0,
     0,
     {1, 2, 3, 255}},
    {"ratio 256 acts as 0", Op::RatioBlend, 5, 5, {10, 20, 30}, {200, 100, 0}, 256, 0, {10, 20, 30}},
    {"ratio 511 acts as 255", Op::RatioBlend, 5, 5, {10, 20, 30}, {200, 100, 0}, 511, 0, {200, 100, 0}},
    {"12 <- 12 alpha 128 r=255: weight 128, alpha 255",
     Op::RatioBlend,
     12,
     12,
     {0, 0, 0, 7},
     {255, 0, 0, 128},
     255,
     0,
     {128, 0, 0, 255}},
    {"3 <- 10 alpha 15 r=255 takes the source colour", Op::RatioBlend, 3, 10, W16(C565(1, 2, 3)),
     A16(C565(9, 45, 5), 15), 255, 0, W16(C565(9, 45, 5))},
    {"3 <- 10 alpha 8 r=255 is level 8", Op::RatioBlend, 3, 10, W16(0), A16(0xFFFF, 8), 255, 0, W16(0x8430)},
    {"3 <- 10 alpha 8 r=254 is level 7", Op::RatioBlend, 3, 10, W16(0), A16(0xFFFF, 8), 254, 0,
     W16(C565(14, 29, 14))},
    {"10 <- 10 alpha 8 r=255 keeps the alpha byte", Op::RatioBlend, 10, 10, A16(C565(14, 50, 13), 5, 0x77),
     A16(C565(9, 45, 5), 8), 255, 0, A16(C565(11, 47, 8), 5, 0x77)},
    // Two ratios.
    {"24-bit 192/16: 165 over 174", Op::RatioBlend2, 5, 5, {174, 0, 0}, {165, 0, 0}, 192, 16, {134, 0, 0}},
    {"24-bit 128/128: 200 over 100", Op::RatioBlend2, 6, 6, {100, 0, 0}, {200, 0, 0}, 128, 128, {150, 0, 0}},
    {"24-bit 255/255 wraps", Op::RatioBlend2, 5, 5, {100, 0, 0}, {200, 0, 0}, 255, 255, {44, 0, 0}},
    {"rs=255 rd=0 copies, byte 3 := 0",
     Op::RatioBlend2,
     7,
     7,
     {1, 2, 3, 4},
     {9, 8, 7, 6},
     255,
     0,
     {9, 8, 7, 0}},
    {"rs=0 rd=0 gives black", Op::RatioBlend2, 3, 3, W16(0x1234), W16(0x4321), 0, 0, W16(0)},
    {"555 full ratios: red 31 over red 1 carries into bit 15", Op::RatioBlend2, 4, 4, W16(1 << 10),
     W16(31 << 10), 255, 255, W16(0x8000)},
    {"565 equal pixels at 128/128 are L[8] + L[8]", Op::RatioBlend2, 3, 3, W16(0xFFFF), W16(0xFFFF), 128, 128,
     W16(0x8430 + 0x8430)},
    {"3 <- 10 destination level from MUL[rd][240]: rd=128 is level 7", Op::RatioBlend2, 3, 10, W16(0xFFFF),
     A16(0xFFFF, 15), 0, 128, W16(C565(14, 29, 14))},
    {"3 <- 3 rd=128 is level 8", Op::RatioBlend2, 3, 3, W16(0xFFFF), W16(0xFFFF), 0, 128, W16(0x8430)},
    {"12 <- 12 source alpha 0 keeps MUL[MUL[ad][rd]][d], alpha 255",
     Op::RatioBlend2,
     12,
     12,
     {200, 0, 0, 128},
     {50, 60, 70, 0},
     255,
     255,
     {100, 0, 0, 255}},
    {"10 <- 10 destination alpha 0 drops its share", Op::RatioBlend2, 10, 10, A16(0xFFFF, 0, 0x11),
     A16(0, 15, 0x22), 255, 255, A16(0, 0, 0x11)},
    // Alpha blits.
    {"565 white at alpha 8 over black", Op::Alpha, 3, 10, W16(0), A16(0xFFFF, 8), 0, 0, W16(0x8430)},
    {"565 white at alpha 7 over white", Op::Alpha, 3, 10, W16(0xFFFF), A16(0xFFFF, 7), 0, 0, W16(0xF7DE)},
    {"alpha 0 leaves the destination", Op::Alpha, 5, 12, {1, 2, 3}, {200, 100, 50, 0}, 0, 0, {1, 2, 3}},
    {"alpha 255 gives the source colour, byte 3 := 0",
     Op::Alpha,
     8,
     13,
     {1, 2, 3, 4},
     {200, 100, 50, 255},
     0,
     0,
     {200, 100, 50, 0}},
    {"ratio 254 with alpha 15 is level 14", Op::AlphaRatio, 3, 10, W16(0), A16(0xFFFF, 15), 254, 0,
     W16(C565(28, 58, 28))},
    {"ratio 256 acts as 0", Op::AlphaRatio, 7, 12, {1, 2, 3, 4}, {200, 100, 50, 255}, 256, 0, {1, 2, 3, 0}},
    {"4-bit composite: alpha 0 over opaque lowers the alpha to 14", Op::Alpha, 10, 10, A16(0x1234, 15, 0x33),
     A16(0xFFFF, 0), 0, 0, A16(0x1234, 14, 0x33)},
    {"4-bit composite: opaque source", Op::Alpha, 11, 11, A16(0x1234, 7), A16(0x4321, 15), 0, 0,
     A16(0x4321, 15)},
    {"4-bit composite: alpha 8 over transparent", Op::Alpha, 10, 10, A16(0x1234, 0), A16(0xFFFF, 8), 0, 0,
     A16(0xFFFF, 8)},
    {"8-bit composite: alpha 128 over transparent",
     Op::Alpha,
     12,
     12,
     {1, 2, 3, 0},
     {200, 100, 50, 128},
     0,
     0,
     {200, 100, 50, 255}},
    {"8-bit composite: two transparent pixels stay",
     Op::Alpha,
     13,
     13,
     {1, 2, 3, 0},
     {200, 100, 50, 0},
     0,
     0,
     {1, 2, 3, 0}},
    // Copy keeping alpha.
    {"12 <- 12 copies the colour, keeps the alpha",
     Op::CopyColor,
     12,
     12,
     {1, 2, 3, 4},
     {9, 8, 7, 6},
     0,
     0,
     {9, 8, 7, 4}},
    {"10 <- 10 copies the colour word, keeps alpha and pad", Op::CopyColor, 10, 10, A16(0x1234, 3, 0x44),
     A16(0x4321, 9, 0x55), 0, 0, A16(0x4321, 3, 0x44)},
};

} // namespace

// Each case gets fresh one-pixel planes, so no case sees another's result; a default Geometry
// draws the whole source at the origin.
TEST_F(BlendExamples, SinglePixels)
{
    for (const PixelCase& c : kPixelCases) {
        auto dst = Row(c.dt, {c.d});
        auto src = Row(c.st, {c.s});
        Params p;
        p.ratio = c.ratio;
        p.ratio2 = c.ratio2;
        // Every shown op must report 0 here; the pixel is then compared byte for byte, pad and
        // alpha bytes included.
        EXPECT_EQ(Call(c.op, *dst, src.get(), Geometry{}, p), 0) << c.what;
        EXPECT_EQ(GetPixel(*dst, 0, 0), c.expected) << c.what;
    }
}

// With ratio 128 an alpha a gives weight 128 * 16a / 255, whose top nibble is a / 2: a = 15 gives
// 3840 / 255 = 15 and 15 >> 1 = 7, and a = 1 gives 0.
TEST_F(BlendExamples, RatioOf128TurnsTheSixteenAlphasIntoLevelsByHalves)
{
    for (int a = 0; a < 16; ++a) {
        auto dst = Row(3, {W16(0)});
        // The source is white so the result is just the level applied to full channels.
        auto src = Row(10, {A16(0xFFFF, a)});
        ASSERT_EQ(dst->InnerAlphaBlendBlt(src.get(), 0, 0, 128), 0);
        const int l = a / 2;
        // Each channel is its full value times l / 15, truncated: a = 9 gives l = 4, red 31 * 4 /
        // 15 = 8 and green 63 * 4 / 15 = 16.
        EXPECT_EQ(GetPixel(*dst, 0, 0), W16(C565(31 * l / 15, 63 * l / 15, 31 * l / 15))) << "alpha " << a;
    }
}

TEST_F(BlendExamples, ColourKeyOfTheBlends)
{
    // A 32-bit source compares all four bytes with the key, whose top byte
    // is 0; an alpha-32 source compares the colour only.
    struct Case
    {
        int st;
        int dt;
        Bytes s;
        bool skipped;
    };
    // Ratio 255 with ratio2 0 lets any drawn pixel replace the destination bytes, so a drawn pixel
    // always differs from d and a keyed one leaves d exactly; the last case differs from the key
    // in its first byte only.
    const Case cases[] = {
        {7, 7, {255, 0, 255, 0}, true},   {7, 7, {255, 0, 255, 1}, false},
        {12, 12, {255, 0, 255, 0}, true}, {12, 12, {255, 0, 255, 200}, true},
        {12, 7, {255, 0, 255, 77}, true}, {12, 12, {254, 0, 255, 200}, false},
    };
    for (const Case& c : cases) {
        for (Op op : {Op::KeyBlend, Op::KeyBlend2}) {
            const Bytes d{10, 20, 30, 40};
            auto dst = Row(c.dt, {d});
            auto src = Row(c.st, {c.s});
            // Key set once per source plane before the blit; both key ops read the same key.
            ASSERT_EQ(src->SetColorKeyRGB(255, 0, 255), 0);
            Params p;
            p.ratio = 255;
            p.ratio2 = 0;
            ASSERT_EQ(Call(op, *dst, src.get(), Geometry{}, p), 0);
            const Bytes got = GetPixel(*dst, 0, 0);
            if (c.skipped)
                EXPECT_EQ(got, d) << OpName(op) << " source type " << c.st << " byte 3 " << int(c.s[3]);
            else
                EXPECT_NE(got, d) << OpName(op) << " source type " << c.st << " byte 3 " << int(c.s[3]);
        }
    }
}

// Source column i holds byte i, so each destination byte names the column it read. Column for
// destination i is i * (w / dw) + ((i + 1) * (w % dw) - 1) / dw: for 5 to 13, i = 2 gives (15 - 1)
// / 13 = 1; for 17 to 7, i = 2 gives 4 + 8 / 7 = 5.
TEST_F(BlendExamples, StretchedColumnsReadTheSourceColumnsOfTheErrorWalk)
{
    struct Case
    {
        int from;
        int to;
        std::vector<int> columns;
    };
    const Case cases[] = {
        {5, 13, {0, 0, 1, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4}},
        {17, 7, {0, 2, 5, 7, 10, 12, 14}},
    };
    for (const Case& c : cases) {
        std::vector<Bytes> source;
        for (int i = 0; i < c.from; ++i)
            source.push_back(Bytes{static_cast<BYTE>(i), 0, 0});
        auto src = Row(5, source);
        // Destination starts at 99, a value no source column holds, so an undrawn column would
        // show.
        auto dst = Row(5, std::vector<Bytes>(c.to, Bytes{99, 0, 0}));
        const SIZE size{c.to, 1};
        // Ratio 255 copies the source byte, and the size stretches the whole source row across
        // c.to columns.
        ASSERT_EQ(dst->RatioBlendBlt(src.get(), 0, 0, 255, nullptr, &size), 0);
        std::vector<int> got;
        for (const Bytes& px : RowPixels(*dst, c.to))
            got.push_back(px[0]);
        EXPECT_EQ(got, c.columns) << c.from << " -> " << c.to;
    }
}

// Source bytes are i + 1 so an undrawn zero destination stays distinguishable from column 0.
TEST_F(BlendExamples, NegativeXSkipsTheFirstSourceColumns)
{
    std::vector<Bytes> source;
    for (int i = 0; i < 8; ++i)
        source.push_back(Bytes{static_cast<BYTE>(i + 1), 0, 0});
    auto src = Row(6, source);
    auto dst = Row(6, std::vector<Bytes>(8, Bytes{0, 0, 0}));
    // At x = -3 source columns 0-2 fall left of the plane; destination 0 reads column 3 (value 4)
    // and columns 5-7 have no source left, so they stay 0.
    ASSERT_EQ(dst->RatioBlendBlt(src.get(), -3, 0, 255), 0);
    std::vector<int> got;
    for (const Bytes& px : RowPixels(*dst, 8))
        got.push_back(px[0]);
    EXPECT_EQ(got, (std::vector<int>{4, 5, 6, 7, 8, 0, 0, 0}));
}

TEST_F(BlendExamples, PatternFollowsTheSourceCoordinates)
{
    // A 20 x 8 source of distinct bytes over a zero destination; the pattern
    // is 255 at one entry and 0 elsewhere, so exactly the source pixels at
    // that pattern position come through.
    auto makeSource = [&] {
        // Each source pixel holds 1 + x and 1 + y, none zero, so every drawn pixel differs from
        // the zero destination.
        auto src = MakePlane(5, 20, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 20; ++x)
                PutPixel(*src, x, y, Bytes{static_cast<BYTE>(1 + x), static_cast<BYTE>(1 + y), 0});
        return src;
    };
    struct Case
    {
        const char* what;
        // Row and column of the 16 x 16 pattern that gets weight 255; the index is row * 16 + col.
        int entryRow, entryCol;
        int x, y;
        RECT srcRect;
        SIZE size;
        std::vector<POINT> lit; // destination pixels that show their source pixel
    };
    // In the first case source (3, 5) lands on destination (0, 0) and is the only lit pixel, so
    // the pattern is indexed by source coordinates; the second case shows columns wrap every 16;
    // the third shows a destination offset shifts the lit pixels with it; in the fourth a 2x
    // stretch makes source column 1 feed destination columns 2 and 3 on both rows.
    const Case cases[] = {
        {"a rectangle from (3, 5) starts at row 5, column 3", 5, 3, 0, 0, {3, 5, 6, 7}, {3, 2}, {{0, 0}}},
        {"source columns 0 and 16 share an entry", 2, 0, 0, 0, {0, 2, 20, 3}, {20, 1}, {{0, 0}, {16, 0}}},
        {"moving the destination moves the pattern", 2, 0, 1, 0, {0, 2, 20, 3}, {20, 1}, {{1, 0}, {17, 0}}},
        {"a 2x stretch repeats one entry",
         0,
         1,
         0,
         0,
         {0, 0, 4, 1},
         {8, 2},
         {{2, 0}, {3, 0}, {2, 1}, {3, 1}}},
    };
    for (const Case& c : cases) {
        auto src = makeSource();
        auto dst = MakePlane(5, 24, 4);
        // Value-initialised, so every entry but the chosen one is 0.
        std::array<BYTE, 256> pattern{};
        pattern[c.entryRow * 16 + c.entryCol] = 255;
        // The destination is 24 x 4, wider than any drawn area, so stray writes outside the
        // expected area would be caught.
        ASSERT_EQ(dst->PatternAlphaBlt(src.get(), c.x, c.y, pattern.data(), &c.srcRect, &c.size), 0)
            << c.what;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 24; ++x) {
                bool lit = false;
                for (const POINT& p : c.lit)
                    lit = lit || (p.x == x && p.y == y);
                const Bytes got = GetPixel(*dst, x, y);
                if (lit)
                    EXPECT_NE(got, (Bytes{0, 0, 0})) << c.what << " at " << x << "," << y;
                else
                    EXPECT_EQ(got, (Bytes{0, 0, 0})) << c.what << " at " << x << "," << y;
            }
        }
        // The lit pixels show exactly their source pixel.
        if (&c == &cases[0]) {
            // Source (3, 5) holds {4, 6, 0}, and weight 255 copies it exactly.
            EXPECT_EQ(GetPixel(*dst, 0, 0), (Bytes{4, 6, 0}));
        }
    }
}

TEST_F(BlendExamples, PatternWeights)
{
    struct Case
    {
        const char* what;
        int d;
        int s;
        int weight;
        int expected;
    };
    // Weights map to levels by their top nibble: 128 is level 8, so white over black gives 0x8430;
    // up to 15 is level 0 and from 240 is level 15. White over white must stay white because split
    // shares would lose a step: red 31 * 7 / 15 + 31 * 8 / 15 = 14 + 16 = 30.
    const Case cases[] = {
        {"white over white stays at any weight", 0xFFFF, 0xFFFF, 128, 0xFFFF},
        {"white over black at 128", 0x0000, 0xFFFF, 128, 0x8430},
        {"weights up to 15 change nothing", 0x0000, 0xFFFF, 15, 0x0000},
        {"weights from 240 copy", 0x0000, 0x1234, 240, 0x1234},
    };
    for (const Case& c : cases) {
        auto dst = Row(3, {W16(c.d)});
        auto src = Row(3, {W16(c.s)});
        // Left uninitialised, since fill sets all 256 entries.
        std::array<BYTE, 256> pattern;
        pattern.fill(static_cast<BYTE>(c.weight));
        ASSERT_EQ(dst->PatternAlphaBlt(src.get(), 0, 0, pattern.data()), 0) << c.what;
        EXPECT_EQ(GetPixel(*dst, 0, 0), W16(c.expected)) << c.what;
    }
}

TEST_F(BlendExamples, ResultCodesNamedByTheRules)
{
    struct Case
    {
        const char* what;
        Op op;
        int dt;
        int st;
        int expected;
    };
    // Non-zero expectations are the result codes the rules give for unsupported type pairs or ops;
    // the zero cases are pairs the ops accept.
    const Case cases[] = {
        {"blend 3 onto 5", Op::RatioBlend, 5, 3, 2},
        {"alpha blit of two 565 planes", Op::Alpha, 3, 3, 2},
        {"scaled alpha blit onto an alpha plane", Op::AlphaRatio, 10, 10, 2},
        {"scaled alpha blit 565 from a 555 alpha source", Op::AlphaRatio, 3, 11, 2},
        {"scaled alpha blit into an alpha plane from a plain one", Op::AlphaRatio, 10, 3, 2},
        {"pattern 565 from 555", Op::Pattern, 3, 4, 1},
        {"pattern 16-bit from 24-bit", Op::Pattern, 3, 5, 1},
        {"pattern 565 from a 555 alpha source", Op::Pattern, 3, 11, 1},
        {"pattern between two alpha-565 planes", Op::Pattern, 10, 10, 0},
        {"alpha from grey onto a 565 plane", Op::Grey, 3, 3, 0},
        {"alpha from grey of a 555 source into an alpha-565 plane", Op::Grey, 10, 4, 0},
        {"colour copy between 10 and 11", Op::CopyColor, 10, 11, 2},
        {"colour copy between two 565 planes", Op::CopyColor, 3, 3, 3},
    };
    for (const Case& c : cases) {
        auto dst = MakePlane(c.dt, 3, 3);
        auto src = MakePlane(c.st, 3, 3);
        // The destination bytes are set to i * 37 + 11 so a write anywhere shows; every case, the
        // zero-result ones too, must leave all bytes as they were.
        std::vector<BYTE> before = PlaneBytes(*dst);
        for (std::size_t i = 0; i < before.size(); ++i)
            before[i] = static_cast<BYTE>(i * 37 + 11);
        SetPlaneBytes(*dst, before);
        Params p;
        p.ratio = 200;
        // Every op-specific parameter is given a non-zero value so no case can pass merely because
        // a parameter was 0.
        p.pattern.fill(200);
        p.t2 = 255;
        p.b = 255;
        EXPECT_EQ(Call(c.op, *dst, src.get(), Geometry{}, p), c.expected) << c.what;
        EXPECT_EQ(PlaneBytes(*dst), before) << c.what;
    }
}

TEST_F(BlendExamples, NothingVisibleIsDoneWithNothingDrawn)
{
    // Two 24-bit pixels of distinct bytes; every call below must return 0 and draw nothing.
    auto dst = Row(5, {Bytes{1, 2, 3}, Bytes{4, 5, 6}});
    auto src = Row(5, {Bytes{9, 9, 9}, Bytes{9, 9, 9}});
    // A source rectangle wholly outside the 2 x 1 source, and one with left equal to right.
    const RECT missing{5, 5, 9, 9};
    const RECT empty{1, 0, 1, 1};
    // Zero destination width, then a destination x past the plane's right edge.
    const SIZE zero{0, 1};
    EXPECT_EQ(dst->RatioBlendBlt(src.get(), 0, 0, 255, nullptr, nullptr, &missing), 0);
    EXPECT_EQ(dst->KeyBlendBlt2(src.get(), 0, 0, 255, 0, &empty), 0);
    EXPECT_EQ(dst->RatioBlendBlt(src.get(), 0, 0, 255, nullptr, &zero), 0);
    EXPECT_EQ(dst->RatioBlendBlt(src.get(), 7, 0, 255), 0);
    EXPECT_EQ(RowPixels(*dst, 2), (std::vector<Bytes>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(dst->NullEffect(src.get(), 0, 0, 255), 0);
    // NullEffect returns 0 without drawing, with or without a source.
    EXPECT_EQ(dst->NullEffect(nullptr, 0, 0, 0), 0);
    EXPECT_EQ(RowPixels(*dst, 2), (std::vector<Bytes>{{1, 2, 3}, {4, 5, 6}}));
}

TEST(AlphaRamp, Entries)
{
    struct Case
    {
        const char* what;
        int t1, t2, a, b;
        std::vector<std::pair<int, int>> entries; // index, value
    };
    // Worked entries: 50 to 150 at 100 is 255 * 50 / 100 = 127; falling at 199 is 255 - 50745 /
    // 200, truncated to 255 - 253 = 2; a = 300 stores 44 up to t1, then 300 - 30 = 270 clamps to
    // 255; with t2 below t1, b overwrites every entry from t2 on, so 100-199 hold 20, not a.
    const Case cases[] = {
        {"identity", 0, 255, 0, 255, {{0, 0}, {1, 1}, {100, 100}, {254, 254}, {255, 255}}},
        {"hard threshold", 100, 100, 0, 255, {{0, 0}, {99, 0}, {100, 255}, {255, 255}}},
        {"50 to 150", 50, 150, 0, 255, {{0, 0}, {50, 0}, {100, 127}, {150, 255}, {200, 255}}},
        {"falling", 0, 200, 255, 0, {{0, 255}, {1, 254}, {199, 2}, {200, 0}, {255, 0}}},
        {"t1 below 0 starts one step in", -1, 254, 0, 255, {{0, 1}, {1, 2}, {253, 254}, {254, 255}}},
        {"t2 beyond 255 never reaches b", 0, 511, 0, 255, {{0, 0}, {2, 0}, {255, 127}}},
        {"a above 255 is stored by its low byte, the slope clamped",
         10,
         20,
         300,
         0,
         {{0, 44}, {10, 44}, {11, 255}, {12, 240}, {15, 150}, {19, 30}, {20, 0}}},
        {"t2 below t1: b from t2 on", 200, 100, 10, 20, {{0, 10}, {99, 10}, {100, 20}, {255, 20}}},
    };
    for (const Case& c : cases) {
        BYTE ramp[256];
        // The builder fills the caller's 256-entry buffer and returns that same pointer.
        ASSERT_EQ(BuildAlphaRamp(ramp, c.t1, c.t2, c.a, c.b), ramp);
        for (const auto& [i, v] : c.entries)
            EXPECT_EQ(ramp[i], v) << c.what << " entry " << i;
    }
}

TEST_F(BlendExamples, AlphaFromGreyReadsTheBlueChannel)
{
    struct Case
    {
        const char* what;
        int dt;
        Bytes d;
        int st;
        Bytes s;
        Bytes expected;
    };
    // A 16-bit source's blue field is widened by 8 and the identity ramp's value shifted right 4
    // for a 4-bit alpha: blue 31 gives 248 >> 4 = 15, blue 1 gives 8 >> 4 = 0, blue 16 gives 8.
    // Colour bytes and pad stay.
    const Case cases[] = {
        {"alpha-32 takes the blue byte", 12, {1, 2, 3, 4}, 7, {77, 88, 99, 0}, {1, 2, 3, 77}},
        {"type 6 gives its grey from byte 2", 13, {1, 2, 3, 4}, 6, {77, 88, 99}, {1, 2, 3, 99}},
        {"type 5 gives its grey from byte 0", 12, {1, 2, 3, 4}, 5, {77, 88, 99}, {1, 2, 3, 77}},
        {"alpha-16: blue 31 gives alpha 15", 10, A16(0x1234, 3, 0x66), 3, W16(31), A16(0x1234, 15, 0x66)},
        {"alpha-16: blue 1 gives alpha 0", 11, A16(0x1234, 3, 0x66), 4, W16(0x7C01), A16(0x1234, 0, 0x66)},
        {"alpha-16 from itself", 10, A16(0xFFE0 | 16, 9, 0x66), 10, A16(0xFFE0 | 16, 9, 0x66),
         A16(0xFFE0 | 16, 8, 0x66)},
    };
    for (const Case& c : cases) {
        auto dst = Row(c.dt, {c.d});
        auto src = Row(c.st, {c.s});
        // Only the self case has equal type and bytes, so that test alone uses one plane as both
        // source and destination.
        if (c.st == c.dt && c.s == c.d) {
            // Read and written in place through the rectangle entry.
            EXPECT_EQ(dst->MakeAlphaFromGreyEntry(dst.get(), 0, 255, 0, 255), 0) << c.what;
        } else {
            // The same four numbers as the identity case of the ramp test, so the alpha is the
            // grey itself, at destination (0, 0).
            EXPECT_EQ(dst->MakeAlphaFromGrey(src.get(), 0, 255, 0, 255, 0, 0), 0) << c.what;
        }
        EXPECT_EQ(GetPixel(*dst, 0, 0), c.expected) << c.what;
    }
}

TEST_F(BlendExamples, MosaicBlocksAnchorAtTheClippedCorner)
{
    // Each pixel holds its own coordinates; after the mosaic it holds those
    // of its block's top-left pixel.
    struct Case
    {
        const char* what;
        int step;
        RECT rect;
        // Offsets from the clipped corner index this list on both axes, so each case needs left
        // equal to top and a square rectangle.
        std::vector<int> blockStarts; // along both axes, from the rectangle's clipped corner
    };
    // Step 4 from 1 gives blocks at 1, 5, 9, the last only two wide; from -3 the rectangle is
    // clipped to 0 first, so blocks start at 0, 4, 8.
    const Case cases[] = {
        {"10 x 10 with step 4", 4, {1, 1, 11, 11}, {1, 1, 1, 1, 5, 5, 5, 5, 9, 9}},
        {"step 1 changes nothing", 1, {1, 1, 11, 11}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"a step beyond the rectangle fills it", 50, {1, 1, 11, 11}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {"from x = -3 the first block starts at 0", 4, {-3, -3, 10, 10}, {0, 0, 0, 0, 4, 4, 4, 4, 8, 8}},
    };
    for (const Case& c : cases) {
        auto p = MakePlane(7, 12, 12);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                PutPixel(*p, x, y, Bytes{static_cast<BYTE>(x), static_cast<BYTE>(y), 0, 0});
        ASSERT_EQ(p->MosaicBlt(c.step, &c.rect), 0) << c.what;
        // x0 serves as the clipped top too, which holds because left equals top in every case.
        const int x0 = std::max<int>(c.rect.left, 0);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= x0 && y >= x0 && x < c.rect.right && y < c.rect.bottom;
                const Bytes expected = inside ? Bytes{static_cast<BYTE>(c.blockStarts[x - x0]),
                                                      static_cast<BYTE>(c.blockStarts[y - x0]), 0, 0}
                                              : Bytes{static_cast<BYTE>(x), static_cast<BYTE>(y), 0, 0};
                ASSERT_EQ(GetPixel(*p, x, y), expected) << c.what << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(BlendExamples, InversionOfEachLayout)
{
    struct Case
    {
        int type;
        Bytes before;
        Bytes once;
        Bytes twice;
    };
    // 565 and 24/32-bit colour bytes flip all bits and undo on a second pass. The 555 cases show
    // bit 15 kept while the low 15 flip. Type 8 keeps byte 3. Type 10 sets its alpha to 15 and
    // type 13 sets byte 3 to 0, so the second pass restores colour but not alpha.
    const Case cases[] = {
        {3, W16(0x0000), W16(0xFFFF), W16(0x0000)},
        {4, W16(0x8000), W16(0xFFFF), W16(0x8000)},
        {4, W16(0x0000), W16(0x7FFF), W16(0x0000)},
        {5, {1, 2, 3}, {254, 253, 252}, {1, 2, 3}},
        {8, {1, 2, 3, 4}, {254, 253, 252, 4}, {1, 2, 3, 4}},
        {10, A16(0x00FF, 3, 0x12), A16(0xFF00, 15, 0x12), A16(0x00FF, 15, 0x12)},
        {13, {1, 2, 3, 200}, {254, 253, 252, 0}, {1, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        auto p = Row(c.type, {c.before});
        ASSERT_EQ(p->FlushBlt(), 0);
        EXPECT_EQ(GetPixel(*p, 0, 0), c.once) << "type " << c.type;
        ASSERT_EQ(p->FlushBlt(), 0);
        EXPECT_EQ(GetPixel(*p, 0, 0), c.twice) << "type " << c.type;
    }
}

TEST_F(BlendExamples, SharedPixelOperations)
{
    BYTE px[4] = {9, 9, 9, 9};
    // Writes three bytes in the given order and leaves the fourth; the reversed form writes them
    // last to first.
    SetPixelBytes(px, 1, 2, 3);
    EXPECT_EQ(Bytes(px, px + 4), (Bytes{1, 2, 3, 9}));
    SetPixelBytesReversed(px, 1, 2, 3);
    EXPECT_EQ(Bytes(px, px + 4), (Bytes{3, 2, 1, 9}));

    BYTE d[3] = {0, 0, 0x77};
    const Bytes white8 = A16(0xFFFF, 8);
    // White at alpha 8 over black is level 8 of white, 0x8430 stored low byte first; the third
    // byte is not touched.
    AlphaPixel565(d, white8.data());
    EXPECT_EQ(Bytes(d, d + 3), (Bytes{0x30, 0x84, 0x77}));
}

TEST_F(BlendExamples, PlaneEffectsOutsideThePlaneOrWithoutAStep)
{
    auto p = Row(3, {W16(0x1234), W16(0x5678)});
    // Lies wholly left of the plane, so both effects return 0 and draw nothing.
    const RECT outside{-10, 0, -3, 1};
    EXPECT_EQ(p->FlushBlt(&outside), 0);
    EXPECT_EQ(p->MosaicBlt(2, &outside), 0);
    // A zero or negative mosaic step returns 1, and the plane is still unchanged.
    EXPECT_EQ(p->MosaicBlt(0), 1);
    EXPECT_EQ(p->MosaicBlt(-2), 1);
    EXPECT_EQ(RowPixels(*p, 2), (std::vector<Bytes>{W16(0x1234), W16(0x5678)}));
}
