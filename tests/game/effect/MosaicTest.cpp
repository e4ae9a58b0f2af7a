// The game's mosaic of a 32-bit DIB: the block fill, the softened seams on a
// small hand-made picture, the key colour, the block count of a whole screen
// and the sizes it refuses; and the mosaic effect on a plane.
#include "EffectTestSupport.h"

#include "dib/CDIB32.h"
#include "dib/CDIB32Base.h"
#include "game/effect/CEffect6.h"
#include "game/effect/Mosaic.h"

#include <cstring>
#include <vector>

using namespace effecttest;

namespace {

// A DIB whose pixel (x, y) is colour(x, y).
template <class Colour> std::unique_ptr<CDIB32> MakeDib(int w, int h, Colour colour)
{
    auto dib = std::make_unique<CDIB32>();
    EXPECT_EQ(dib->Create(w, h), 0);
    const SSurfaceInfo* info = dib->GetDIB32BasePtr()->GetSurfaceInfo();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const DWORD v = colour(x, y);
            std::memcpy(info->lpBits + y * info->lPitch + x * 4, &v, 4);
        }
    return dib;
}

DWORD At(CDIB32& dib, int x, int y)
{
    return dib.GetDIB32BasePtr()->GetPixel(x, y);
}

// Every pixel, row by row.
std::vector<DWORD> Pixels(CDIB32& dib)
{
    int w = 0, h = 0;
    dib.GetSize(&w, &h);
    std::vector<DWORD> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(At(dib, x, y));
    return out;
}

// A pixel that differs everywhere, with a fourth byte that is not 0.
DWORD Unique(int x, int y)
{
    return 0xA5000000u | static_cast<DWORD>(y) << 12 | static_cast<DWORD>(x);
}

// The hand-made picture: 12 x 12 in blocks of 4, 3 x 3 blocks, so that only
// the centre block B (1, 1) is softened, with its right neighbour C, the one
// below D and the diagonal E. Only the top-left pixel of each block matters;
// the others hold noise that the fill covers.
constexpr DWORD kB = 0x00FF8001, kC = 0x00010203, kD = 0x00336699, kE = 0x00FFFFFF;
DWORD HandMade(int x, int y)
{
    if (x % 4 != 0 || y % 4 != 0) return 0x77000000u | static_cast<DWORD>(x * 31 + y * 17);
    const DWORD corner[3][3] = {
        {0x00101010, 0x00202020, 0x00303030}, {0x00404040, kB, kC}, {0x00505050, kD, kE}};
    return corner[y / 4][x / 4] | 0x12000000u; // the fill clears the fourth byte
}

} // namespace

TEST(Mosaic, SoftensTheSeamsOfAHandMadeBlock)
{
    // Averages worked by hand, per channel:
    // B|C: ((B & FEFEFE) + (C & FEFEFE)) >> 1 = (FE8000 + 000202) >> 1 = 7F4101
    // B/D: (FE8000 + 326698) >> 1 = 98734C
    // corner: each & FCFCFC: FC8000, 000000, 306498, FCFCFC; red FC+0+30+FC =
    // 228 -> 8A, green 80+0+64+FC = 1E0 -> 78, blue 0+0+98+FC = 194 -> 65.
    constexpr DWORD kBC = 0x007F4101, kBD = 0x0098734C, kBCDE = 0x008A7865;
    std::vector<DWORD> expected(144);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            expected[y * 12 + x] = HandMade(x / 4 * 4, y / 4 * 4) & 0x00FFFFFF;
    for (int y = 5; y <= 7; ++y) {
        expected[y * 12 + 7] = kBC;
        expected[y * 12 + 8] = kBC;
    }
    for (int x = 5; x <= 7; ++x) {
        expected[7 * 12 + x] = kBD;
        expected[8 * 12 + x] = kBD;
    }
    for (int y = 7; y <= 8; ++y)
        for (int x = 7; x <= 8; ++x)
            expected[y * 12 + x] = kBCDE;

    auto dib = MakeDib(12, 12, HandMade);
    dib->SetColorKeyRGB(1, 2, 4); // no block has it
    ASSERT_EQ(MosaicBlt(dib.get(), 4), 0);
    EXPECT_EQ(Pixels(*dib), expected);
}

TEST(Mosaic, KeyColouredBlocksKeepTheirSeams)
{
    auto filled = MakeDib(12, 12, HandMade);
    ASSERT_EQ(MosaicFill(filled.get(), 4), 0);
    const std::vector<DWORD> hard = Pixels(*filled);

    // B is the key: nothing is softened.
    auto dib = MakeDib(12, 12, HandMade);
    dib->SetColorKeyRGB(0xFF, 0x80, 0x01);
    ASSERT_EQ(MosaicBlt(dib.get(), 4), 0);
    EXPECT_EQ(Pixels(*dib), hard);

    // C is the key: the B|C seam stays hard, the others are softened.
    dib = MakeDib(12, 12, HandMade);
    dib->SetColorKeyRGB(0x01, 0x02, 0x03);
    ASSERT_EQ(MosaicBlt(dib.get(), 4), 0);
    EXPECT_EQ(At(*dib, 7, 5), kB);
    EXPECT_EQ(At(*dib, 8, 6), kC);
    EXPECT_EQ(At(*dib, 6, 7), 0x0098734Cu);
    EXPECT_EQ(At(*dib, 8, 8), 0x008A7865u);
}

