// The rectangle fade on every layout: the worked examples, and random planes
// with random rectangles against a naive model written from the rules (565
// through the even levels of c * l / 15, 555 through all sixteen, every other
// layout channel by channel as c * ratio / 255, byte 3 of the plain 32-bit
// layouts 0 and of the 32-bit alpha layouts 255, the alpha-16 layouts keeping
// their alpha and pad bytes).
#include "draw/DrawTestSupport.h"
#include "fakes/PlatformFakes.h"

#include <random>

using namespace drawtest;

namespace {

int Mul(int k, int c)
{
    return k * c / 255;
}

// A 16-bit word with each channel c replaced by c * level / 15.
DWORD Level16(DWORD w, int level, bool is555)
{
    const int gBits = is555 ? 5 : 6;
    const int r = (w >> (5 + gBits)) & 31, g = (w >> 5) & ((1 << gBits) - 1), b = w & 31;
    return (r * level / 15) << (5 + gBits) | (g * level / 15) << 5 | (b * level / 15);
}

// The faded bytes of one pixel of a layout.
std::vector<BYTE> Faded(int type, std::vector<BYTE> px, int ratio)
{
    const int k = ratio & 0xFF;
    const DWORD w = px[0] | px[1] << 8;
    DWORD out = w;
    switch (type) {
    case 3:
        out = Level16(w, (k >> 5) * 2, false);
        break;
    case 4:
        out = Level16(w, k >> 4, true);
        break;
    case 10: {
        const int r = (w >> 8) & 0xF8, g = (w >> 3) & 0xFC, b = (w << 3) & 0xF8;
        out = (Mul(k, r) & 0xF8) << 8 | (Mul(k, g) & 0xFC) << 3 | Mul(k, b) >> 3;
        break;
    }
    case 11: {
        const int r = (w >> 7) & 0xF8, g = (w >> 2) & 0xF8, b = (w << 3) & 0xF8;
        out = (Mul(k, r) & 0xF8) << 7 | (Mul(k, g) & 0xF8) << 2 | Mul(k, b) >> 3;
        break;
    }
    default:
        for (int i = 0; i < 3; ++i)
            px[i] = static_cast<BYTE>(Mul(k, px[i]));
        if (type == 7 || type == 8) px[3] = 0;
        if (type == 12 || type == 13) px[3] = 255;
        return px;
    }
    px[0] = static_cast<BYTE>(out);
    px[1] = static_cast<BYTE>(out >> 8);
    return px;
}

class FadeRectTest : public ScreenTest
{
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        SetDisplay(3);
    }
};

struct Example
{
    int type;
    int ratio;
    std::vector<BYTE> before;
    std::vector<BYTE> after;
};

} // namespace

