// On-screen buttons driven by scripted mouse frames: per frame a pointer
// position and button bits (1 right, 2 left) go into the mouse, the mouse
// takes its snapshot, and the button updates and draws. Each frame's
// expectation: the listener's events in order, the look drawn, the clicks of
// that update, and whether code after the button still sees a mouse button.
#include "SpriteTestSupport.h"

#include "file/CPlaneLoaderBase.h"
#include "input/CMouseEx.h"
#include "platform/window/Messages.h"
#include "platform/display/PictureViewport.h"
#include "sprite/CGUIButton.h"
#include "sprite/CGUINormalButtonListener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace spritetest;

namespace {

// The pointer position the mouse reads.
class ScriptCursor : public platform::CursorSource
{
  public:
    POINT position{0, 0};
    ScriptCursor() : m_previous(platform::SetCursorSource(this)) {}
    ~ScriptCursor() override { platform::SetCursorSource(m_previous); }
    ScriptCursor(const ScriptCursor&) = delete;
    ScriptCursor& operator=(const ScriptCursor&) = delete;
    bool GetPosition(HWND, POINT* pixel) override
    {
        *pixel = position;
        return true;
    }
    bool Warp(HWND, POINT pixel) override
    {
        position = pixel;
        return true;
    }

  private:
    platform::CursorSource* m_previous;
};

// The game mouse, with a guard time the script can prolong.
class ScriptMouse : public CMouseEx
{
  public:
    bool guard = false;
    bool IsGuardTime() override { return guard || CMouseEx::IsGuardTime(); }
};

// The standard listener, recording what reaches it.
class Recorder : public CGUINormalButtonListener
{
  public:
    std::string trace;
    void OnRClick() override
    {
        Add("RC");
        CGUINormalButtonListener::OnRClick();
    }
    void OnLClick() override
    {
        Add("LC");
        CGUINormalButtonListener::OnLClick();
    }
    void OnRPush() override
    {
        Add("RP");
        CGUINormalButtonListener::OnRPush();
    }
    void OnLPush() override
    {
        Add("LP");
        CGUINormalButtonListener::OnLPush();
    }
    void OnRRelease() override
    {
        Add("RR");
        CGUINormalButtonListener::OnRRelease();
    }
    void OnLRelease() override
    {
        Add("LR");
        CGUINormalButtonListener::OnLRelease();
    }
    void OnClick() override { Add("C"); }
    void OnRightClick() override { Add("c"); }

