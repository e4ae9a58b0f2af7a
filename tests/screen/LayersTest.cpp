// The mouse cursor layer and the frame-rate layer.
#include "ScreenTestSupport.h"
#include "app/AppWindow.h"
#include "app/CFrameRateTimer.h"
#include "text/CFPSLayer.h"
#include "draw/CMouseLayer.h"
#include "draw/DrawTestSupport.h"
#include "platform/Clock.h"
#include "platform/window/Desktop.h"
#include "platform/window/Window.h"
#include "fakes/PlatformFakes.h"

using namespace drawtest;
using namespace screentest;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
const std::vector<BYTE> kBlack{0, 0, 0, 0};
const std::vector<BYTE> kRed{0, 0, 255, 0};
const std::vector<BYTE> kKey{255, 0, 255, 0};

// A 3 x 3 cursor: red, with the key colour (magenta) in its top-left corner.
smart_ptr<CPlaneBase> MakeCursor()
{
    // The pixels are written before SetColorKeyPos(0, 0), so the key is taken from a plane whose
    // corner already holds kKey; ownership of the raw plane passes to the smart_ptr that is
    // returned.
    auto* plane = new CFastPlane;
    EXPECT_EQ(plane->Create(3, 3), 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            PutPixel(*plane, x, y, x == 0 && y == 0 ? kKey : kRed);
    EXPECT_EQ(plane->SetColorKeyPos(0, 0), 0);
    return smart_ptr<CPlaneBase>(plane);
}

// Which pixels of the back plane are red; no other colour than red and
// black may be there (the key colour is never drawn).
std::vector<POINT> RedPixels(CFastPlane& back)
{
    // Rows are scanned top to bottom and each row left to right, so the points come out in the
    // same y-then-x order that Square builds, and EXPECT_EQ can compare the two vectors directly.
    std::vector<POINT> red;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::vector<BYTE> px = GetPixel(back, x, y);
            if (px == kRed) red.push_back(POINT{x, y});
            // A pixel that is neither red nor black fails with its coordinates; a drawn key pixel
            // would show up here as magenta.
            EXPECT_TRUE(px == kRed || px == kBlack) << x << "," << y;
        }
    }
    return red;
}

// Gives the eight points a 3 x 3 cursor with its corner at (left, top) should paint, row by row,
// leaving out the corner key pixel; Square(19, 8) starts (20, 8), (21, 8), (19, 9) and ends at
// (21, 10).
std::vector<POINT> Square(int left, int top)
{
    std::vector<POINT> pts;
    for (int y = top; y < top + 3; ++y)
        for (int x = left; x < left + 3; ++x)
            if (!(x == left && y == top)) pts.push_back(POINT{x, y});
    return pts;
}

class MouseLayerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Forcing bgrx32 makes the back plane's pixels four bytes, the same layout as kBlack, kRed
        // and kKey.
        setenv("VMO_DISPLAY_FORMAT", "bgrx32", 1);
        platform::SetClockSource(&m_clock);
    }
    void TearDown() override
    {
        // The fake desktop is shared by every test, so each setting a test can change is put back
        // here: no active window, no cursor position, no menu strip, not full screen.
        platform::SetClockSource(nullptr);
        FakeDesktop().SetActiveWindow(-1);
        FakeDesktop().SetCursorScreenPos(nullptr);
        FakeDesktop().SetMenuHeight(0);
        SetFullScreenFlag(false);
        unsetenv("VMO_DISPLAY_FORMAT");
    }
    static void Cursor(int x, int y)
    {
        // The position is in screen coordinates; the window tests add the client origin
        // themselves.
        const POINT p{x, y};
        FakeDesktop().SetCursorScreenPos(&p);
    }
    static void Clear(CFastDraw& screen)
    {
        // Filling the back plane with 0 before each present means RedPixels sees only what the
        // layer drew in that frame.
        screen.GetSecondary()->SetFillColor(0);
        screen.GetSecondary()->ClearRect(nullptr);
    }
    platform::FakeClock m_clock;
};

} // namespace