TEST_F(FadeRectTest, WorkedExamples)
{
    const Example examples[] = {
        // ratio 255: only 565 changes (level 14)
        {3, 255, {0xFF, 0xFF}, {0x5C, 0xE7}},
        {4, 255, {0xFF, 0x7F}, {0xFF, 0x7F}},
        {5, 255, {0x12, 0x80, 0xFF}, {0x12, 0x80, 0xFF}},
        {6, 255, {0x12, 0x80, 0xFF}, {0x12, 0x80, 0xFF}},
        {7, 255, {0x12, 0x80, 0xFF, 0x00}, {0x12, 0x80, 0xFF, 0x00}},
        {8, 255, {0x12, 0x80, 0xFF, 0x00}, {0x12, 0x80, 0xFF, 0x00}},
        {10, 255, {0xFF, 0xFF, 0x0F, 0x5A}, {0xFF, 0xFF, 0x0F, 0x5A}},
        {11, 255, {0xFF, 0x7F, 0x07, 0x5A}, {0xFF, 0x7F, 0x07, 0x5A}},
        {12, 255, {0x12, 0x80, 0xFF, 0xFF}, {0x12, 0x80, 0xFF, 0xFF}},
        {13, 255, {0x12, 0x80, 0xFF, 0xFF}, {0x12, 0x80, 0xFF, 0xFF}},
        // ratio 0: black; byte 3 of 7/8 becomes 0, of 12/13 255
        {3, 0, {0xFF, 0xFF}, {0x00, 0x00}},
        {4, 0, {0xFF, 0x7F}, {0x00, 0x00}},
        {7, 0, {0x12, 0x80, 0xFF, 0x77}, {0x00, 0x00, 0x00, 0x00}},
        {8, 0, {0x12, 0x80, 0xFF, 0x77}, {0x00, 0x00, 0x00, 0x00}},
        {12, 0, {0x12, 0x80, 0xFF, 0x40}, {0x00, 0x00, 0x00, 0xFF}},
        {13, 0, {0x12, 0x80, 0xFF, 0x40}, {0x00, 0x00, 0x00, 0xFF}},
        // ratio 31: 565 black (level 0), 555 level 1
        {3, 31, {0xFF, 0xFF}, {0x00, 0x00}},
        {4, 31, {0xFF, 0x7F}, {0x42, 0x08}},
        // 256 counts as 0, 511 as 255
        {3, 256, {0xFF, 0xFF}, {0x00, 0x00}},
        {3, 511, {0xFF, 0xFF}, {0x5C, 0xE7}},
        // alpha 0 of layout 12 comes out 255 at any ratio
        {12, 100, {0x00, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0xFF}},
        // layout 10 at 128: white becomes 0x7BEF, alpha and pad kept
        {10, 128, {0xFF, 0xFF, 0x09, 0xC3}, {0xEF, 0x7B, 0x09, 0xC3}},
        // 555 keeps bit 15 at 0
        {4, 200, {0xFF, 0xFF}, {0x18, 0x63}}, // level 12: 31 * 12 / 15 = 24
    };
    for (const Example& e : examples) {
        SCOPED_TRACE("type " + std::to_string(e.type) + " ratio " + std::to_string(e.ratio));
        auto plane = MakePlane(e.type, 3, 2);
        PutPixel(*plane, 1, 1, e.before);
        EXPECT_EQ(plane->FadeRect(e.ratio, nullptr), 0);
        EXPECT_EQ(GetPixel(*plane, 1, 1), e.after);
    }
}

TEST_F(FadeRectTest, TheModelAgreesWithTheWorkedExamples)
{
    // The model the random test uses is checked on the examples' values too.
    EXPECT_EQ(Faded(3, {0xFF, 0xFF}, 255), (std::vector<BYTE>{0x5C, 0xE7}));
    EXPECT_EQ(Faded(10, {0xFF, 0xFF, 1, 2}, 128), (std::vector<BYTE>{0xEF, 0x7B, 1, 2}));
    EXPECT_EQ(Faded(4, {0xFF, 0x7F}, 31), (std::vector<BYTE>{0x42, 0x08}));
}

TEST_F(FadeRectTest, RandomPlanesAndRectanglesAgainstTheModel)
{
    std::mt19937 rng(20240607);
    const int types[] = {3, 4, 5, 6, 7, 8, 10, 11, 12, 13};
    const int ratios[] = {0, 1, 15, 16, 31, 32, 100, 127, 128, 200, 239, 240, 254, 255, 256, 300, 511, -1};
    for (int type : types) {
        for (int ratio : ratios) {
            SCOPED_TRACE("type " + std::to_string(type) + " ratio " + std::to_string(ratio));
            // Odd and even widths, rows with padding behind them.
            const int width = 1 + static_cast<int>(rng() % 19);
            const int height = 1 + static_cast<int>(rng() % 7);
            auto plane = MakePlane(type, width, height, static_cast<int>(rng() % 9));
            std::vector<BYTE> bytes = PlaneBytes(*plane);
            for (BYTE& b : bytes)
                b = static_cast<BYTE>(rng());
            if (type == 4)
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        bytes[y * (bytes.size() / height) + x * 2 + 1] &= 0x7F;
            SetPlaneBytes(*plane, bytes);

            // A rectangle that may reach outside the plane on any side.
            RECT rc;
            const bool whole = rng() % 4 == 0;
            rc.left = static_cast<int>(rng() % (width + 4)) - 2;
            rc.top = static_cast<int>(rng() % (height + 4)) - 2;
            rc.right = rc.left + static_cast<int>(rng() % (width + 4));
            rc.bottom = rc.top + static_cast<int>(rng() % (height + 4));
            ASSERT_EQ(plane->FadeRect(ratio, whole ? nullptr : &rc), 0);

            const std::vector<BYTE> after = PlaneBytes(*plane);
            const std::size_t pitch = bytes.size() / height;
            const int n = BytesOfType(type);
            std::vector<BYTE> expected = bytes;
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const bool inside =
                        whole || (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom);
                    if (!inside) continue;
                    BYTE* p = &expected[y * pitch + x * n];
                    const std::vector<BYTE> px = Faded(type, std::vector<BYTE>(p, p + n), ratio);
                    std::copy(px.begin(), px.end(), p);
                }
            }
            ASSERT_EQ(after, expected);
        }
    }
}

