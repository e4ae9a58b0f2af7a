#include "input/CMouse.h"
#include "input/CMouseEx.h"

#include "app/AppWindow.h"
#include "input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Frame
{
    const char* input; // messages before the update: L/l left down/up, R/r right down/up
    bool lPush, lButton, lRelease;
    bool rPush, rButton, rRelease;
};

void RunFrames(CMouseEx& mouse, const std::vector<Frame>& frames)
{
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        SCOPED_TRACE(testing::Message() << "frame " << i << " '" << f.input << "'");
        SendMouseButtons(f.input);
        EXPECT_EQ(mouse.Update(), 0);
        EXPECT_EQ(mouse.IsLPush(), f.lPush);
        EXPECT_EQ(mouse.IsLButton(), f.lButton);
        EXPECT_EQ(mouse.IsLRelease(), f.lRelease);
        EXPECT_EQ(mouse.IsRPush(), f.rPush);
        EXPECT_EQ(mouse.IsRButton(), f.rButton);
        EXPECT_EQ(mouse.IsRRelease(), f.rRelease);
    }
}

} // namespace

TEST(Mouse, ButtonValuesAreRightOneLeftTwo)
{
    struct Case
    {
        const char* input;
        int buttons;
    };
    const Case cases[] = {{"R", 1}, {"L", 2}, {"LR", 3}, {"RLr", 2}, {"LRl", 1}, {"LRlr", 0}, {"", 0}};
    FakeCursor cursor;
    cursor.position = POINT{10, 20};
    RunInApp([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.input);
            CMouse mouse;
            SendMouseButtons(c.input);
            int x = -1, y = -1, buttons = -1;
            EXPECT_EQ(mouse.GetInfo(x, y, buttons), 0);
            EXPECT_EQ(buttons, c.buttons);
            EXPECT_EQ(x, 10);
            EXPECT_EQ(y, 20);
            EXPECT_EQ(mouse.IsRButton(), (c.buttons & 1) != 0);
            EXPECT_EQ(mouse.IsLButton(), (c.buttons & 2) != 0);
        }
    });
}

TEST(Mouse, AMoveCarriesTheButtonStateAndEdgesAreTakenOnce)
{
    FakeCursor cursor;
    RunInApp([&] {
        CMouse mouse;
        bool left = false, right = false;
        SendMouseMessage(WM_LBUTTONDOWN, MK_LBUTTON);
        mouse.GetPushedButtons(left, right);
        EXPECT_TRUE(left);
        EXPECT_FALSE(right);
        mouse.GetPushedButtons(left, right);
        EXPECT_FALSE(left);
        mouse.ResetPushed(); // a held button counts as pushed again
        mouse.GetPushedButtons(left, right);
        EXPECT_TRUE(left);

        SendMouseMessage(WM_MOUSEMOVE, MK_RBUTTON); // left released elsewhere, right down
        EXPECT_FALSE(mouse.IsLButton());
        EXPECT_TRUE(mouse.IsRButton());
        mouse.GetPushedButtons(left, right);
        EXPECT_FALSE(left);
        EXPECT_TRUE(right);
    });
    // without an application the hook is nowhere; nothing breaks
    CMouse alone;
    int x = 0, y = 0, buttons = 0;
    EXPECT_EQ(alone.GetInfo(x, y, buttons), 0);
    EXPECT_EQ(buttons, 0);
}

TEST(Mouse, PushesAndReleasesLastOneFrameAfterTheGuard)
{
    FakeCursor cursor;
    cursor.position = POINT{5, 5};
    RunInApp([&] {
        CMouseEx mouse;
        EXPECT_TRUE(mouse.IsGuardTime());
        RunFrames(mouse, {
                             {"", false, false, false, false, false, false},
                             {"", false, false, false, false, false, false},
                             {"L", true, true, false, false, false, false},
                             {"", false, true, false, false, false, false},
                             {"R", false, true, false, true, true, false},
                             {"l", false, false, true, false, true, false},
                             {"r", false, false, false, false, false, true},
                             {"", false, false, false, false, false, false},
                             {"Ll", false, false, false, false, false, false}, // between two updates: unseen
                         });
        EXPECT_FALSE(mouse.IsGuardTime());
    });
}

