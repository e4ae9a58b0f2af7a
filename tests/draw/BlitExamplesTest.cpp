// Worked examples of the copy and transparent blits, pixel by pixel.
#include "DrawTestSupport.h"

#include "draw/blit/CopyBltWorker.h"
#include "draw/blit/PaletteMatchTable.h"
#include "platform/display/Screen.h"

using namespace drawtest;

namespace {

// srcType and dstType are surface type numbers. result is what CopyBlt returns: 2 where the pair
// has no worker.
struct CopyCase
{
    const char* what;
    int srcType;
    std::vector<BYTE> src;
    int dstType;
    std::vector<BYTE> expected; // the destination pixel (starting as 0xEE bytes)
    int result;
};

class CopyExamples : public ScreenTest, public ::testing::WithParamInterface<CopyCase>
{
};

// Each case uses 1 x 1 planes. The destination is filled with 0xEE first, so any byte the blit
// does not write shows up as 0xEE in the expected value.
TEST_P(CopyExamples, OnePixel)
{
    const CopyCase& c = GetParam();
    auto src = MakePlane(c.srcType, 1, 1);
    auto dst = MakePlane(c.dstType, 1, 1);
    PutPixel(*src, 0, 0, c.src);
    PutPixel(*dst, 0, 0, std::vector<BYTE>(BytesOfType(c.dstType), 0xEE));
    EXPECT_EQ(dst->CopyBlt(src.get(), 0, 0), c.result) << c.what;
    EXPECT_EQ(GetPixel(*dst, 0, 0), c.expected) << c.what;
}

// Worked conversions. 565 0x843F splits into red 16, green 33 and blue 31. Going to 555 keeps
// green 33 >> 1 = 16, giving 0x421F. 565 white widens to 31 << 3 = 248 and 63 << 2 = 252. Alpha 4
// bits to 8 is a shift left (15 becomes 240), and 8 to 4 is a shift right (200 becomes 12).
// Writing into type 10 leaves its fourth byte at 0xEE. (7, 3, 7) truncates to 0 in every 565
// field.
INSTANTIATE_TEST_SUITE_P(
    Conversions, CopyExamples,
    ::testing::Values(
        CopyCase{"565 white to 555", 3, {0xFF, 0xFF}, 4, {0xFF, 0x7F}, 0},
        CopyCase{"555 white to 565: green's lowest bit 0", 4, {0xFF, 0x7F}, 3, {0xDF, 0xFF}, 0},
        CopyCase{"565 round trip loses green's lowest bit", 3, {0x3F, 0x84}, 4, {0x1F, 0x42}, 0},
        CopyCase{"24-bit white to 565", 5, {255, 255, 255}, 3, {0xFF, 0xFF}, 0},
        CopyCase{"24-bit (7, 3, 7) to 565", 5, {7, 3, 7}, 3, {0, 0}, 0},
        CopyCase{"565 white to 32-bit", 3, {0xFF, 0xFF}, 7, {248, 252, 248, 0}, 0},
        CopyCase{"alpha 15 becomes 240", 10, {0x00, 0xF8, 15, 0}, 12, {0, 0, 248, 240}, 0},
        CopyCase{"alpha 255 becomes 15", 12, {1, 2, 3, 255}, 10, {0, 0, 15, 0xEE}, 0},
        CopyCase{"alpha 200 becomes 12", 12, {1, 2, 3, 200}, 10, {0, 0, 12, 0xEE}, 0},
        CopyCase{"byte 3 kept by the same type", 7, {1, 2, 3, 0x80}, 7, {1, 2, 3, 0x80}, 0},
        CopyCase{"byte 3 cleared into the other order", 7, {1, 2, 3, 0x80}, 8, {3, 2, 1, 0}, 0},
        CopyCase{"byte 3 is no alpha", 7, {1, 2, 3, 0x80}, 12, {1, 2, 3, 255}, 0},
        CopyCase{"alpha dropped into a plain layout", 12, {1, 2, 3, 0x80}, 7, {1, 2, 3, 0}, 0},
        CopyCase{"red and blue trade places, alpha kept", 12, {1, 2, 3, 0x80}, 13, {3, 2, 1, 0x80}, 0},
        CopyCase{"bit 15 kept between 555 planes", 4, {0x00, 0x80}, 4, {0x00, 0x80}, 0},
        CopyCase{"bit 15 kept into alpha 555", 4, {0x01, 0x80}, 11, {0x01, 0x80, 15, 0xEE}, 0},
        CopyCase{"bit 15 cleared out of alpha 555", 11, {0x01, 0x80, 3, 0}, 4, {0x01, 0x00}, 0},
        CopyCase{"bit 15 has no effect into 565", 4, {0x00, 0x80}, 3, {0, 0}, 0},
        CopyCase{"565 to an 8-bit plane has no worker", 3, {1, 1}, 2, {0xEE}, 2},
        CopyCase{"565 to alpha 555 has no worker", 3, {1, 1}, 11, {0xEE, 0xEE, 0xEE, 0xEE}, 2},
        CopyCase{"blue-first 24-bit to red-first alpha has no worker",
                 5,
                 {1, 1, 1},
                 13,
                 {0xEE, 0xEE, 0xEE, 0xEE},
                 2},
        CopyCase{"blue-first 32-bit to red-first alpha has no worker",
                 7,
                 {1, 1, 1, 1},
                 13,
                 {0xEE, 0xEE, 0xEE, 0xEE},
                 2},
        CopyCase{"an 8-bit source is passed over", 2, {7}, 3, {0xEE, 0xEE}, 0}));

// The match table is indexed by the low 15 bits, so pixel 1's bit 15 is ignored and it matches
// blue at index 3. Red 0x7C00 widens to (248, 0, 0), which is index 2, and white is index 1. The
// unwritten fourth pixel ends as index 0, black.
TEST_F(ScreenTest, EightBitPlanesTakePaletteIndicesFrom555Sources)
{
    SetDisplay(2);
    platform::PaletteEntry entries[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {248, 0, 0, 0}, {0, 0, 248, 0}};
    platform::SetSystemPalette(entries, 4);
    BuildPaletteMatchTable();
    auto src = MakePlane(4, 4, 1);
    auto dst = MakePlane(2, 4, 1);
    PutPixel(*src, 0, 0, {0x00, 0x7C});
    PutPixel(*src, 1, 0, {0x1F, 0x80}); // blue, bit 15 set
    PutPixel(*src, 2, 0, {0xFF, 0x7F});
    EXPECT_EQ(dst->CopyBlt(src.get(), 0, 0), 0);
    EXPECT_EQ(GetPixel(*dst, 0, 0)[0], 2);
    EXPECT_EQ(GetPixel(*dst, 1, 0)[0], 3);
    EXPECT_EQ(GetPixel(*dst, 2, 0)[0], 1);
    EXPECT_EQ(GetPixel(*dst, 3, 0)[0], 0);
}

// Two source columns spread over four destination columns as offsets 0, 0, 1, 1. Rows spread the
// same way, so each source pixel becomes a 2 x 2 block.
TEST_F(ScreenTest, DoubleSizeCopyMakesBlocks)
{
    auto src = MakePlane(8, 2, 2);
    auto dst = MakePlane(8, 4, 4);
    PutPixel(*src, 0, 0, {1, 1, 1, 1});
    PutPixel(*src, 1, 0, {2, 2, 2, 2});
    PutPixel(*src, 0, 1, {3, 3, 3, 3});
    PutPixel(*src, 1, 1, {4, 4, 4, 4});
    const SIZE twice{4, 4};
    EXPECT_EQ(dst->CopyBlt(src.get(), 0, 0, nullptr, &twice), 0);
    const BYTE expected[4][4] = {{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(GetPixel(*dst, x, y)[0], expected[y][x]) << x << "," << y;
}

TEST_F(ScreenTest, TransparentExamples)
{
    // An alpha plane whose alpha is 0 everywhere is drawn opaque where its
    // colour differs from the key.
    auto a = MakePlane(10, 2, 1);
    PutPixel(*a, 0, 0, {0x00, 0x00, 0, 0});
    PutPixel(*a, 1, 0, {0x34, 0x12, 0, 0});
    // After ResetColorKey, the zero colour of pixel 0 counts as the key. The destination's (0, 0)
    // therefore keeps 9, 9, while pixel 1 is copied even though its alpha is 0.
    a->ResetColorKey();
    auto d = MakePlane(3, 2, 1);
    PutPixel(*d, 0, 0, {9, 9});
    PutPixel(*d, 1, 0, {9, 9});
    EXPECT_EQ(d->ColorKeyBlt(a.get(), 0, 0), 0);
    EXPECT_EQ(GetPixel(*d, 0, 0), (std::vector<BYTE>{9, 9}));
    EXPECT_EQ(GetPixel(*d, 1, 0), (std::vector<BYTE>{0x34, 0x12}));

    // 565 onto 555: no worker, nothing changes; two 8-bit planes: 0.
    auto p555 = MakePlane(4, 2, 1);
    // A 565 source onto a 555 destination returns 2 with no write. Two 8-bit planes return 0 but
    // draw nothing either, so e1 keeps its 0.
    EXPECT_EQ(p555->ColorKeyBlt(d.get(), 0, 0), 2);
    EXPECT_EQ(GetPixel(*p555, 1, 0), (std::vector<BYTE>{0, 0}));
    auto e1 = MakePlane(2, 2, 1), e2 = MakePlane(2, 2, 1);
    PutPixel(*e2, 1, 0, {5});
    EXPECT_EQ(e1->ColorKeyBlt(e2.get(), 0, 0), 0);
    EXPECT_EQ(GetPixel(*e1, 1, 0), (std::vector<BYTE>{0}));

    // 32-bit plain planes compare all 32 bits, alpha planes only the colour.
    auto s7 = MakePlane(7, 2, 1), d7 = MakePlane(7, 2, 1);
    PutPixel(*s7, 1, 0, {0, 0, 0, 0x80});
    s7->ResetColorKey();
    // In the plain 32-bit type, byte 3 takes part in the key comparison, so 0x80 there makes the
    // pixel differ and it is drawn. In type 12, only the colour bytes are compared, so the same
    // pixel counts as the key and d12 keeps 7, 7, 7, 7.
    EXPECT_EQ(d7->ColorKeyBlt(s7.get(), 0, 0), 0);
    EXPECT_EQ(GetPixel(*d7, 1, 0), (std::vector<BYTE>{0, 0, 0, 0x80}));
    auto s12 = MakePlane(12, 2, 1), d12 = MakePlane(12, 2, 1);
    PutPixel(*s12, 1, 0, {0, 0, 0, 0x80});
    PutPixel(*d12, 1, 0, {7, 7, 7, 7});
    s12->ResetColorKey();
    EXPECT_EQ(d12->ColorKeyBlt(s12.get(), 0, 0), 0);
    EXPECT_EQ(GetPixel(*d12, 1, 0), (std::vector<BYTE>{7, 7, 7, 7}));

    // A plain plane onto an alpha plane: written pixels get alpha 15; key
    // pixels leave colour and alpha alone.
    auto s3 = MakePlane(3, 2, 1), d10 = MakePlane(10, 2, 1);
    PutPixel(*s3, 1, 0, {0x21, 0x43});
    PutPixel(*d10, 0, 0, {5, 6, 7, 8});
    PutPixel(*d10, 1, 0, {5, 6, 7, 8});
    s3->ResetColorKey();
    // The drawn pixel gets alpha 15 in byte 2, while byte 3 keeps its 8. The key pixel at (0, 0)
    // leaves all four destination bytes as they were.
    EXPECT_EQ(d10->ColorKeyBlt(s3.get(), 0, 0), 0);
    EXPECT_EQ(GetPixel(*d10, 0, 0), (std::vector<BYTE>{5, 6, 7, 8}));
    EXPECT_EQ(GetPixel(*d10, 1, 0), (std::vector<BYTE>{0x21, 0x43, 15, 8}));

    // Stretched twice: a key pixel leaves a 2x2 block untouched.
    auto big = MakePlane(3, 4, 2);
    for (int x = 0; x < 4; ++x)
        PutPixel(*big, x, 0, {1, 1}), PutPixel(*big, x, 1, {1, 1});
    const SIZE twice{4, 2};
    const RECT one{0, 0, 2, 1};
    // The 2 x 1 source stretched to 4 x 2 doubles every pixel. Key column 0 covers destination
    // columns 0 and 1 on both rows, and column 1 fills columns 2 and 3.
    EXPECT_EQ(big->ColorKeyBlt(s3.get(), 0, 0, &one, &twice), 0);
    EXPECT_EQ(GetPixel(*big, 0, 0), (std::vector<BYTE>{1, 1}));
    EXPECT_EQ(GetPixel(*big, 1, 1), (std::vector<BYTE>{1, 1}));
    EXPECT_EQ(GetPixel(*big, 2, 0), (std::vector<BYTE>{0x21, 0x43}));
    EXPECT_EQ(GetPixel(*big, 3, 1), (std::vector<BYTE>{0x21, 0x43}));

    // Outside the clip: 0, nothing changes.
    const RECT clip{0, 0, 1, 1};
    // Drawing at x = 2 lies wholly outside the clip of (0, 0, 1, 1), yet the call still returns 0.
    EXPECT_EQ(big->ColorKeyBlt(s3.get(), 2, 0, nullptr, nullptr, &clip), 0);
    EXPECT_EQ(GetPixel(*big, 2, 0), (std::vector<BYTE>{0x21, 0x43}));
}

} // namespace

namespace {

struct DibCase
{
    int dstType;
    std::vector<BYTE> expected; // destination starts as 0xEE bytes
    int result;
};

class OpaqueDIB : public ScreenTest, public ::testing::WithParamInterface<DibCase>
{
};

// The worker turns one 32-bit DIB pixel into the destination layout, writing an opaque alpha (15
// or 255). For type 12 it returns -1 and writes nothing.
TEST_P(OpaqueDIB, WritesEveryPixelOpaque)
{
    const DibCase& c = GetParam();
    // A 32-bit DIB pixel: blue 0x18, green 0x2C, red 0xF8, alpha 0 (not read).
    std::vector<BYTE> dib = {0x18, 0x2C, 0xF8, 0x00};
    // The DIB surface is described by hand: one pixel with a pitch of 4 bytes, pointing at the
    // local vector.
    SSurfaceInfo dibInfo;
    dibInfo.bValid = true;
    dibInfo.lpBits = dib.data();
    dibInfo.lPitch = 4;
    dibInfo.rcRect = RECT{0, 0, 1, 1};
    auto dst = MakePlane(c.dstType, 1, 1);
    PutPixel(*dst, 0, 0, std::vector<BYTE>(4, 0xEE));
    // The worker gets the destination's surface info while the plane is locked, and the pixel is
    // read back only after Unlock.
    ASSERT_EQ(dst->Lock(), 0);
    EXPECT_EQ(
        OpaqueDIBBltWorker({.dst = dst->GetSurfaceInfo(), .dstType = c.dstType, .src = &dibInfo, .at = {}}),
        c.result);
    dst->Unlock();
    EXPECT_EQ(GetPixel(*dst, 0, 0), c.expected);
}

// 565: (0xF8 >> 3) << 11 | (0x2C >> 2) << 5 | 0x18 >> 3 = 0xF963;
// 555: 31 << 10 | 5 << 5 | 3 = 0x7CA3.
INSTANTIATE_TEST_SUITE_P(Layouts, OpaqueDIB,
                         ::testing::Values(DibCase{10, {0x63, 0xF9, 15, 0xEE}, 0},
                                           DibCase{11, {0xA3, 0x7C, 15, 0xEE}, 0},
                                           DibCase{13, {0xF8, 0x2C, 0x18, 255}, 0},
                                           DibCase{12, {0xEE, 0xEE, 0xEE, 0xEE}, -1}));

} // namespace