TEST_F(MouseLayerTest, TheCursorIsDrawnAtThePositionMinusTheHotSpot)
{
    FakeDesktop().SetActiveWindow(1);
    RunInApp([](BodyApp& app) {
        CFastDraw screen;
        ASSERT_EQ(screen.ChangeDisplay(false, kWidth, kHeight, 16), 0);
        CMouseLayer layer;
        EXPECT_FALSE(layer.IsOn());
        // Setting a plane switches the layer on and hides the window's system cursor; (1, 2) is
        // the hot spot inside the 3 x 3 plane.
        layer.SetPlane(MakeCursor(), 1, 2);
        EXPECT_TRUE(layer.IsOn());
        EXPECT_FALSE(app.GetMyWindow()->IsCursorShown());

        POINT origin;
        ASSERT_TRUE(platform::GetClientOrigin(app.GetHWnd(), &origin));
        Clear(screen);
        Cursor(origin.x + 20, origin.y + 10);
        screen.Present();
        // Hot spot (1, 2): the plane's corner at (19, 8); its key pixel left out.
        EXPECT_EQ(RedPixels(*screen.GetSecondary()), Square(19, 8));
        // The rectangle is the corner plus the plane size: (19, 8) to (19 + 3, 8 + 3).
        EXPECT_TRUE(layer.GetRect() == (RECT{19, 8, 22, 11}));
        EXPECT_FALSE(layer.IsSystemCursorShown());

        // Partly outside the picture: clipped (the corner at (-1, 0)).
        Clear(screen);
        // Client (0, 2) minus hot spot (1, 2) puts the corner at (-1, 0), so column -1 is cut off
        // and columns 0 and 1 of rows 0 to 2 remain, six pixels with no key among them.
        Cursor(origin.x, origin.y + 2);
        screen.Present();
        EXPECT_EQ(RedPixels(*screen.GetSecondary()),
                  (std::vector<POINT>{{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}}));

        // Hidden: followed, not drawn, system cursor still hidden.
        Clear(screen);
        layer.SetHidden(true);
        Cursor(origin.x + 30, origin.y + 30);
        screen.Present();
        EXPECT_TRUE(RedPixels(*screen.GetSecondary()).empty());
        // While hidden the position is still followed: (30, 30) minus (1, 2) gives the corner (29,
        // 28).
        EXPECT_TRUE(layer.GetRect() == (RECT{29, 28, 32, 31}));
        EXPECT_FALSE(layer.IsSystemCursorShown());
        EXPECT_FALSE(app.GetMyWindow()->IsCursorShown());
    });
}

TEST_F(MouseLayerTest, InAWindowTheSystemCursorShowsAboveTheClientAreaAndWhileAnotherWindowIsActive)
{
    RunInApp([](BodyApp& app) {
        CFastDraw screen;
        ASSERT_EQ(screen.ChangeDisplay(false, kWidth, kHeight, 16), 0);
        CMouseLayer layer;
        layer.SetPlane(MakeCursor(), 0, 0);
        POINT origin;
        ASSERT_TRUE(platform::GetClientOrigin(app.GetHWnd(), &origin));

        struct Case
        {
            int dy;
            int active;
            bool drawn;
        };
        // dy is the row relative to the client top and active is the fake desktop's active window;
        // one row above the client area (dy -1) or another window active (0) gives the system
        // cursor instead, and dy 0, the client's top row, is still drawn.
        for (const Case& c : {Case{5, 1, true}, Case{-1, 1, false}, Case{5, 0, false}, Case{0, 1, true}}) {
            SCOPED_TRACE("dy " + std::to_string(c.dy) + " active " + std::to_string(c.active));
            FakeDesktop().SetActiveWindow(c.active);
            Clear(screen);
            Cursor(origin.x + 10, origin.y + c.dy);
            screen.Present();
            EXPECT_EQ(RedPixels(*screen.GetSecondary()).empty(), !c.drawn);
            // In every case the drawn layer and the system cursor exclude each other.
            EXPECT_EQ(layer.IsSystemCursorShown(), !c.drawn);
            EXPECT_EQ(app.GetMyWindow()->IsCursorShown(), !c.drawn);
        }
    });
}

TEST_F(MouseLayerTest, InFullScreenTheMenuStripShowsTheSystemCursor)
{
    FakeDesktop().SetMenuHeight(20);
    FakeDesktop().SetActiveWindow(0); // the strip itself stays hidden
    RunInApp([](BodyApp& app) {
        CFastDraw screen;
        ASSERT_EQ(screen.ChangeDisplay(true, kWidth, kHeight, 32), 0);
        ASSERT_TRUE(IsFullScreen());
        CMouseLayer layer;
        layer.SetPlane(MakeCursor(), 0, 0);
        struct Case
        {
            int y;
            bool drawn;
        };
        // With a 20-row strip, rows 0 to 19 (y 0, 10 and 19) show the system cursor; from row 20
        // on the layer draws with hot spot (0, 0), so its corner is at (10, y).
        for (const Case& c :
             {Case{10, false}, Case{20, true}, Case{0, false}, Case{19, false}, Case{30, true}}) {
            SCOPED_TRACE("y " + std::to_string(c.y));
            Clear(screen);
            Cursor(10, c.y);
            screen.Present();
            EXPECT_EQ(RedPixels(*screen.GetSecondary()).empty(), !c.drawn);
            EXPECT_EQ(layer.IsSystemCursorShown(), !c.drawn);
            if (c.drawn) {
                EXPECT_EQ(RedPixels(*screen.GetSecondary()), Square(10, c.y));
            }
        }
        // Without a menu strip the cursor is drawn on the top rows too.
        FakeDesktop().SetMenuHeight(0);
        Clear(screen);
        Cursor(10, 0);
        screen.Present();
        EXPECT_EQ(RedPixels(*screen.GetSecondary()), Square(10, 0));
        (void)app;
    });
}