// The guard: guard = 2 at construction, each update first decreases it, and
// the guarded queries answer only at 0, so the first update reports no push.
TEST(Mouse, TheFirstUpdatesAreGuarded)
{
    FakeCursor cursor;
    RunInApp([&] {
        CMouseEx mouse;
        RunFrames(mouse, {
                             {"L", false, true, false, false, false, false}, // guarded
                             {"R", false, true, false, true, true, false},
                             {"", false, true, false, false, true, false},
                             {"lr", false, false, true, false, false, true},
                         });
        // the plain edge getters are not guarded
        CMouseEx other;
        SendMouseButtons("L");
        other.Update();
        EXPECT_TRUE(other.IsGuardTime());
        bool left = false, right = false;
        other.GetPushedButtons(left, right);
        EXPECT_TRUE(left);
        EXPECT_FALSE(right);
        EXPECT_FALSE(other.IsLPush());
        SendMouseButtons("l");
        other.Update();
        EXPECT_FALSE(other.IsGuardTime());
        EXPECT_EQ(other.GetReleasedButtons(left, right), 1);
        EXPECT_TRUE(left);
        EXPECT_FALSE(right);
        EXPECT_TRUE(other.IsLRelease());
    });
}

// SetGuardTime(n): the next n - 1 updates stay guarded and the n-th update
// may report a push again (the count is lowered before the snapshot is
// taken); the plain edge getter is not guarded. A negative count guards
// nothing.
TEST(Mouse, SetGuardTimeGuardsThatManyUpdates)
{
    const struct Case
    {
        int frames;
        int pressAtUpdate; // the button goes down just before this update
        bool push;
    } cases[] = {
        {15, 1, false}, {15, 14, false}, {15, 15, true}, {15, 16, true}, {30, 29, false},
        {30, 30, true}, {1, 1, true},    {0, 1, true},   {-3, 1, true},
    };
    FakeCursor cursor;
    RunInApp([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "guard " << c.frames << ", pressed at update " << c.pressAtUpdate);
            CMouseEx mouse;
            mouse.Update();
            mouse.Update(); // the guard of construction is over
            mouse.SetGuardTime(c.frames);
            EXPECT_EQ(mouse.IsGuardTime(), c.frames > 0);
            for (int i = 1; i < c.pressAtUpdate; ++i)
                mouse.Update();
            SendMouseButtons("L");
            mouse.Update();
            EXPECT_EQ(mouse.IsLPush(), c.push);
            EXPECT_EQ(mouse.IsGuardTime(), !c.push);
            bool left = false, right = false;
            mouse.GetPushedButtons(left, right);
            EXPECT_TRUE(left);
            SendMouseButtons("l");
            mouse.Update();
        }
    });
}

TEST(Mouse, ResetButtonForgetsTheSnapshotsButtons)
{
    FakeCursor cursor;
    RunInApp([&] {
        CMouseEx mouse;
        mouse.Update();
        mouse.Update();
        SendMouseButtons("L");
        mouse.Update();
        EXPECT_TRUE(mouse.IsLPush());
        mouse.ResetButton();
        EXPECT_FALSE(mouse.IsLPush());
        EXPECT_FALSE(mouse.IsLButton());
        mouse.Update(); // still held: pushed again
        EXPECT_TRUE(mouse.IsLPush());
        SendMouseButtons("l");
    });
}

