// Quadrilateral mapping, rotate and zoom, and the morph blit of the DIB.
#include "DibModel.h"
#include "dib/CMorphTable.h"

#include <gtest/gtest.h>

namespace {

using namespace dibmodel;

// Source pixel (x, y) = 0x00YYXX + 0x010101 (never 0).
std::vector<DWORD> Grid(int w, int h)
{
    std::vector<DWORD> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(static_cast<DWORD>(y << 8 | x) + 0x010101u);
    return px;
}
DWORD At(int x, int y)
{
    return static_cast<DWORD>(y << 8 | x) + 0x010101u;
}

constexpr DWORD kUntouched = 0xDEADBEEF;

std::unique_ptr<CDIB32Base> Blank(int w, int h)
{
    return Plane(Variant::Integer, w, h, std::vector<DWORD>(static_cast<std::size_t>(w) * h, kUntouched));
}

TEST(DibQuad, AFigureWhoseOppositePointSortsSecondDrawsNothing)
{
    auto src = Plane(Variant::Integer, 16, 16, Grid(16, 16));
    auto dst = Blank(16, 16);
    const POINT d[4] = {{0, 0}, {10, 10}, {0, 10}, {5, 1}};
    const POINT s[4] = {{0, 0}, {15, 0}, {0, 15}, {15, 15}};
    EXPECT_EQ(dst->QuadBlt(src.get(), s, d, nullptr, 0), 0);
    EXPECT_EQ(dst->ColorKeyQuadBlt(src.get(), s, d, nullptr, 0), 0);
    EXPECT_EQ(PixelsOf(*dst), std::vector<DWORD>(256, kUntouched));
}

// A 4 x 4 image onto the square of the same corners. Each edge row uses its
// values advanced one step further than the row's index, so row k samples
// source row k + 1 and the last row (source row 4) is outside; across a row
// the first pixel takes the left end and the span steps (4 << 20) / (4 << 20)
// (direction 1) or (4 << 40) / (3 << 20) = 1398101 (direction 0), which
// gives columns 0, 1, 2, 3 either way.
TEST(DibQuad, TheSquareOntoItselfShiftsByOneRow)
{
    for (int form = 0; form < 2; ++form) {
        auto src = Plane(Variant::Integer, 4, 4, Grid(4, 4));
        auto dst = Blank(4, 4);
        const RECT all{0, 0, 4, 4};
        const POINT s[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
        const POINT d[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
        EXPECT_EQ(form == 0 ? dst->RectToQuadBlt(src.get(), &all, d, nullptr)
                            : dst->QuadToRectBlt(src.get(), s, &all, nullptr),
                  0);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(dst->GetPixel(x, y), y < 3 ? At(x, y + 1) : kUntouched)
                    << form << ": " << x << "," << y;
    }
}

// Direction 0 makes a span's last pixel reach its right end; direction 1
// stops one step short. 4 x 4 onto 2 x 2: rows sample source rows 2 and 4
// (outside); the row of two pixels samples columns 0 and 4 (outside) with
// direction 0, columns 0 and 2 with direction 1.
TEST(DibQuad, DirectionDecidesWhereASpanEnds)
{
    auto src = Plane(Variant::Integer, 4, 4, Grid(4, 4));
    const POINT s[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    const POINT d[4] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}};
    auto dst0 = Blank(2, 2);
    EXPECT_EQ(dst0->QuadBlt(src.get(), s, d, nullptr, 0), 0);
    EXPECT_EQ(PixelsOf(*dst0), (std::vector<DWORD>{At(0, 2), kUntouched, kUntouched, kUntouched}));
    auto dst1 = Blank(2, 2);
    EXPECT_EQ(dst1->QuadBlt(src.get(), s, d, nullptr, 1), 0);
    EXPECT_EQ(PixelsOf(*dst1), (std::vector<DWORD>{At(0, 2), At(2, 2), kUntouched, kUntouched}));
}

TEST(DibQuad, KeyedMappingKeepsTheDestinationUnderKeyPixels)
{
    std::vector<DWORD> spx = Grid(4, 4);
    const DWORD key = 0x00FF00FF;
    spx[2 * 4 + 1] = key; // (1, 2), read by destination (1, 1)
    spx[3 * 4 + 2] = key; // (2, 3), read by destination (2, 2)
    auto src = Plane(Variant::Integer, 4, 4, spx);
    src->SetColorKeyRGB(0xFF, 0, 0xFF);
    const POINT s[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
    auto keyed = Blank(4, 4);
    EXPECT_EQ(keyed->ColorKeyQuadToRectBlt(src.get(), s, nullptr, nullptr), 0);
    auto plain = Blank(4, 4);
    const POINT d[4] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}}; // the keyed form's corners of (0, 0, 4, 4)
    EXPECT_EQ(plain->QuadBlt(src.get(), s, d, nullptr, 1), 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const DWORD p = plain->GetPixel(x, y);
            EXPECT_EQ(keyed->GetPixel(x, y), p == key ? kUntouched : p) << x << "," << y;
        }
    // The key pixels were reached: the plain mapping drew them.
    int keys = 0;
    for (DWORD p : PixelsOf(*plain))
        keys += p == key;
    EXPECT_EQ(keys, 2);
}

// Records the corners a rotate-and-zoom hands on.
class RecordingDIB : public CDIB32P5
{
  public:
    int RectToQuadBlt(CDIB32Base*, const RECT* srcRect, const POINT* dstPoints, const RECT*) override
    {
        std::copy(dstPoints, dstPoints + 4, points);
        rect = srcRect;
        keyed = false;
        return 0;
    }
    int ColorKeyRectToQuadBlt(CDIB32Base*, const RECT* srcRect, const POINT* dstPoints, const RECT*) override
    {
        std::copy(dstPoints, dstPoints + 4, points);
        rect = srcRect;
        keyed = true;
        return 0;
    }
    POINT points[4]{};
    const RECT* rect = nullptr;
    bool keyed = false;
};

TEST(DibQuad, RotateAndZoomCorners)
{
    auto src = Plane(Variant::Integer, 30, 20, std::vector<DWORD>(600, 1));
    struct Case
    {
        int angle, zoom, anchor;
        POINT expected[4];
    };
    const int x = 100, y = 50;
    const Case cases[] = {
        // Angle 0 at zoom 1: the unrotated corners whatever the anchor.
        {0, 0x10000, 0, {{100, 50}, {130, 50}, {100, 70}, {130, 70}}},
        {0, 0x10000, 3, {{100, 50}, {130, 50}, {100, 70}, {130, 70}}},
        {0, 0x10000, 4, {{100, 50}, {130, 50}, {100, 70}, {130, 70}}},
        // Zoom 2: 60 x 40.
        {0, 0x20000, 1, {{100, 50}, {160, 50}, {100, 90}, {160, 90}}},
        // A quarter turn (128) about the top-left corner: c = T[384] = 0, s =
        // T[256] = -65536, so (dx, dy) goes to (dy, -dx).
        {128, 0x10000, 0, {{100, 50}, {100, 20}, {120, 50}, {120, 20}}},
        // The same about the centre (15, 10): (dx, dy) -> (dy, -dx) around
        // (115, 60).
        {128, 0x10000, 4, {{105, 75}, {105, 45}, {125, 75}, {125, 45}}},
    };
    for (const Case& c : cases) {
        for (bool keyed : {false, true}) {
            RecordingDIB dst;
            ASSERT_EQ(dst.CreateSurface(8, 8), 0);
            EXPECT_EQ(keyed ? dst.ColorKeyRotateZoomBlt(src.get(), nullptr, x, y, c.angle, c.zoom, c.anchor,
                                                        nullptr)
                            : dst.RotateZoomBlt(src.get(), nullptr, x, y, c.angle, c.zoom, c.anchor, nullptr),
                      0);
            EXPECT_EQ(dst.keyed, keyed);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(dst.points[i].x, c.expected[i].x) << c.angle << "/" << c.anchor << " corner " << i;
                EXPECT_EQ(dst.points[i].y, c.expected[i].y) << c.angle << "/" << c.anchor << " corner " << i;
            }
        }
    }
    // A source rectangle gives the size and is handed on.
    RecordingDIB dst;
    ASSERT_EQ(dst.CreateSurface(8, 8), 0);
    const RECT part{5, 5, 15, 9};
    EXPECT_EQ(dst.RotateZoomBlt(src.get(), &part, 0, 0, 0, 0x10000, 0, nullptr), 0);
    EXPECT_EQ(dst.rect, &part);
    EXPECT_EQ(dst.points[3].x, 10);
    EXPECT_EQ(dst.points[3].y, 4);
}