TEST_F(MouseLayerTest, EnableActsOnChangesOnlyAndTheDestructorShowsTheCursor)
{
    RunInApp([](BodyApp& app) {
        CFastDraw screen;
        ASSERT_EQ(screen.ChangeDisplay(false, kWidth, kHeight, 16), 0);
        CWindow* window = app.GetMyWindow();
        {
            CMouseLayer layer;
            EXPECT_TRUE(window->IsCursorShown());
            // The cursor count of the platform moves once per change.
            const int start = platform::ShowCursor(true);
            platform::ShowCursor(false);
            layer.Enable(true);
            // A second Enable(true) must not lower the count again: two calls move it by exactly
            // one, so the next ShowCursor(true) returns start - 1.
            layer.Enable(true);
            EXPECT_FALSE(window->IsCursorShown());
            EXPECT_EQ(platform::ShowCursor(true), start - 1);
            platform::ShowCursor(false);
            layer.Enable(false);
            EXPECT_TRUE(window->IsCursorShown());
            layer.Enable(true);
            // Off: nothing drawn at all.
            layer.Enable(false);
            Clear(screen);
            FakeDesktop().SetActiveWindow(1);
            POINT origin;
            ASSERT_TRUE(platform::GetClientOrigin(app.GetHWnd(), &origin));
            Cursor(origin.x + 5, origin.y + 5);
            // The window is active and the cursor is inside the client area, so nothing drawn here
            // is down to the layer being off.
            screen.Present();
            EXPECT_TRUE(RedPixels(*screen.GetSecondary()).empty());
            // SetPlane switches the layer back on, which hides the system cursor again.
            layer.SetPlane(MakeCursor(), 0, 0);
            EXPECT_FALSE(window->IsCursorShown());
        }
        // Leaving the block destroys the layer while it is on, and the window's cursor is shown
        // again.
        EXPECT_TRUE(window->IsCursorShown());
    });
}

TEST(FPSLayer, TheMeasuredRateNeverReadsAboveTheTarget)
{
    // The fake clock starts at 5000 ms and moves only on Advance, so every interval the timer sees
    // is set by the test.
    platform::FakeClock clock(5000);
    platform::SetClockSource(&clock);
    ThreadApp app;
    CFrameRateTimer timer;
    timer.SetFPS(60);
    // The first frame comes 10 ms late, the others on time: 15 frame
    // intervals in 240 ms measure 63 per second.
    clock.Advance(10);
    for (int i = 0; i < 16; ++i)
        timer.WaitFrame();
    ASSERT_GT(timer.GetRealFPS(), 60u);
    CFPSLayer layer(&timer);
    layer.OnDrawHDC(nullptr);
    // The first number is the measured rate, which is over 60 but is shown as the 60 target; the
    // second is the target.
    EXPECT_EQ(layer.GetText(), "FPS:60/60");
    // With skipped frames shown, the count of skipped frames is added in brackets.
    layer.SetShowSkipFrame(true);
    layer.OnDrawHDC(nullptr);
    EXPECT_EQ(layer.GetText(), "FPS:60/60(SkipFrame 0)");

    // Below the target the measured rate is shown.
    timer.SetFPS(30);
    for (int i = 0; i < 16; ++i) {
        // Frames 40 ms apart give 1000 / 40 = 25 per second, below the 30 target, so the measured
        // 25 is shown as it is.
        clock.Advance(40);
        timer.WaitFrame();
    }
    layer.SetShowSkipFrame(false);
    layer.OnDrawHDC(nullptr);
    EXPECT_EQ(layer.GetText(), "FPS:25/30");
    // TEST has no TearDown, so the clock source is removed here.
    platform::SetClockSource(nullptr);
}

TEST(FPSLayer, IsAnHDCLayerOfTheScreen)
{
    ThreadApp app;
    CFastDraw screen;
    CFrameRateTimer timer;
    EXPECT_TRUE(screen.GetHDCLayerList()->IsEmpty());
    {
        // Created while a screen exists, the FPS layer joins that screen's HDC layer list only,
        // not its plain layer list, and its destructor takes it out again.
        CFPSLayer layer(&timer);
        EXPECT_FALSE(screen.GetHDCLayerList()->IsEmpty());
        EXPECT_TRUE(screen.GetLayerList()->IsEmpty());
    }
    EXPECT_TRUE(screen.GetHDCLayerList()->IsEmpty());
}
