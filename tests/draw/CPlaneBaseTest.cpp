// The rules the plane interface supplies itself, seen through a plane that
// records which operation was called with what.
#include "DrawTestSupport.h"

#include "draw/CPlaneBase.h"
#include "fakes/RecordingPlane.h"

#include <sstream>

using namespace drawtest;

namespace {

// Records the calls the interface's own rules make, each answering a number of
// its own; the rules under test (BlendBlt, TransparentBlt, TransparentBlendBlt,
// and ColorKeyBlendBlt when forwarded) are the interface's.
class RecordingPlane : public fakes::RecordingPlane
{
  public:
    // Hands the fake base no alpha and keeps the flag for IsAlpha alone, so a source can report
    // alpha without changing how the fake itself is built.
    RecordingPlane(int w, int h, bool alpha) : fakes::RecordingPlane(w, h, false), m_alpha(alpha) {}
    // Each recorded call is appended here in order; tests compare the text and clear it between
    // steps.
    std::string calls;

    bool IsAlpha() override { return m_alpha; }
    int ColorKeyBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                         const RECT* c) override
    {
        // With the flag set, the interface's own rule is the one under test; without it, the fake
        // records the call, which the table below answers with 16.
        if (m_forwardKeyBlend) return CPlaneBase::ColorKeyBlendBlt(src, x, y, ratio, r, s, c);
        return fakes::RecordingPlane::ColorKeyBlendBlt(src, x, y, ratio, r, s, c);
    }
    // This and the two overrides below send calls straight to the interface's rules, so only the
    // primitives those rules reach get recorded.
    int BlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                 const RECT* c) override
    {
        return CPlaneBase::BlendBlt(src, x, y, ratio, r, s, c);
    }
    int TransparentBlt(CPlaneBase* src, int x, int y, const RECT* r, const SIZE* s, const RECT* c) override
    {
        return CPlaneBase::TransparentBlt(src, x, y, r, s, c);
    }
    int TransparentBlendBlt(CPlaneBase* src, int x, int y, int ratio, const RECT* r, const SIZE* s,
                            const RECT* c) override
    {
        return CPlaneBase::TransparentBlendBlt(src, x, y, ratio, r, s, c);
    }

    bool m_forwardKeyBlend = false;

  protected:
    // Each recognised operation answers a distinct number, so a test can tell from the result
    // alone which primitive produced it; any other operation adds nothing and answers 0.
    int OnCall(const fakes::PlaneCall& c) override
    {
        const std::string op = c.op;
        if (op == "ColorKeyBlendBltRGB") {
            std::ostringstream o;
            // The weights are printed in hex, for example "BlendBltRGB(bfbfbf,404040)".
            o << "ColorKeyBlendBltRGB(" << c.x << "," << c.y << "," << std::hex << c.dstRGB << "," << c.srcRGB
              << ")";
            calls += o.str();
            return 12;
        }
        if (op == "BlendBltRGB") {
            std::ostringstream o;
            o << "BlendBltRGB(" << std::hex << c.dstRGB << "," << c.srcRGB << ")";
            calls += o.str();
            return 13;
        }
        static const struct
        {
            const char* op;
            int result;
        } kNoted[] = {{"ColorKeyBlt", 11}, {"AlphaBlt", 14}, {"AlphaBlendBlt", 15}, {"ColorKeyBlendBlt", 16}};
        for (const auto& n : kNoted) {
            if (op != n.op) continue;
            calls += op + "(" + std::to_string(c.x) + "," + std::to_string(c.y) +
                     (c.hasRatio && c.ratio >= 0 ? "," + std::to_string(c.ratio) : "") + ")";
            return n.result;
        }
        return 0;
    }

  private:
    bool m_alpha;
};

// One anchor case holds the anchor code, whether the source reports alpha, the ratio passed, the
// expected result and the recorded calls.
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

// With a 5 by 3 source at (10,10), anchor 0 centres it at (10-5/2, 10-3/2) = (8,9). Anchor 2
// subtracts the width, giving (5,10); anchor 3 subtracts the height, giving (10,7); anchor 4
// subtracts both, giving (5,7). Ratios 255 and 300 pick the plain blit, while 254 and 10 pick the
// blend. An alpha source picks the alpha forms, and anchors 5 and -1 answer -2 with no call.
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
    // Only the low byte of 0x1FF counts: 0xFF becomes source weight ffffff and destination weight
    // 0. Below, 0x40 gives source 404040 and destination 0xFF-0x40 = bf in each channel.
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