// Coordinates far outside the 12.20 range and clips larger than the plane:
// the mapper reads and writes only inside the planes (the sanitizer build
// checks every access).
TEST(DibQuad, CoordinatesOutsideTheFixedPointRangeStayInsideThePlanes)
{
    auto src = Plane(Variant::Integer, 8, 8, Grid(8, 8));
    const RECT wide{-100000, -100000, 100000, 100000};
    const POINT cases[][4] = {
        {{-2000000000, -2000000000},
         {2000000000, -2000000000},
         {-2000000000, 2000000000},
         {2000000000, 2000000000}},
        {{-5000, 2}, {5000, 1}, {-4000, 6}, {4000, 7}},
        {{3, -2147483647}, {2147483647, 3}, {-2147483647, 4}, {4, 2147483647}},
    };
    const POINT bigSource[4] = {{-2147483647, -2147483647}, {2147483647, 0}, {0, 2147483647}, {5, 5}};
    const POINT s[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    for (const auto& d : cases) {
        auto dst = Blank(6, 6);
        EXPECT_EQ(dst->QuadBlt(src.get(), s, d, &wide, 0), 0);
        EXPECT_EQ(dst->ColorKeyQuadBlt(src.get(), bigSource, d, &wide, 1), 0);
        EXPECT_EQ(dst->QuadBlt(src.get(), bigSource, d, nullptr, 0), 0);
        for (DWORD p : PixelsOf(*dst))
            EXPECT_TRUE(p == kUntouched || (p & 0xFF000000u) == 0);
    }
    auto dst = Blank(6, 6);
    EXPECT_EQ(dst->RotateZoomBlt(src.get(), nullptr, 3, 3, 77, 0x7FFFFFFF, 4, &wide), 0);
    EXPECT_EQ(dst->QuadBlt(nullptr, s, s, nullptr, 0), 1);
    EXPECT_EQ(dst->QuadToRectBlt(src.get(), s, nullptr, nullptr), 1);
}

TEST(DibMorph, ZeroDisplacementsCopy)
{
    auto src = Plane(Variant::Integer, 9, 7, Grid(9, 7));
    const RECT part{2, 1, 8, 6};
    const RECT clip{0, 1, 5, 5};
    CMorphTable table;
    ASSERT_TRUE(table.Create(6, 5));
    auto morph = Blank(6, 6);
    auto copy = Blank(6, 6);
    EXPECT_EQ(morph->MorphBlt(src.get(), &table, -1, 0, &part, &clip), 0);
    EXPECT_EQ(copy->CopyBlt(src.get(), -1, 0, &part, nullptr, &clip), 0);
    EXPECT_EQ(PixelsOf(*morph), PixelsOf(*copy));
    EXPECT_NE(PixelsOf(*morph), std::vector<DWORD>(36, kUntouched));
    EXPECT_EQ(morph->ColorKeyMorphBlt(src.get(), &table, 0, 0, nullptr, nullptr), 0);
    EXPECT_EQ(morph->MorphBlt(src.get(), nullptr, 0, 0, nullptr, nullptr), 1);
}

TEST(DibMorph, DisplacementsTakeOtherPixelsButNeverLeaveTheSource)
{
    auto src = Plane(Variant::Integer, 4, 3, Grid(4, 3));
    CMorphTable table;
    ASSERT_TRUE(table.Create(4, 2)); // a row short of the source
    POINT** rows = table.GetRows();
    rows[0][0] = POINT{3, 2};           // (0, 0) takes (3, 2)
    rows[0][1] = POINT{-2, 0};          // (1, 0) would take (-1, 0): outside
    rows[1][2] = POINT{0, 100000};      // outside
    rows[1][3] = POINT{-2147483647, 0}; // outside
    rows[1][0] = POINT{1, -1};          // (0, 1) takes (1, 0)
    auto dst = Blank(4, 3);
    EXPECT_EQ(dst->MorphBlt(src.get(), &table, 0, 0, nullptr, nullptr), 0);
    const std::vector<DWORD> expected = {
        At(3, 2),   kUntouched, At(2, 0),   At(3, 0),   //
        At(1, 0),   At(1, 1),   kUntouched, kUntouched, //
        kUntouched, kUntouched, kUntouched, kUntouched, // no table row
    };
    EXPECT_EQ(PixelsOf(*dst), expected);
}

} // namespace
