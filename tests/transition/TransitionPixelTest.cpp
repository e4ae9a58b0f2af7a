// A few transitions on real fast planes (16-bit 565 and 32-bit), checked
// pixel by pixel against pictures made here from the pieces the rules give.
#include "draw/DrawTestSupport.h"

#include "effect/transition/CPlaneFadeBlt.h"
#include "effect/transition/TransitionBlt.h"
#include "platform/Rand.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kSrcW = 12;
constexpr int kSrcH = 6;
constexpr int kDstW = 20;
constexpr int kDstH = 10;
constexpr COLORREF kKey = RGB(248, 0, 248);
constexpr COLORREF kBackground = RGB(40, 40, 40);

// Source colours exact in 565; a few pixels carry the key.
COLORREF SourceColour(int x, int y)
{
    if ((x + 2 * y) % 7 == 3) return kKey;
    return RGB(static_cast<BYTE>(8 * x + 16), static_cast<BYTE>(8 * y + 32), 200);
}

// The expected picture: the background with pieces drawn over it.
class Picture
{
  public:
    Picture() : m_px(kDstW * kDstH, kBackground) {}
    // Source rectangle (l, t, r, b) at (x, y); keyed leaves out key pixels.
    void Piece(int l, int t, int r, int b, int x, int y, bool keyed)
    {
        for (int sy = t; sy < b; ++sy)
            for (int sx = l; sx < r; ++sx)
                Set(x + sx - l, y + sy - t, SourceColour(sx, sy), keyed);
    }
    // One source column stretched over `width` destination columns.
    void StretchedColumn(int column, int x, int y, int width, bool keyed)
    {
        for (int dx = 0; dx < width; ++dx)
            for (int sy = 0; sy < kSrcH; ++sy)
                Set(x + dx, y + sy, SourceColour(column, sy), keyed);
    }
    COLORREF At(int x, int y) const { return m_px[y * kDstW + x]; }

  private:
    void Set(int x, int y, COLORREF c, bool keyed)
    {
        if (x < 0 || y < 0 || x >= kDstW || y >= kDstH) return;
        if (keyed && c == kKey) return;
        m_px[y * kDstW + x] = c;
    }
    std::vector<COLORREF> m_px;
};

struct PixelCase
{
    const char* name;
    int effect;
    int phase;
    int x, y;
    // The pieces, as the rules give them for a 12 x 6 source.
    std::function<void(Picture&, int x, int y, bool keyed)> draw;
};

const PixelCase kCases[] = {
    {"mirror", 1, 32, 2, 1,
     [](Picture& p, int x, int y, bool k) {
         for (int c = 0; c < kSrcW; ++c)
             p.Piece(c, 0, c + 1, kSrcH, x + kSrcW - 1 - c, y, k);
     }},
    // S = 128 * 12 >> 8 = 6, left = 6 - 3, top = 3 - 3.
    {"square", 12, 128, 2, 1, [](Picture& p, int x, int y, bool k) { p.Piece(3, 0, 9, 6, x + 3, y, k); }},
    // Step 0: the pixels whose column and row are multiples of 4.
    {"ordered", 46, 15, 2, 1,
     [](Picture& p, int x, int y, bool k) {
         for (int r = 0; r < kSrcH; r += 4)
             for (int c = 0; c < kSrcW; c += 4)
                 p.Piece(c, r, c + 1, r + 1, x + c, y + r, k);
     }},
    // Step 8 of the inward spiral: of every 4 x 4 group row 0 whole, rows 1
    // and 2 in column 3, row 3 in columns 1-3; neighbouring cells make runs.
    {"ordered runs", 46, 128, 2, 1,
     [](Picture& p, int x, int y, bool k) {
         static const bool kShown[4][4] = {{1, 1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 1, 1}};
         for (int r = 0; r < kSrcH; ++r)
             for (int c = 0; c < kSrcW; ++c)
                 if (kShown[r & 3][c & 3]) p.Piece(c, r, c + 1, r + 1, x + c, y + r, k);
     }},
    {"ordered whole rows", 47, 240, 2, 1,
     [](Picture& p, int x, int y, bool k) { p.Piece(0, 0, 12, 6, x, y, k); }},
    // Columns with (c & 7) <= 1.
    {"blinds", 36, 32, 2, 1,
     [](Picture& p, int x, int y, bool k) {
         for (int c = 0; c < kSrcW; ++c)
             if ((c & 7) <= 1) p.Piece(c, 0, c + 1, kSrcH, x + c, y, k);
     }},
    // b = 3: rows 0-2 in place, rows 3, 4, 5 shifted by -1, +1, -2.
    {"torn", 22, 128, 1, 2,
     [](Picture& p, int x, int y, bool k) {
         p.Piece(0, 0, 12, 3, x, y, k);
         p.Piece(0, 3, 12, 4, x - 1, y + 3, k);
         p.Piece(0, 4, 12, 5, x + 1, y + 4, k);
         p.Piece(0, 5, 12, 6, x - 2, y + 5, k);
     }},
    // P = 6: columns 0-5 in place, column 6 stretched to 20 - 6 - x columns.
    {"smear", 80, 128, 2, 1,
     [](Picture& p, int x, int y, bool k) {
         p.Piece(0, 0, 6, 6, x, y, k);
         p.StretchedColumn(6, x + 6, y, kDstW - 6 - x, k);
     }},
    {"whole", 33, 256, 3, 2, [](Picture& p, int x, int y, bool k) { p.Piece(0, 0, 12, 6, x, y, k); }},
};

