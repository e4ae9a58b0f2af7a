// The sprite drawable: sizes, zoom, choosing a motion, the checked binding of
// a fixed sprite, and drawing (flash, ratio, visibility) on a real screen
// plane; the fixed-point helpers.
#include "ObjectTestSupport.h"
#include "draw/DrawTestSupport.h"
#include "effect/quad/ScreenPlane.h"
#include "game/object/FixedPoint.h"

using namespace objecttest;

namespace {

const std::string kOutOfRange5 = "CSpriteDrawable::SetSpriteNoで、 nSpriteNoが範囲外(nSpriteLoader=0 nNo=2)";

// The fixture uses a bare CGameObject with no sprite bound. The owner lets BindSprite reach the
// fake loader.
class Drawable : public ObjectTest
{
  protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        // Set 0 has two motions: 100 x 50, and 30 x 20 with three frames.
        m_owner.loader.SetSets({{{Frame(100, 50)}, {Frame(30, 20), Frame(30, 20), Frame(30, 20)}}});
        m_object = new CGameObject;
        m_object->SetOutClass(&m_owner);
    }
    // With draw set, the size is the zoomed draw size; otherwise it is the unzoomed sprite size.
    int Size(bool draw, bool height)
    {
        int w = 0;
        int h = 0;
        if (draw)
            m_object->GetDrawSize(w, h);
        else
            m_object->GetSize(w, h);
        return height ? h : w;
    }

    CGameObject* m_object = nullptr;
};

} // namespace

TEST_F(Drawable, StartsEmpty)
{
    int w = -1;
    int h = -1;
    int z = 0;
    m_object->GetSize(w, h);
    m_object->GetZoom(z);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // 0x10000 is a zoom of 1.0.
    EXPECT_EQ(z, 0x10000);
    EXPECT_EQ(m_object->GetAlpha(), 255);
    EXPECT_EQ(m_object->GetMode(), 0);
    EXPECT_TRUE(m_object->IsVisible());
    EXPECT_FALSE(m_object->IsFlash());
}

TEST_F(Drawable, ZoomScalesTheDrawSize)
{
    ASSERT_TRUE(m_object->BindSprite(0, 0));
    struct Case
    {
        int zoom;
        int w;
        int h;
    };
    // The draw size is the size times the zoom, shifted down 16 bits. For 0x4001: 100 * 16385 /
    // 65536 = 25.0015 gives 25, and 50 * 16385 / 65536 = 12.5008 gives 12. A negative zoom gives
    // negative sizes, while GetSize stays 100.
    const Case cases[] = {
        {0x8000, 50, 25}, {0x10000, 100, 50}, {0x18000, 150, 75}, {-0x8000, -50, -25}, {0x4001, 25, 12},
    };
    for (const Case& c : cases) {
        m_object->SetZoom(c.zoom);
        EXPECT_EQ(Size(true, false), c.w) << std::hex << c.zoom;
        EXPECT_EQ(Size(true, true), c.h) << std::hex << c.zoom;
        EXPECT_EQ(Size(false, false), 100);
        int z = 0;
        m_object->GetZoom(z);
        EXPECT_EQ(z, c.zoom);
    }
}

TEST_F(Drawable, SpriteNumberOutOfRangeIsLoggedAndChangesNothing)
{
    ASSERT_TRUE(m_object->BindSprite(0, 1));
    m_object->SetZoom(0x8000);
    // Set 0 has only motions 0 and 1, so both 2 and -1 are refused. Motion 1 and the zoom of 0.5
    // stay, so the width is still 30 and the drawn width 15.
    for (int no : {2, -1}) {
        m_object->SetSpriteNo(no);
        EXPECT_EQ(m_lpLog->Last(), "CSpriteDrawable::SetSpriteNoで、 nSpriteNoが範囲外(nSpriteLoader=0 nNo=" +
                                       std::to_string(no) + ")");
        EXPECT_EQ(m_object->GetSpriteNo(), 1);
        EXPECT_EQ(Size(false, false), 30);
        EXPECT_EQ(Size(true, false), 15);
    }
}

TEST_F(Drawable, ChoosingTheSameSpriteAgainResetsTheZoom)
{
    ASSERT_TRUE(m_object->BindSprite(0, 0));
    m_object->SetZoom(0x8000);
    // Choosing motion 0 again, although it is already bound, brings the zoom back to 1.0.
    m_object->SetSpriteNo(0);
    int z = 0;
    m_object->GetZoom(z);
    EXPECT_EQ(z, 0x10000);
    EXPECT_EQ(Size(true, false), 100);
    EXPECT_EQ(Size(true, true), 50);
    m_object->SetSpriteNo(1);
    EXPECT_EQ(Size(false, false), 30);
    EXPECT_EQ(Size(false, true), 20);
}

