// Playing and drawing sprites: motion selection, frame stepping, the draw
// position, keyed and opaque frames, the clip, hidden sprites, and sprites
// with nothing to draw.
#include "SpriteTestSupport.h"

#include "sprite/CSprite.h"
#include "sprite/CSpriteBase.h"
#include "util/auto_array.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace spritetest;

namespace {

// Motions whose frames are told apart by their rectangles' left edge.
void FillMotions(auto_array<CSpriteBase>& motions, const std::vector<int>& frameCounts)
{
    motions.Resize(static_cast<int>(frameCounts.size()));
    for (std::size_t m = 0; m < frameCounts.size(); ++m)
        for (int f = 0; f < frameCounts[m]; ++f) {
            SSpriteFrame frame;
            frame.rcRect.left = static_cast<LONG>(m * 100 + f);
            motions[static_cast<int>(m)].Add(frame);
        }
}

int CurrentTag(CSprite& sprite)
{
    const SSpriteFrame* f = sprite.GetFrame();
    return f ? f->rcRect.left : -1;
}

} // namespace

TEST(Sprite, StepFrameLoopsThroughTheMotion)
{
    auto_array<CSpriteBase> motions;
    FillMotions(motions, {3});
    CSprite sprite;
    sprite.SetSprite(motions.get());
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        sprite.StepFrame();
        seen.push_back(sprite.GetFrameNo());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1, 2}));
    EXPECT_EQ(CurrentTag(sprite), 2);
}

TEST(Sprite, SetMotionRestartsOnlyAnotherMotion)
{
    auto_array<CSpriteBase> motions;
    FillMotions(motions, {2, 4, 8});
    CSprite sprite;
    sprite.SetSprite(motions.get());
    sprite.SetMotion(2);
    for (int i = 0; i < 5; ++i)
        sprite.StepFrame();
    ASSERT_EQ(sprite.GetFrameNo(), 5);
    sprite.SetMotion(2);
    EXPECT_EQ(sprite.GetFrameNo(), 5);
    EXPECT_EQ(CurrentTag(sprite), 205);
    sprite.SetMotion(1);
    EXPECT_EQ(sprite.GetMotion(), 1);
    EXPECT_EQ(sprite.GetFrameNo(), 0);
    EXPECT_EQ(CurrentTag(sprite), 100);
    // SetSprite goes back to motion 0, frame 0.
    sprite.StepFrame();
    sprite.SetSprite(motions.get());
    EXPECT_EQ(sprite.GetMotion(), 0);
    EXPECT_EQ(CurrentTag(sprite), 0);
}

class SpriteDraw : public SpriteTest
{
  protected:
    static constexpr COLORREF kKey = RGB(255, 0, 255);
    static constexpr COLORREF kWhite = RGB(255, 255, 255);

    // A 4 x 2 source: row 0 key, red, green, blue; row 1 blue, green, red,
    // key. Its key is magenta.
    void SetUp() override
    {
        SpriteTest::SetUp();
        const COLORREF r = RGB(200, 0, 0), g = RGB(0, 200, 0), b = RGB(0, 0, 200);
        m_source = {{kKey, r, g, b}, {b, g, r, kKey}};
        WriteBmp("src.bmp", 4, 2, [&](int x, int y) { return m_source[y][x]; });
        m_lpSource = std::make_unique<CFastPlane>();
        ASSERT_EQ(m_lpSource->Load(platform::SystemToKitPath((m_root / "src.bmp").string()), false), 0);
        ASSERT_EQ(m_lpSource->SetColorKeyRGB(255, 0, 255), 0);
        m_lpTarget = MakeTarget(16, 8, kWhite);
        m_motions.Resize(2);
        SSpriteFrame frame;
        frame.lpPlane = m_lpSource.get();
        frame.rcRect = RECT{0, 0, 4, 2};
        frame.nOx = 1;
        frame.nOy = 2;
        m_motions[0].Add(frame);
        frame.bCopyBlt = true;
        m_motions[0].Add(frame);
    }

    // The target after drawing the source's rectangle with its top-left
    // corner at (X, Y), inside the clip; key pixels left out unless copied.
    std::vector<COLORREF> Expected(int X, int Y, bool copy, RECT clip = RECT{0, 0, 16, 8})
    {
        std::vector<COLORREF> out(16 * 8, kWhite);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                const int dx = X + x, dy = Y + y;
                if (dx < clip.left || dx >= clip.right || dy < clip.top || dy >= clip.bottom) continue;
                if (!copy && m_source[y][x] == kKey) continue;
                out[dy * 16 + dx] = m_source[y][x];
            }
        return out;
    }
    std::vector<COLORREF> Target()
    {
        std::vector<COLORREF> out;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 16; ++x)
                out.push_back(m_lpTarget->GetPixelColor(x, y));
        return out;
    }
    void ClearTarget() { m_lpTarget->Clear(); }

    std::vector<std::vector<COLORREF>> m_source;
    std::unique_ptr<CFastPlane> m_lpSource;
    std::unique_ptr<CFastPlane> m_lpTarget;
    auto_array<CSpriteBase> m_motions;
};