  private:
    void Add(const char* e) { trace += (trace.empty() ? "" : " ") + std::string(e); }
};

constexpr int L = 2;
constexpr int R = 1;
constexpr POINT kAt{100, 50};  // the button's position
constexpr POINT kIn{102, 51};  // on the button
constexpr POINT kIn2{107, 53}; // on the button, its bottom-right pixel
constexpr POINT kOut{20, 20};  // off the button
constexpr POINT kKey{100, 50}; // the button's key-coloured pixel

struct Frame
{
    POINT at;
    int buttons;
    const char* events;
    const char* look;
    const char* clicks = "";
    bool seen = false;  // a mouse button is still down for code after the button
    bool guard = false; // the mouse is in its guard time
    bool reset = false; // the button is Reset before this frame
};

class GUIButton : public SpriteTest
{
  protected:
    // Images 0 to 3 (rest, pressed, lit rest, lit pressed): 8 x 4, one
    // colour each, with pixel (0, 0) black (the key).
    static constexpr COLORREF kLooks[4] = {RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
    static constexpr COLORREF kBackground = RGB(255, 255, 255);

    void SetUp() override
    {
        SpriteTest::SetUp();
        std::vector<std::string> list;
        for (int k = 0; k < 4; ++k) {
            const std::string name = "b" + std::to_string(k) + ".bmp";
            const COLORREF c = kLooks[k];
            WriteBmp(name, 8, 4, [c](int x, int y) { return x == 0 && y == 0 ? RGB(0, 0, 0) : c; });
            list.push_back(name);
        }
        WriteLines("button_define.txt", list);
        m_lpLoader.Add(new CPlaneLoaderBase<CFastPlane>);
        ASSERT_EQ(m_lpLoader->LoadListFile("button_define.txt"), 0);
        m_lpMouseObj = new ScriptMouse;
        m_lpMouse.Add(m_lpMouseObj);
        m_lpRecorder = new Recorder;
        m_lpRecorder->SetPlaneLoader(m_lpLoader, 0);
        m_button.SetEventListener(smart_ptr<CGUIButtonEventListener>(m_lpRecorder));
        m_button.SetMouse(m_lpMouse);
        m_button.SetXY(kAt.x, kAt.y);
        m_lpTarget = MakeTarget(200, 100, kBackground);
    }

    // The look drawn at the drawing position.
    std::string Look()
    {
        int x = 0, y = 0, ox = 0, oy = 0;
        m_button.GetXY(&x, &y);
        m_button.GetOffset(&ox, &oy);
        const COLORREF c = m_lpTarget->GetPixelColor(x + ox + 1, y + oy + 1);
        const char* names[4] = {"rest", "pressed", "lit rest", "lit pressed"};
        for (int k = 0; k < 4; ++k)
            if (c == kLooks[k]) return names[k];
        return c == kBackground ? "none" : "?";
    }

    // One frame: the mouse's messages and snapshot, then the button.
    int Step(POINT at, int buttons, bool guard = false)
    {
        m_cursor.position = at;
        WPARAM keys = ((buttons & L) ? MK_LBUTTON : 0) | ((buttons & R) ? MK_RBUTTON : 0);
        m_lpMouseObj->WndProc(nullptr, WM_MOUSEMOVE, keys, 0);
        m_lpMouseObj->guard = guard;
        m_lpMouseObj->Update();
        m_lpTarget->Clear();
        if (m_lpRecorder) m_lpRecorder->trace.clear();
        return m_button.UpdateAndDraw(m_lpTarget.get());
    }

    // A first snapshot off the button (a new mouse's guard time), then the
    // frames.
    void Run(const std::vector<Frame>& frames, bool warmUp = true)
    {
        if (warmUp) {
            EXPECT_EQ(Step(kOut, 0), 0);
        }
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i];
            SCOPED_TRACE(testing::Message() << "frame " << i + 1);
            if (f.reset) m_button.Reset();
            EXPECT_EQ(Step(f.at, f.buttons, f.guard), 0);
            EXPECT_EQ(m_lpRecorder->trace, f.events);
            EXPECT_EQ(Look(), f.look);
            const std::string clicks =
                std::string(m_lpRecorder->IsLClicked() ? "L" : "") + (m_lpRecorder->IsRClicked() ? "R" : "");
            EXPECT_EQ(clicks, f.clicks);
            EXPECT_EQ(m_lpMouseObj->IsLButton() || m_lpMouseObj->IsRButton(), f.seen);
        }
    }

    ScriptCursor m_cursor;
    smart_ptr<CPlaneLoaderBasePre> m_lpLoader;
    ScriptMouse* m_lpMouseObj = nullptr;
    smart_ptr<CMouseEx> m_lpMouse;
    Recorder* m_lpRecorder = nullptr;
    CGUIButton m_button;
    std::unique_ptr<CFastPlane> m_lpTarget;
};

} // namespace

// The pointer was not over the button at the previous update: no press is
// held, so the release clicks nothing; the edges are still delivered.
TEST_F(GUIButton, EnterAndPressInOneUpdate)
{
    Run({
        {.at = kIn, .buttons = L, .events = "LP", .look = "rest"},
        {.at = kIn, .buttons = 0, .events = "LR", .look = "rest"},
    });
}

