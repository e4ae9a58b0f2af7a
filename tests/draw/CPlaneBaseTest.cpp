// The rules the plane interface supplies itself, seen through a plane that
// records which operation was called with what.
#include "DrawTestSupport.h"

#include "draw/CPlaneBase.h"

#include <sstream>

using namespace drawtest;

namespace {

class RecordingPlane : public CPlaneBase
{
  public:
    RecordingPlane(int w, int h, bool alpha) : m_w(w), m_h(h), m_alpha(alpha) {}
    std::string calls;

    int ColorKeyBlt(CPlaneBase*, int x, int y, const RECT*, const SIZE*, const RECT*) override
    {
        return Note("ColorKeyBlt", x, y, -1, 11);
    }
    int CopyBlt(CPlaneBase*, int, int, const RECT*, const SIZE*, const RECT*) override { return 0; }
    int ColorKeyBlendBltRGB(CPlaneBase*, int x, int y, DWORD d, DWORD s, const RECT*, const SIZE*,
                            const RECT*) override
    {
        std::ostringstream o;
        o << "ColorKeyBlendBltRGB(" << x << "," << y << "," << std::hex << d << "," << s << ")";
        calls += o.str();
        return 12;
    }
    int BlendBltRGB(CPlaneBase*, int, int, DWORD d, DWORD s, const RECT*, const SIZE*, const RECT*) override
    {
        std::ostringstream o;
        o << "BlendBltRGB(" << std::hex << d << "," << s << ")";
        calls += o.str();
        return 13;
    }
    int AlphaBlt(CPlaneBase*, int x, int y, const RECT*, const SIZE*, const RECT*) override
    {
        return Note("AlphaBlt", x, y, -1, 14);
    }
    int AlphaBlendBlt(CPlaneBase*, int x, int y, int ratio, const RECT*, const SIZE*, const RECT*) override
    {
        return Note("AlphaBlendBlt", x, y, ratio, 15);
    }
    int ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                         const RECT* c) override
    {
        if (m_forwardKeyBlend) return CPlaneBase::ColorKeyBlendBlt(src, x, y, ratio, r, s, c);
        return Note("ColorKeyBlendBlt", x, y, ratio, 16);
    }
    int RatioBlt(CPlaneBase*, int, int, int) override { return 0; }
    int MosaicBlt(int, const RECT*) override { return 0; }
    int FlushBlt(const RECT*) override { return 0; }
    void GetSize(int* w, int* h) override
    {
        *w = m_w;
        *h = m_h;
    }
    bool IsLoaded() override { return false; }
    bool IsAlpha() override { return m_alpha; }
    int Clear(const RECT*) override { return 0; }
    int Load(std::string, bool) override { return 0; }
    int LoadByDepth(std::string, std::string, bool) override { return 0; }
    int Release() override { return 0; }
    int SetColorKeyRGB(int, int, int) override { return 0; }
    int SetColorKeyPos(int, int) override { return 0; }

    bool m_forwardKeyBlend = false;

  private:
    int Note(const char* what, int x, int y, int ratio, int result)
    {
        calls += std::string(what) + "(" + std::to_string(x) + "," + std::to_string(y) +
                 (ratio >= 0 ? "," + std::to_string(ratio) : "") + ")";
        return result;
    }
    int m_w, m_h;
    bool m_alpha;
};

struct AnchorCase
{
    int anchor;
    bool alphaSource;
    int ratio;
    int result;
    const char* calls;
};

class Anchor : public ::testing::TestWithParam<AnchorCase>
{
};

TEST_P(Anchor, PlacesTheWholeSourceByItsAnchor)
{
    const AnchorCase& c = GetParam();
    RecordingPlane dst(100, 100, false);
    RecordingPlane src(5, 3, c.alphaSource);
    EXPECT_EQ(dst.AnchorBlt(&src, 10, 10, c.anchor, c.ratio), c.result);
    EXPECT_EQ(dst.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(PlaneBase, Anchor,
                         ::testing::Values(AnchorCase{0, false, 255, 11, "ColorKeyBlt(8,9)"},
                                           AnchorCase{1, false, 255, 11, "ColorKeyBlt(10,10)"},
                                           AnchorCase{2, false, 300, 11, "ColorKeyBlt(5,10)"},
                                           AnchorCase{3, true, 255, 14, "AlphaBlt(10,7)"},
                                           AnchorCase{4, false, 254, 16, "ColorKeyBlendBlt(5,7,254)"},
                                           AnchorCase{4, true, 10, 15, "AlphaBlendBlt(5,7,10)"},
                                           AnchorCase{5, false, 255, -2, ""},
                                           AnchorCase{-1, false, 255, -2, ""}));

TEST(PlaneBase, AnchorWithoutSourceIsMinusOne)
{
    RecordingPlane dst(10, 10, false);
    EXPECT_EQ(dst.AnchorBlt(nullptr, 0, 0, 0, 255), -1);
    EXPECT_EQ(dst.calls, "");
}

TEST(PlaneBase, BlendRatiosBecomeWeightsFromTheLowByte)
{
    RecordingPlane dst(10, 10, false), src(2, 2, false);
    dst.m_forwardKeyBlend = true;
    EXPECT_EQ(dst.ColorKeyBlendBlt(&src, 1, 2, 0x1FF, nullptr, nullptr, nullptr), 12);
    EXPECT_EQ(dst.calls, "ColorKeyBlendBltRGB(1,2,0,ffffff)");
    dst.calls.clear();
    EXPECT_EQ(dst.BlendBlt(&src, 0, 0, 0x40, nullptr, nullptr, nullptr), 13);
    EXPECT_EQ(dst.calls, "BlendBltRGB(bfbfbf,404040)");
}

TEST(PlaneBase, DefaultsOfTheInterface)
{
    RecordingPlane p(4, 4, false);
    EXPECT_EQ(p.GetPlaneKind(), 0);
    EXPECT_EQ(p.Create(4, 4, false), 1);
    EXPECT_EQ(p.CPlaneBase::AlphaBlt(&p, 0, 0, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(p.CPlaneBase::IsAlpha(), false);
    const struct
    {
        int x, y, alpha;
    } cases[] = {{3, 3, 255}, {0, 0, 255}, {4, 0, 0}, {-1, 0, 0}, {0, 4, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(p.GetAlphaAt(c.x, c.y), c.alpha) << c.x << "," << c.y;
}

} // namespace