TEST(Mouse, LeavingThePictureReleasesTheButtonsInAWindowUnlessKept)
{
    struct Case
    {
        POINT at;
        bool outside;
    };
    const Case cases[] = {{{0, 0}, false},  {{639, 479}, false}, {{-1, 0}, true},
                          {{640, 0}, true}, {{0, -1}, true},     {{0, 480}, true}};
    FakeCursor cursor;
    RunInApp([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
            CMouse mouse;
            cursor.position = POINT{100, 100};
            SendMouseButtons("LR");
            cursor.position = c.at;
            int x = 0, y = 0;
            EXPECT_EQ(mouse.GetXY(x, y), 0);
            EXPECT_EQ(x, c.at.x);
            EXPECT_EQ(y, c.at.y);
            EXPECT_EQ(mouse.IsLButton(), !c.outside);
            EXPECT_EQ(mouse.IsRButton(), !c.outside);

            // kept: down until a mouse message inside tells the real state
            mouse.SetKeepOutside(true);
            SendMouseButtons("LR");
            mouse.GetXY(x, y);
            EXPECT_TRUE(mouse.IsLButton());
            SendMouseMessage(WM_MOUSEMOVE, 0);
            EXPECT_FALSE(mouse.IsLButton());

            // full screen: the position is never outside a window
            mouse.SetKeepOutside(false);
            SetFullScreenFlag(true);
            SendMouseButtons("L");
            mouse.GetXY(x, y);
            EXPECT_TRUE(mouse.IsLButton());
            SetFullScreenFlag(false);
            SendMouseButtons("lr");
        }
    });
}

TEST(Mouse, PositionsAreMappedFromAScaledWindowAndBackForAWarp)
{
    FakeCursor cursor;
    RunInApp([&] {
        const HWND hWnd = GetAppHWnd();
        CMouseEx mouse;
        int x = 0, y = 0;

        // the window stretched to twice its size (no renderer size: 640 x 480 over the window)
        platform::SetWindowPos(hWnd, nullptr, 0, 0, 1280, 960, SWP_NOMOVE | SWP_NOZORDER);
        cursor.position = POINT{201, 101};
        mouse.Update();
        mouse.GetXY(x, y);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 50);
        mouse.SetXY(320, 240);
        ASSERT_EQ(cursor.warps.size(), 1u);
        EXPECT_EQ(cursor.warps[0].x, 640);
        EXPECT_EQ(cursor.warps[0].y, 480);
        mouse.GetXY(x, y);
        EXPECT_EQ(x, 320);
        EXPECT_EQ(y, 240);

        // full HD with bars left and right, as the screen reports it:
        // the picture is 1440 x 1080 from x = 240
        const platform::PictureViewport wide = platform::FitPicture(1920, 1080, 0, 640, 480, true);
        platform::SetPictureViewport(hWnd, &wide);
        cursor.position = POINT{465, 113}; // 225 * 640 / 1440 = 100, 113 * 480 / 1080 = 50.2
        mouse.Update();
        mouse.GetXY(x, y);
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 50);
        mouse.SetXY(100, 50);
        EXPECT_EQ(cursor.warps.back().x, 465);
        EXPECT_EQ(cursor.warps.back().y, 113);
        cursor.position = POINT{239, 500}; // on the bar: outside, the buttons are released
        SendMouseButtons("L");
        mouse.Update();
        mouse.GetXY(x, y);
        EXPECT_EQ(x, -1);
        EXPECT_FALSE(mouse.IsLButton());

        // a menu strip of 20 pixels above a 640 x 480 picture
        const platform::PictureViewport menu = platform::FitPicture(640, 500, 20, 640, 480, false);
        platform::SetPictureViewport(hWnd, &menu);
        cursor.position = POINT{10, 19};
        SendMouseButtons("L");
        mouse.Update();
        mouse.GetXY(x, y);
        EXPECT_EQ(x, 10);
        EXPECT_EQ(y, -1);
        EXPECT_FALSE(mouse.IsLButton());
        cursor.position = POINT{10, 20};
        mouse.Update();
        mouse.GetXY(x, y);
        EXPECT_EQ(y, 0);
        platform::SetPictureViewport(hWnd, nullptr);
        SendMouseButtons("l");
    });
}