TEST_F(GUIButton, PressAndReleaseOverTheButtonClicksOnce)
{
    Run({
        {.at = kIn, .buttons = 0, .events = "", .look = "rest"},
        {.at = kIn, .buttons = L, .events = "LP", .look = "pressed"},
        {.at = kIn2, .buttons = L, .events = "", .look = "pressed"},
        {.at = kIn, .buttons = 0, .events = "LR LC C", .look = "rest", .clicks = "L"},
        {.at = kIn, .buttons = 0, .events = "", .look = "rest"},
    });
}

// Held presses keep the mouse button away from later code also off the
// button; a release off the button clicks nothing.
TEST_F(GUIButton, DragOffAndRelease)
{
    Run({
        {.at = kIn, .buttons = 0, .events = "", .look = "rest"},
        {.at = kIn, .buttons = L, .events = "LP", .look = "pressed"},
        {.at = kOut, .buttons = L, .events = "", .look = "rest"},
        {.at = kOut, .buttons = 0, .events = "", .look = "rest"},
        {.at = kIn, .buttons = 0, .events = "", .look = "rest"},
    });
}

TEST_F(GUIButton, DragOffAndBackClicks)
{
    Run({
        {.at = kIn, .buttons = 0, .events = "", .look = "rest"},
        {.at = kIn, .buttons = L, .events = "LP", .look = "pressed"},
        {.at = kOut, .buttons = L, .events = "", .look = "rest"},
        {.at = kIn2, .buttons = L, .events = "", .look = "pressed"},
        {.at = kIn, .buttons = 0, .events = "LR LC C", .look = "rest", .clicks = "L"},
    });
}

// A press that begins off the button and is dragged onto it is not held.
TEST_F(GUIButton, PressBegunOffTheButton)
{
    Run({
        {.at = kOut, .buttons = L, .events = "", .look = "rest", .seen = true},
        {.at = kIn, .buttons = L, .events = "", .look = "rest"},
        {.at = kIn, .buttons = 0, .events = "LR", .look = "rest"},
    });
}

TEST_F(GUIButton, ImmediateModeClicksOnThePush)
{
    m_lpRecorder->SetFlags(0x08);
    Run({
        {.at = kOut, .buttons = 0, .events = "", .look = "rest"},
        {.at = kIn, .buttons = 0, .events = "", .look = "pressed"},
        {.at = kIn, .buttons = L, .events = "LP C", .look = "pressed", .clicks = "L"},
        {.at = kIn, .buttons = L, .events = "", .look = "pressed"},
        {.at = kIn, .buttons = 0, .events = "LR LC", .look = "pressed"},
        {.at = kOut, .buttons = 0, .events = "", .look = "rest"},
    });
}

// Over 12 draws the pressed look shows for draws 1 to 6 and the rest look for
// draws 7 to 12; clicks never fire.
TEST_F(GUIButton, BlinkCycleAndNoClicks)
{
    Step(kOut, 0); // the mouse's guard time, drawn once before the flags change
    m_lpRecorder->SetFlags(0x10);
    std::vector<Frame> frames;
    for (int draw = 1; draw <= 13; ++draw)
        frames.push_back(
            {.at = kOut, .buttons = 0, .events = "", .look = draw <= 6 || draw == 13 ? "pressed" : "rest"});
    frames.push_back({.at = kIn, .buttons = 0, .events = "", .look = "pressed"});
    frames.push_back({.at = kIn, .buttons = L, .events = "LP", .look = "pressed"});
    frames.push_back({.at = kIn, .buttons = 0, .events = "LR LC", .look = "pressed"});
    Run(frames, false);
}

TEST_F(GUIButton, BlinkEndSetsTheLengthOfEachLook)
{
    Step(kOut, 0);
    m_lpRecorder->SetBlinkEnd(2);
    m_lpRecorder->SetFlags(0x11);
    std::vector<Frame> frames;
    for (const char* look : {"pressed", "pressed", "rest", "rest", "pressed", "pressed", "rest"})
        frames.push_back({.at = kOut, .buttons = 0, .events = "", .look = look});
    Run(frames, false);
}