TEST(Mosaic, Block8On640x480Makes80x60BlocksWithSoftSeamsAwayFromTheFirstRowAndColumn)
{
    auto dib = MakeDib(640, 480, Unique);
    ASSERT_EQ(MosaicBlt(dib.get(), 8), 0);
    auto block = [](int i, int j) { return Unique(8 * i, 8 * j) & 0x00FFFFFF; };
    auto avg = [](DWORD p, DWORD q) { return ((p & 0xFEFEFE) + (q & 0xFEFEFE)) >> 1; };
    int wrong = 0;
    for (int j = 0; j < 60; ++j)
        for (int i = 0; i < 80; ++i) {
            // The inside of every block is its top-left colour.
            for (int y = 2; y <= 5; ++y)
                for (int x = 2; x <= 5; ++x)
                    wrong += At(*dib, 8 * i + x, 8 * j + y) != block(i, j);
            // The right seam: soft for blocks 1-78 of rows 1-58, else hard.
            const bool soft = i >= 1 && i <= 78 && j >= 1 && j <= 58;
            const DWORD seam = soft ? avg(block(i, j), block(i + 1, j)) : block(i, j);
            wrong += At(*dib, 8 * i + 7, 8 * j + 3) != seam;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(At(*dib, 640 - 1, 480 - 1), block(79, 59));
}

TEST(Mosaic, RefusesSmallAreasAndBlocks)
{
    struct Case
    {
        int w, h, n;
        int result;
    } cases[] = {
        {64, 64, 1, -2},         {64, 64, 0, -2}, {64, 64, -8, -2}, // n < 2
        {3, 64, 2, 2},           {64, 3, 2, 2},                     // 3 pixels or fewer across or down
        {12, 12, 12, 2},         {12, 40, 7, 0},                    // one column of blocks; two
        {12, 12, 2147483647, 2},
    };
    for (const Case& c : cases) {
        auto dib = MakeDib(c.w, c.h, Unique);
        const std::vector<DWORD> before = Pixels(*dib);
        EXPECT_EQ(MosaicBlt(dib.get(), c.n), c.result) << c.w << "x" << c.h << " n " << c.n;
        if (c.result != 0) {
            EXPECT_EQ(Pixels(*dib), before) << c.w << "x" << c.h << " n " << c.n;
        }
    }
    auto dib = MakeDib(8, 8, Unique);
    EXPECT_EQ(MosaicFill(dib.get(), 0), -2);
    const RECT outside{20, 20, 30, 30};
    EXPECT_EQ(MosaicBlt(dib.get(), 2, &outside), 2);
}

TEST(Mosaic, FillCutsTheLastBlocksAtTheRectangle)
{
    auto dib = MakeDib(10, 7, Unique);
    const RECT rc{1, 1, 9, 6}; // 8 x 5 in blocks of 3: columns 3, 3, 2; rows 3, 2
    ASSERT_EQ(MosaicFill(dib.get(), 3, &rc), 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool inside = x >= 1 && x < 9 && y >= 1 && y < 6;
            const DWORD want =
                inside ? Unique(1 + (x - 1) / 3 * 3, 1 + (y - 1) / 3 * 3) & 0x00FFFFFF : Unique(x, y);
            EXPECT_EQ(At(*dib, x, y), want) << x << "," << y;
        }
}

class MosaicEffect : public EffectTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(MosaicEffect, BlocksThePlaneAndBelow2DrawsNothing)
{
    const int type = GetParam();
    auto back = Screen(type);
    CFastPlane picture;
    ASSERT_EQ(picture.Load("data/images/bg/bg_court.bmp", false), 0);
    ASSERT_EQ(back->CopyBlt(&picture, 0, 0), 0);
    const std::vector<COLORREF> before = Colours(*back);

    CEffect6 mosaic;
    mosaic.OnDraw(back.get(), 1);
    EXPECT_EQ(Colours(*back), before);
    mosaic.OnDraw(back.get(), 16);
    EXPECT_NE(Colours(*back), before);
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(back->GetPixelColor(16 * i + 8, 16 * j + 8), before[16 * j * 640 + 16 * i])
                << i << "," << j;
    EXPECT_TRUE(LogMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Layouts, MosaicEffect, ::testing::Values(3, 7),
                         [](const auto& info) { return info.param == 3 ? "565" : "BGRx32"; });
