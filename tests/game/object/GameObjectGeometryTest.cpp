// Positions, rectangles, hit and off-screen tests of a game object.
#include "ObjectTestSupport.h"

using namespace objecttest;

namespace {

class Geometry : public ObjectTest
{
  protected:
    void SetUp() override
    {
        ObjectTest::SetUp();
        // Set 0: motion 0 is 10 x 6, motion 1 is 7 x 3.
        m_owner.loader.SetSets({{{Frame(10, 6)}, {Frame(7, 3)}}});
        m_object = new CGameObject;
        m_object->SetOutClass(&m_owner);
        ASSERT_TRUE(m_object->BindSprite(0, 0));
    }

    CGameObject* m_object = nullptr;
};

} // namespace

// Worked sum: x = 100 + (-3) + 1 = 98 and y = 50 + 4 + (-10) = 44; the rect from GetRect(5) starts
// there and spans the bound sprite's 10 x 6, giving (98, 44)-(108, 50).
TEST_F(Geometry, PositionIsTheSumOfThreePairs)
{
    m_object->SetPos(100, 50);
    m_object->SetOffset(-3, 4);
    m_object->SetSubOffset(1, -10);
    int x = 0;
    int y = 0;
    m_object->GetScreenPos(x, y);
    EXPECT_EQ(x, 98);
    EXPECT_EQ(y, 44);
    const RECT* r = m_object->GetRect(5);
    EXPECT_EQ(r->left, 98);
    EXPECT_EQ(r->top, 44);
    EXPECT_EQ(r->right, 108);
    EXPECT_EQ(r->bottom, 50);
}

// The boundary pairs pin each rule to one unit: x 640 is on screen and 641 off, and x -10 (right
// edge at 0) is on and -11 off; y 480 is on and 481 off, and y -6 is on and -7 off.
TEST_F(Geometry, OffScreenEdges)
{
    struct Case
    {
        int x;
        int y;
        bool offX;
        bool offY;
    };
    // The sprite is 10 x 6.
    const Case cases[] = {
        {640, 0, false, false}, {641, 0, true, false}, {-10, 0, false, false}, {-11, 0, true, false},
        {0, 480, false, false}, {0, 481, false, true}, {0, -6, false, false},  {0, -7, false, true},
    };
    for (const Case& c : cases) {
        m_object->SetPos(c.x, c.y);
        EXPECT_EQ(m_object->IsOffScreenX(), c.offX) << c.x << "," << c.y;
        EXPECT_EQ(m_object->IsOffScreenY(), c.offY) << c.x << "," << c.y;
        EXPECT_EQ(m_object->IsOffScreen(), c.offX || c.offY) << c.x << "," << c.y;
    }
}

// The rect is (10, 20)-(20, 26): rects that only share an edge, such as left 20 or bottom 20, do
// not hit, while (19, 25), one unit inside the corner, does.
TEST_F(Geometry, HitTestNeedsOverlapNotATouchingEdge)
{
    m_object->SetPos(10, 20); // (10, 20)-(20, 26)
    const RECT inside{15, 22, 16, 23};
    EXPECT_FALSE(m_object->HitTest(&inside, 0)) << "cannot be hit while hitEnabled is clear";
    m_object->SetHitEnabled(true);
    struct Case
    {
        RECT other;
        bool hit;
    };
    const Case cases[] = {
        {{15, 22, 16, 23}, true},  {{20, 20, 30, 26}, false}, {{0, 20, 10, 26}, false},
        {{10, 26, 20, 30}, false}, {{10, 10, 20, 20}, false}, {{19, 25, 30, 30}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_object->HitTest(&c.other, 0), c.hit) << c.other.left << "," << c.other.top;
}

// GetCenter adds half the size, truncated, to the position: with the 7 x 3 motion at (-5, -5), -5
// + 7 / 2 = -2 and -5 + 3 / 2 = -4.
TEST_F(Geometry, CentredRectAndCentreTruncateTowardZero)
{
    m_object->SetPos(0, 0);
    // (10 - 13) / 2 = -1 and (6 - 13) / 2 = -3 (floor would give -2 and -4).
    const RECT* r = m_object->GetCenteredRect(13);
    EXPECT_EQ(r->left, -1);
    EXPECT_EQ(r->top, -3);
    EXPECT_EQ(r->right, 12);
    EXPECT_EQ(r->bottom, 10);
    ASSERT_TRUE(m_object->BindSprite(0, 1)); // 7 x 3
    m_object->SetPos(-5, -5);
    int cx = 0;
    int cy = 0;
    m_object->GetCenter(cx, cy);
    EXPECT_EQ(cx, -2);
    EXPECT_EQ(cy, -4);
}