TEST_F(Drawable, SpriteNumberWithoutASetIsLogged)
{
    m_object->SetSpriteNo(0);
    EXPECT_EQ(m_lpLog->Last(), "CSpriteDrawable::SetSpriteNoで m_lpSpriteBaseがNULL");
    // With set 7 missing, both the base and the chara come back null, and both lines appear in the
    // log.
    m_object->SetSpriteSet(7); // no such set
    EXPECT_EQ(
        m_lpLog->With("CSpriteDrawable::SetSpriteで"),
        "CSpriteDrawable::SetSpriteで lpSpriteBaseがNULL; CSpriteDrawable::SetSpriteで lpSpriteCharaがNULL");
}

// A set shorter than the motion asked for: logged, nothing bound, and no read
// past the motion array (AddressSanitizer checks the debug build).
TEST_F(Drawable, MotionPastTheEndOfAShortSetBindsNothing)
{
    ASSERT_TRUE(m_object->BindSprite(0, 1));
    // Motion 2 is past set 0's two motions, set 1 does not exist, and -1 is negative. All three
    // fail and keep motion 1 bound.
    EXPECT_FALSE(m_object->BindSprite(0, 2));
    EXPECT_EQ(m_lpLog->Last(), "CGameObject::BindSpriteで、 nSpriteNoが範囲外(nSpriteLoader=0 nNo=2)");
    EXPECT_FALSE(m_object->BindSprite(1, 0)) << "no set 1";
    EXPECT_FALSE(m_object->BindSprite(0, -1));
    EXPECT_EQ(m_object->GetSpriteNo(), 1) << "the earlier binding stays";
    EXPECT_EQ(Size(false, false), 30);

    auto* fresh = new CGameObject;
    fresh->SetOutClass(&m_owner);
    // After a failed first bind the object has no sprite: frame 0, size 0, and SetSpriteNo logs
    // the null base.
    EXPECT_FALSE(fresh->BindSprite(0, 5));
    EXPECT_EQ(fresh->GetSprite().GetFrameNo(), 0);
    fresh->Draw(0, 0, false, 255, 0, 0x10000, true, false);
    int w = -1;
    int h = -1;
    fresh->GetSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    fresh->SetSpriteNo(5);
    EXPECT_EQ(m_lpLog->Last(), "CSpriteDrawable::SetSpriteNoで m_lpSpriteBaseがNULL");
}

TEST_F(Drawable, HiddenOrRatioZeroStillStepsTheFrame)
{
    ASSERT_TRUE(m_object->BindSprite(0, 1));
    // Ratio 0 still steps 0 to 1, and hidden still steps 1 to 2. With the seventh argument false
    // the frame stays at 2. The next draw wraps 2 to 0 over the three-frame motion.
    m_object->Draw(0, 0, false, 0, 0, 0x10000, true, false);
    EXPECT_EQ(m_object->GetSprite().GetFrameNo(), 1);
    m_object->SetVisible(false);
    m_object->Draw(0, 0, false, 255, 0, 0x10000, true, false);
    EXPECT_EQ(m_object->GetSprite().GetFrameNo(), 2);
    m_object->Draw(0, 0, false, 255, 0, 0x10000, false, false);
    EXPECT_EQ(m_object->GetSprite().GetFrameNo(), 2);
    m_object->Draw(0, 0, false, 255, 0, 0x10000, true, false);
    EXPECT_EQ(m_object->GetSprite().GetFrameNo(), 0) << "wraps";
}

TEST(FixedPoint, MulAndDiv)
{
    // Worked values: 1.5 * 2.0 = 3.0, and -0.5 * 1.0 = -0.5. -1 * 1 = -65536 shifts arithmetically
    // to -1. The full 64-bit product of 0x7FFFFFFF squared keeps bits 16 to 47.
    EXPECT_EQ(FixedMul(0x18000, 0x20000), 0x30000);
    EXPECT_EQ(FixedMul(-0x8000, 0x10000), -0x8000);
    EXPECT_EQ(FixedMul(-1, 1), -1) << "arithmetic shift of -1";
    EXPECT_EQ(FixedMul(0x7FFFFFFF, 0x7FFFFFFF), static_cast<int>(0xFFFF0000u)) << "bits 16 to 47";
    // Worked values: 127 * 65536 / 255 = 32639.87 truncates to 0x7F7F, and the negative case
    // truncates toward zero. Division by zero returns 0.
    EXPECT_EQ(FixedDiv(0x7F0000, 0xFF0000), 0x7F7F); // 127 / 255 = 0.49803...
    EXPECT_EQ(FixedDiv(-0x7F0000, 0xFF0000), -0x7F7F) << "toward zero";
    EXPECT_EQ(FixedDiv(0xFF0000, 0xFF0000), 0x10000);
    EXPECT_EQ(FixedDiv(5, 0), 0);
}