// The frame's top-left corner lands at x + frame offset + sprite offset.
TEST_F(SpriteDraw, KeyedAndOpaqueFramesAtTheOffsetPosition)
{
    CSprite sprite;
    sprite.SetSprite(m_motions.get());
    sprite.SetOffset(3, 1);
    int ox = 0, oy = 0;
    sprite.GetOffset(ox, oy);
    EXPECT_EQ(ox, 3);
    EXPECT_EQ(oy, 1);
    sprite.Draw(m_lpTarget.get(), 2, 1);
    EXPECT_EQ(Target(), Expected(6, 4, false));
    ClearTarget();
    sprite.StepFrame();
    sprite.Draw(m_lpTarget.get(), -3, 0);
    EXPECT_EQ(Target(), Expected(1, 3, true));
}

TEST_F(SpriteDraw, ClipGoesToTheBlit)
{
    CSprite sprite;
    sprite.SetSprite(m_motions.get());
    const RECT clip{0, 0, 8, 5};
    sprite.Draw(m_lpTarget.get(), 5, 2, &clip);
    EXPECT_EQ(Target(), Expected(6, 4, false, clip));
}

TEST_F(SpriteDraw, HiddenSpriteDrawsNothingButDrawAndStepSteps)
{
    CSprite sprite;
    sprite.SetSprite(m_motions.get());
    EXPECT_TRUE(sprite.IsVisible());
    sprite.SetVisible(false);
    sprite.DrawAndStep(m_lpTarget.get(), 0, 0);
    EXPECT_EQ(Target(), std::vector<COLORREF>(16 * 8, kWhite));
    EXPECT_EQ(sprite.GetFrameNo(), 1);
    sprite.SetVisible(true);
    sprite.DrawAndStep(m_lpTarget.get(), 0, 0);
    EXPECT_EQ(Target(), Expected(1, 2, true));
    EXPECT_EQ(sprite.GetFrameNo(), 0);
}

// Sprites with nothing to draw: no motion array, an empty motion, a frame
// without a plane, an offset that leaves int. They draw nothing.
TEST_F(SpriteDraw, NothingToDraw)
{
    SSpriteFrame planeless;
    planeless.rcRect = RECT{0, 0, 4, 2};
    m_motions[1].Add(planeless);
    auto_array<CSpriteBase> empty;
    empty.Resize(2);

    CSprite none;
    EXPECT_EQ(none.GetFrame(), nullptr);
    none.DrawAndStep(m_lpTarget.get(), 0, 0);
    none.SetMotion(1);
    none.DrawAndStep(m_lpTarget.get(), 0, 0);
    EXPECT_EQ(none.GetFrameNo(), 0);

    CSprite unset;
    unset.SetSprite(nullptr);
    unset.Draw(m_lpTarget.get(), 0, 0);

    CSprite emptyMotion;
    emptyMotion.SetSprite(empty.get());
    emptyMotion.SetMotion(1);
    EXPECT_EQ(emptyMotion.GetFrame(), nullptr);
    for (int i = 0; i < 3; ++i) {
        emptyMotion.DrawAndStep(m_lpTarget.get(), 0, 0);
        EXPECT_EQ(emptyMotion.GetFrameNo(), 0);
    }

    CSprite withoutPlane;
    withoutPlane.SetSprite(m_motions.get());
    withoutPlane.SetMotion(1);
    withoutPlane.Draw(m_lpTarget.get(), 0, 0);

    CSprite far;
    far.SetSprite(m_motions.get());
    far.SetOffset(0x7FFFFFFF, 0);
    far.Draw(m_lpTarget.get(), 10, 0);
    far.Draw(nullptr, 0, 0);

    EXPECT_EQ(Target(), std::vector<COLORREF>(16 * 8, kWhite));
}

// A rectangle reaching past its plane (kept by the reader) draws the part
// that lies inside the plane.
TEST_F(SpriteDraw, RectangleBeyondThePlaneIsClipped)
{
    m_motions[1].Add(SSpriteFrame{m_lpSource.get(), RECT{0, 0, 9, 5}, 0, 0, false});
    m_motions[1].Add(SSpriteFrame{m_lpSource.get(), RECT{2, 1, 0, -3}, 0, 0, false});
    CSprite sprite;
    sprite.SetSprite(m_motions.get());
    sprite.SetMotion(1);
    sprite.DrawAndStep(m_lpTarget.get(), 6, 4);
    EXPECT_EQ(Target(), Expected(6, 4, false));
    ClearTarget();
    sprite.Draw(m_lpTarget.get(), 6, 4);
    EXPECT_EQ(Target(), std::vector<COLORREF>(16 * 8, kWhite));
}
