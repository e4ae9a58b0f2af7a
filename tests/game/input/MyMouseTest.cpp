// The game's mouse in the application window: the latched position and
// buttons without the override, the override's position and buttons with it,
// the raw buttons, ResetButton through the kit's step, and the guard that a
// scene change sets.
#include "game/input/CMyMouse.h"

#include "input/InputTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Observed
{
    int x, y;
    bool left, right;         // IsLButton, IsRButton
    bool pushLeft, pushRight; // GetPushedButtons
    bool rawLeft, rawRight;

    bool operator==(const Observed&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Observed& o)
{
    return os << "(" << o.x << "," << o.y << ") buttons " << o.left << o.right << " pushed " << o.pushLeft
              << o.pushRight << " raw " << o.rawLeft << o.rawRight;
}

Observed Observe(CMyMouse& mouse)
{
    Observed o{};
    EXPECT_EQ(mouse.GetXY(o.x, o.y), 0);
    o.left = mouse.IsLButton();
    o.right = mouse.IsRButton();
    mouse.GetPushedButtons(o.pushLeft, o.pushRight);
    o.rawLeft = mouse.IsLButtonRaw();
    o.rawRight = mouse.IsRButtonRaw();
    return o;
}

} // namespace

TEST(MyMouse, WithoutTheOverrideTheLatchedStateAnswers)
{
    FakeCursor cursor;
    cursor.position = POINT{100, 50};
    RunInApp([&] {
        CMyMouse mouse;
        mouse.Update();
        mouse.Update();
        SendMouseButtons("L");
        mouse.Update();
        cursor.position = POINT{300, 200}; // moves after the snapshot: unseen
        EXPECT_EQ(Observe(mouse), (Observed{100, 50, true, false, true, false, true, false}));
        EXPECT_TRUE(mouse.IsLPush());
        // The override's own values are kept but not read.
        mouse.SetOverrideButtons(false, true);
        EXPECT_EQ(Observe(mouse), (Observed{100, 50, true, false, true, false, true, false}));
        // SetXY latches and moves the cursor.
        EXPECT_EQ(mouse.SetXY(20, 30), 0);
        ASSERT_FALSE(cursor.warps.empty());
        int x = 0, y = 0;
        mouse.GetXY(x, y);
        EXPECT_EQ(x, 20);
        EXPECT_EQ(y, 30);
        SendMouseButtons("l");
    });
}

TEST(MyMouse, WithTheOverrideItsPositionAndButtonsAnswer)
{
    FakeCursor cursor;
    cursor.position = POINT{100, 50};
    RunInApp([&] {
        CMyMouse mouse;
        mouse.Update();
        mouse.Update();
        SendMouseButtons("R");
        mouse.Update();
        mouse.SetOverride(true);
        EXPECT_EQ(mouse.SetOverrideButtons(true, false), 0);
        const std::size_t warps = cursor.warps.size();
        EXPECT_EQ(mouse.SetXY(7, 9), 0);
        EXPECT_EQ(cursor.warps.size(), warps); // the real cursor stays
        EXPECT_EQ(Observe(mouse), (Observed{7, 9, true, false, true, false, false, true}));
        // ResetButton (the kit's step) clears the override buttons too.
        mouse.ResetButton();
        EXPECT_EQ(Observe(mouse), (Observed{7, 9, false, false, false, false, false, false}));
        mouse.SetOverride(false);
        int x = 0, y = 0;
        mouse.GetXY(x, y);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 50);
        SendMouseButtons("r");
    });
}

// A scene change sets the guard to 15 frames: the click that made it does
// not act while it runs, and a click 15 updates later does.
TEST(MyMouse, AClickDuringTheSceneChangeGuardDoesNotAct)
{
    FakeCursor cursor;
    RunInApp([&] {
        CMyMouse mouse;
        mouse.Update();
        mouse.Update();
        SendMouseButtons("L");
        mouse.Update();
        ASSERT_TRUE(mouse.IsLPush()); // the click that changes the scene
        mouse.SetGuardTime(15);
        EXPECT_FALSE(mouse.IsLPush());
        SendMouseButtons("l");
        for (int update = 1; update <= 15; ++update) {
            SendMouseButtons(update % 2 ? "L" : "l");
            mouse.Update();
            EXPECT_EQ(mouse.IsGuardTime(), update < 15) << update;
            EXPECT_EQ(mouse.IsLPush(), update == 15) << update;
        }
        SendMouseButtons("l");
    });
}

// A push taken by what it chose: no push for the rest of that frame, and
// while that press is held it is no push and not held either (holding it
// turns no page); let go and pressed again, the button pushes and holds as
// ever.
TEST(MyMouse, APressWhosePushWasTakenIsNeitherPushedNorHeldUntilLetGo)
{
    FakeCursor cursor;
    RunInApp([&] {
        CMyMouse mouse;
        mouse.Update();
        mouse.Update();
        struct Step
        {
            const char* buttons; // before the update
            bool take;           // TakePush after the update
            bool push, held;     // IsLPush, IsLButton after that
        };
        const Step steps[] = {
            {"L", false, true, true}, // a press nobody takes
            {"L", false, false, true},  {"l", false, false, false},
            {"L", true, false, false}, // pressed and taken
            {"L", false, false, false}, {"L", false, false, false},
            {"l", false, false, false}, {"L", false, true, true}, // pressed again
            {"L", false, false, true},
        };
        int i = 0;
        for (const Step& s : steps) {
            SendMouseButtons(s.buttons);
            mouse.Update();
            if (s.take) mouse.TakePush();
            EXPECT_EQ(mouse.IsLPush(), s.push) << "step " << i;
            EXPECT_EQ(mouse.IsLButton(), s.held) << "step " << i;
            EXPECT_TRUE(mouse.IsLButtonRaw() == (s.buttons[0] == 'L')) << "step " << i;
            ++i;
        }
        SendMouseButtons("l");
    });
}