namespace {

// The drawable on a real screen plane of 32-bit pixels.
class DrawableOnScreen : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        drawtest::ScreenTest::SetUp();
        SetDisplay(7);
        GameObjectsReset();
        // The 4 x 4 source is filled red, and its colour key is green, so none of its pixels is
        // transparent. The target is 16 x 16.
        m_lpSource = MakePlane(7, 4, 4);
        m_lpSource->SetFillColor(RGB(200, 0, 0));
        m_lpSource->Clear();
        m_lpSource->SetColorKey(RGB(0, 255, 0));
        m_lpTarget = MakePlane(7, 16, 16);
        m_owner.loader.SetSets({{{Frame(4, 4, m_lpSource.get())}}});
        // Drawing goes to whatever g_screenPlane points at, so it must point at the target while
        // the test draws.
        g_screenPlane = m_lpTarget.get();
    }
    void TearDown() override
    {
        // g_screenPlane is cleared before the planes, which are fixture members, are freed after
        // TearDown, so it never points at a freed plane.
        g_screenPlane = nullptr;
        GameObjectsReset();
        drawtest::ScreenTest::TearDown();
    }
    void Clear()
    {
        m_lpTarget->SetFillColor(RGB(0, 0, 0));
        m_lpTarget->Clear();
    }
    COLORREF At(int x, int y) { return m_lpTarget->GetPixelColor(x, y); }

    FakeObjectOwner m_owner;
    std::unique_ptr<CFastPlane> m_lpSource;
    std::unique_ptr<CFastPlane> m_lpTarget;
};

// Draws its sprite at its position at its alpha.
class PlainObject : public CGameObject
{
  public:
    // The object's alpha is passed as the draw ratio.
    void OnDraw() override { Draw(x, y, false, static_cast<unsigned char>(alpha), 0, 0x10000, true, false); }
};

} // namespace

TEST_F(DrawableOnScreen, FlashIsDrawnWhiteExactlyOnce)
{
    auto* object = new PlainObject;
    object->SetOutClass(&m_owner);
    ASSERT_TRUE(object->BindSprite(0, 0));
    object->SetPos(2, 3);
    object->SetState(eState_Active);
    object->SetMoved();
    object->SetFlash(true);
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF red = RGB(200, 0, 0);
    // Flash turns the first draw white and later draws red. The sprite covers (2, 3) to (5, 6), so
    // (6, 6) and (1, 3) stay black.
    const COLORREF expected[] = {white, red, red};
    for (COLORREF colour : expected) {
        Clear();
        GameObjectDrawLayer(2);
        EXPECT_EQ(At(2, 3), colour);
        EXPECT_EQ(At(5, 6), colour);
        EXPECT_EQ(At(6, 6), RGB(0, 0, 0));
        EXPECT_EQ(At(1, 3), RGB(0, 0, 0));
    }
}

TEST_F(DrawableOnScreen, RatioZeroOrHiddenDrawsNothing)
{
    auto* object = new PlainObject;
    object->SetOutClass(&m_owner);
    ASSERT_TRUE(object->BindSprite(0, 0));
    Clear();
    // Ratio 0 draws nothing, with or without flash, and a hidden object at ratio 255 draws nothing
    // either.
    object->Draw(0, 0, false, 0, 0, 0x10000, true, false);
    object->SetFlash(true);
    object->Draw(0, 0, false, 0, 0, 0x10000, true, false);
    object->SetVisible(false);
    object->Draw(0, 0, false, 255, 0, 0x10000, true, false);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(At(x, y), RGB(0, 0, 0)) << x << "," << y;
    object->SetVisible(true);
    object->SetFlash(false);
    // Once visible with flash off at ratio 255, the red sprite appears at (0, 0).
    object->Draw(0, 0, false, 255, 0, 0x10000, true, false);
    EXPECT_EQ(At(0, 0), RGB(200, 0, 0));
}