// During the mouse's guard time a press can be held, but nothing is
// delivered; a release after it clicks.
TEST_F(GUIButton, GuardTime)
{
    Run({
        {.at = kIn, .buttons = 0, .events = "", .look = "rest", .guard = true},
        {.at = kIn, .buttons = L, .events = "", .look = "pressed", .guard = true},
        {.at = kIn, .buttons = 0, .events = "", .look = "rest", .guard = true},
        {.at = kIn, .buttons = L, .events = "", .look = "pressed", .guard = true},
        {.at = kIn, .buttons = 0, .events = "LR LC C", .look = "rest", .clicks = "L"},
    });
}

// Reset forgets the buttons and the pointer: the held left button is pushed
// again, and no press is held.
TEST_F(GUIButton, ResetWhileHeld)
{
    Run({
        {.at = kIn, .buttons = 0, .events = "", .look = "rest"},
        {.at = kIn, .buttons = L, .events = "LP", .look = "pressed"},
        {.at = kIn, .buttons = L, .events = "LP", .look = "rest", .reset = true},
        {.at = kIn, .buttons = 0, .events = "LR", .look = "rest"},
    });
}

// The key-coloured pixel is not part of the button: no events, and the mouse
// button is left to later code.
TEST_F(GUIButton, KeyColouredPixelMisses)
{
    Run({
        {.at = kKey, .buttons = 0, .events = "", .look = "rest"},
        {.at = kKey, .buttons = L, .events = "", .look = "rest", .seen = true},
        {.at = kKey, .buttons = 0, .events = "", .look = "rest"},
        {.at = POINT{108, 51}, .buttons = L, .events = "", .look = "rest", .seen = true},
    });
}

// The drawing offset moves the image, not the hit area.
TEST_F(GUIButton, DrawingOffsetLeavesTheHitArea)
{
    m_button.SetOffset(0, 10);
    Run({
        {.at = kIn, .buttons = 0, .events = "", .look = "rest"},
        {.at = kIn, .buttons = L, .events = "LP", .look = "pressed"},
        {.at = kIn, .buttons = 0, .events = "LR LC C", .look = "rest", .clicks = "L"},
        {.at = POINT{102, 61}, .buttons = L, .events = "", .look = "rest", .seen = true},
    });
    for (int y = 50; y < 54; ++y)
        for (int x = 100; x < 108; ++x)
            EXPECT_EQ(m_lpTarget->GetPixelColor(x, y), kBackground) << x << "," << y;
    EXPECT_EQ(m_lpTarget->GetPixelColor(100, 60), kBackground); // the key pixel
    EXPECT_EQ(m_lpTarget->GetPixelColor(107, 63), kLooks[0]);
}

TEST_F(GUIButton, FlagsZeroSwitchTheButtonOff)
{
    m_lpRecorder->SetFlags(0);
    Run({
        {.at = kIn, .buttons = 0, .events = "", .look = "none"},
        {.at = kIn, .buttons = L, .events = "", .look = "none", .seen = true},
        {.at = kIn, .buttons = 0, .events = "", .look = "none"},
    });
}

TEST_F(GUIButton, LitImagesAreTwoFurther)
{
    m_lpRecorder->SetFlags(0x03);
    m_lpRecorder->SetLit(true);
    Run({
        {.at = kIn, .buttons = 0, .events = "", .look = "lit rest"},
        {.at = kIn, .buttons = L, .events = "LP", .look = "lit pressed"},
        {.at = kIn, .buttons = 0, .events = "LR LC C", .look = "lit rest", .clicks = "L"},
    });
    // Without the flag, the lit state changes nothing.
    m_lpRecorder->SetFlags(0x01);
    Run({{.at = kIn, .buttons = 0, .events = "", .look = "rest"}});
}