class TransitionPixels : public drawtest::ScreenTest, public ::testing::WithParamInterface<int>
{
  protected:
    void SetUp() override
    {
        drawtest::ScreenTest::SetUp();
        SetDisplay(GetParam());
    }

    std::vector<BYTE> Bytes(CFastPlane& plane, COLORREF c)
    {
        const DWORD v = plane.ColorToPixel(c);
        std::vector<BYTE> b(drawtest::BytesOfType(plane.GetSurfaceType()));
        for (std::size_t i = 0; i < b.size(); ++i)
            b[i] = static_cast<BYTE>(v >> (8 * i));
        return b;
    }

    std::unique_ptr<CFastPlane> Source()
    {
        auto src = MakePlane(GetParam(), kSrcW, kSrcH);
        for (int y = 0; y < kSrcH; ++y)
            for (int x = 0; x < kSrcW; ++x)
                drawtest::PutPixel(*src, x, y, Bytes(*src, SourceColour(x, y)));
        src->SetColorKey(kKey);
        return src;
    }

    std::unique_ptr<CFastPlane> Background()
    {
        auto dst = MakePlane(GetParam(), kDstW, kDstH);
        for (int y = 0; y < kDstH; ++y)
            for (int x = 0; x < kDstW; ++x)
                drawtest::PutPixel(*dst, x, y, Bytes(*dst, kBackground));
        return dst;
    }

    void ExpectPicture(CFastPlane& dst, const Picture& expected)
    {
        for (int y = 0; y < kDstH; ++y)
            for (int x = 0; x < kDstW; ++x)
                ASSERT_EQ(drawtest::GetPixel(dst, x, y), Bytes(dst, expected.At(x, y)))
                    << "pixel " << x << "," << y;
    }
};

TEST_P(TransitionPixels, CopyKeyAndTransparentModes)
{
    auto src = Source();
    for (const PixelCase& c : kCases) {
        for (int mode : {0, 1, 3}) {
            SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
            auto dst = Background();
            EXPECT_EQ(TransitionBlt(c.effect, dst.get(), src.get(), c.x, c.y, c.phase, mode, 255, nullptr),
                      0);
            Picture expected;
            c.draw(expected, c.x, c.y, mode != 0);
            ExpectPicture(*dst, expected);
        }
    }
}

TEST_P(TransitionPixels, ClipLimitsEveryPiece)
{
    auto src = Source();
    const RECT clip{4, 2, 11, 6};
    auto dst = Background();
    EXPECT_EQ(TransitionBlt(1, dst.get(), src.get(), 2, 1, 32, 0, 255, &clip), 0);
    Picture mirrored;
    kCases[0].draw(mirrored, 2, 1, false);
    const Picture background;
    for (int y = 0; y < kDstH; ++y)
        for (int x = 0; x < kDstW; ++x) {
            const bool inside = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
            ASSERT_EQ(drawtest::GetPixel(*dst, x, y),
                      Bytes(*dst, inside ? mirrored.At(x, y) : background.At(x, y)))
                << x << "," << y;
        }
}

TEST_P(TransitionPixels, BlendModeIsTheDestinationsOwnOperation)
{
    // Mode 2 draws with the destination's AlphaBlendBlt; whatever that
    // operation answers for these planes (drawn, or 2 while the pair is not
    // served) comes back, with the same pixels as a direct call.
    auto src = Source();
    auto direct = Background();
    const int expected = direct->AlphaBlendBlt(src.get(), 3, 2, 100);
    auto viaTransition = Background();
    EXPECT_EQ(TransitionBlt(12, viaTransition.get(), src.get(), 3, 2, 256, 2, 100, nullptr), expected);
    EXPECT_EQ(drawtest::PlaneBytes(*viaTransition), drawtest::PlaneBytes(*direct));
}

TEST_P(TransitionPixels, FadeBlitDrawsPlainRowsKeyed)
{
    auto src = Source();
    auto dst = Background();
    CPlaneFadeBlt fade;
    fade.offset[3] = 2; // the row on screen line 3 moves right
    EXPECT_EQ(fade.Blt(dst.get(), src.get(), 1, 1), 0);
    Picture expected;
    for (int k = 0; k < kSrcH; ++k)
        expected.Piece(0, k, kSrcW, k + 1, 1 + (k == 2 ? 2 : 0), 1 + k, true);
    ExpectPicture(*dst, expected);
}

TEST_P(TransitionPixels, CrossFadeIsOneBlendOfTheDestination)
{
    // Each mode's blending operation at the phase as ratio, as a direct call
    // of that operation draws it.
    auto src = Source();
    auto blend = [&](CPlaneBase& dst, int mode) {
        switch (mode) {
        case 0:
            return dst.BlendBlt(src.get(), 2, 1, 128);
        case 1:
            return dst.ColorKeyBlendBlt(src.get(), 2, 1, 128);
        case 2:
            return dst.AlphaBlendBlt(src.get(), 2, 1, 128);
        default:
            return dst.TransparentBlendBlt(src.get(), 2, 1, 128);
        }
    };
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        auto direct = Background();
        const int expected = blend(*direct, mode);
        auto viaTransition = Background();
        EXPECT_EQ(TransitionBlt(54, viaTransition.get(), src.get(), 2, 1, 128, mode, 255, nullptr), expected);
        EXPECT_EQ(drawtest::PlaneBytes(*viaTransition), drawtest::PlaneBytes(*direct));
        if (mode == 0) {
            // A plain blend changes the picture where it is drawn.
            EXPECT_EQ(expected, 0);
            EXPECT_NE(drawtest::PlaneBytes(*viaTransition), drawtest::PlaneBytes(*Background()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TransitionPixels, ::testing::Values(3, 7));

} // namespace