TEST_F(FadeRectTest, TheRightEdgeOfA24BitPlaneWritesNothingBeyondTheLastPixel)
{
    // A display of 24 bits: odd widths get a wider surface, which must stay
    // untouched as well as the row padding.
    SetDisplay(5, 64, 48);
    for (int width : {5, 6, 7}) {
        auto plane = MakePlane(5, width, 3, 4);
        std::vector<BYTE> bytes(PlaneBytes(*plane).size(), 0xA5);
        SetPlaneBytes(*plane, bytes);
        const RECT rc{2, 0, width, 3};
        ASSERT_EQ(plane->FadeRect(0, &rc), 0);
        const std::vector<BYTE> after = PlaneBytes(*plane);
        const std::size_t pitch = after.size() / 3;
        for (std::size_t i = 0; i < after.size(); ++i) {
            const int x = static_cast<int>(i % pitch) / 3;
            const bool faded = i % pitch < static_cast<std::size_t>(width) * 3 && x >= 2;
            ASSERT_EQ(after[i], faded ? 0 : 0xA5) << "width " << width << " byte " << i;
        }
    }
}

TEST_F(FadeRectTest, NothingOutsideTheRectangleOrOnTypesWithoutALoop)
{
    auto plane = MakePlane(7, 4, 4);
    std::vector<BYTE> bytes(PlaneBytes(*plane).size(), 0x80);
    SetPlaneBytes(*plane, bytes);
    const RECT outside{10, 10, 20, 20};
    const RECT empty{2, 2, 2, 4};
    EXPECT_EQ(plane->FadeRect(0, &outside), 0);
    EXPECT_EQ(plane->FadeRect(0, &empty), 0);
    EXPECT_EQ(PlaneBytes(*plane), bytes);

    // An 8-bit palette plane has no fade.
    SetDisplay(2, 8, 8);
    CFastPlane* palette = m_lpScreen->GetPrimary();
    std::vector<BYTE> indices(PlaneBytes(*palette).size(), 0x33);
    SetPlaneBytes(*palette, indices);
    EXPECT_EQ(palette->FadeRect(0), 0);
    EXPECT_EQ(PlaneBytes(*palette), indices);
}

TEST_F(FadeRectTest, ALockFailureIsOneAndChangesNothing)
{
    auto plane = MakePlane(3, 4, 4);
    std::vector<BYTE> bytes(PlaneBytes(*plane).size(), 0xFF);
    SetPlaneBytes(*plane, bytes);
    plane->SetSystemMemory(false);
    FakeDisplay().SetLockFails(plane->GetSurface(), true);
    EXPECT_EQ(plane->FadeRect(0), 1);
    FakeDisplay().SetLockFails(plane->GetSurface(), false);
    EXPECT_EQ(PlaneBytes(*plane), bytes);

    CFastPlane none;
    EXPECT_EQ(none.FadeRect(0), 1);
}