TEST_F(GUIButton, FixedImageKeepsItsClicks)
{
    for (int flags : {0x20, 0x40}) {
        SCOPED_TRACE(flags);
        m_lpRecorder->SetFlags(flags);
        m_lpRecorder->SetImageOffset(3);
        Run({
            {.at = kIn, .buttons = 0, .events = "", .look = "lit pressed"},
            {.at = kIn, .buttons = L, .events = "LP", .look = "lit pressed"},
            {.at = kIn, .buttons = 0, .events = "LR LC C", .look = "lit pressed", .clicks = "L"},
        });
    }
}

// The right button does not start a held press; released while a left press
// is held over the button, it is a right click.
TEST_F(GUIButton, RightButton)
{
    Run({
        {.at = kIn, .buttons = 0, .events = "", .look = "rest"},
        {.at = kIn, .buttons = R, .events = "RP", .look = "rest"},
        {.at = kIn, .buttons = 0, .events = "RR", .look = "rest"},
        {.at = kIn, .buttons = L, .events = "LP", .look = "pressed"},
        {.at = kIn, .buttons = L | R, .events = "RP", .look = "pressed"},
        {.at = kIn, .buttons = L, .events = "RR RC c", .look = "pressed", .clicks = "R"},
        {.at = kIn, .buttons = 0, .events = "LR LC C", .look = "rest", .clicks = "L"},
    });
}

TEST(GUIButtonParts, WithoutMouseOrListenerNothingHappens)
{
    struct Counting : CGUIButtonEventListener
    {
        int updates = 0;
        void OnUpdate() override { ++updates; }
    };
    CGUIButton button;
    auto* counting = new Counting;
    button.SetEventListener(smart_ptr<CGUIButtonEventListener>(counting));
    EXPECT_EQ(button.Update(nullptr), -1);
    EXPECT_EQ(counting->updates, 1);
    EXPECT_EQ(button.UpdateAndDraw(nullptr), -1);
    button.SetEventListener(smart_ptr<CGUIButtonEventListener>());
    EXPECT_EQ(button.Update(nullptr), -1);
    EXPECT_EQ(button.Draw(nullptr), -1);

    button.SetXY(3, 4);
    button.SetOffset(5, 6);
    int x = 0, y = 0;
    button.GetXY(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    button.GetOffset(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
}

// A button with the plain listener: every point is on it, the events go to
// empty defaults, and the mouse buttons are taken.
TEST_F(GUIButton, PlainListenerTakesEveryPoint)
{
    m_button.SetEventListener(smart_ptr<CGUIButtonEventListener>(new CGUIButtonEventListener));
    m_lpRecorder = nullptr; // deleted with its holder
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Step(kOut, frame == 1 ? L : 0), 0);
        EXPECT_FALSE(m_lpMouseObj->IsLButton());
    }
    EXPECT_EQ(m_lpTarget->GetPixelColor(kIn.x, kIn.y), kBackground);
}

// The listener with no plane loader draws nothing and is never hit.
TEST_F(GUIButton, ListenerWithoutImages)
{
    auto* bare = new CGUINormalButtonListener;
    m_button.SetEventListener(smart_ptr<CGUIButtonEventListener>(bare));
    m_lpRecorder = nullptr;
    EXPECT_EQ(Step(kIn, 0), 1); // the image to draw is missing
    EXPECT_EQ(Step(kIn, L), 1);
    EXPECT_TRUE(m_lpMouseObj->IsLButton());
    EXPECT_EQ(bare->GetButtonPlane(false), nullptr);
    EXPECT_EQ(bare->OnDraw(m_lpTarget.get(), 0, 0, false, false), 1);
    // An image number that names no entry of the loader.
    bare->SetPlaneLoader(m_lpLoader, 0x7FFFFFFF);
    EXPECT_EQ(bare->GetButtonPlane(true), nullptr);
    EXPECT_FALSE(bare->HitTest(2, 1));
}
