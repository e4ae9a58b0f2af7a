// Presenting: the order of the layers, the brightness and the copy to the
// primary; what a minimised window, a re-activation, the menu strip and
// windows over a full screen change; repainting.
#include "ScreenTestSupport.h"
#include "app/AppWindow.h"
#include "draw/CAfterLayer.h"
#include "draw/CDIBDraw.h"
#include "draw/CDirectDraw.h"
#include "draw/CHDCLayer.h"
#include "draw/CLayer.h"
#include "draw/DrawTestSupport.h"
#include "platform/display/Screen.h"
#include "platform/Clock.h"
#include "platform/window/Desktop.h"
#include "platform/window/Window.h"
#include "fakes/PlatformFakes.h"

#include <random>

using namespace drawtest;
using namespace screentest;

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

// What the layers did, in order.
std::vector<std::string> g_calls;

// A layer of any list that records its calls and writes one pixel (white)
// onto the back plane.
template <class Base> class Recording : public Base
{
  public:
    // x below 0 means the layer only records its name; otherwise it also writes a pixel of
    // all-0xFF bytes at (x, 0), one byte for each byte of the plane's pixel.
    Recording(std::string name, int x = -1) : m_strName(std::move(name)), m_nPixelX(x) {}
    void OnDraw(CPlaneBase* dst) override
    {
        g_calls.push_back(m_strName);
        if (m_nPixelX >= 0) {
            // The plane handed to OnDraw is the screen's back plane, which in these tests is a
            // CFastPlane.
            auto* plane = static_cast<CFastPlane*>(dst);
            PutPixel(*plane, m_nPixelX, 0, std::vector<BYTE>(BytesOfType(plane->GetSurfaceType()), 0xFF));
        }
    }
    void OnDrawHDC(HDC dc) override
    {
        CFastDraw* screen = CFastDraw::GetCurrent();
        ASSERT_NE(dc, nullptr);
        // The back plane is locked only to read its pixel address, which must equal the bits the
        // drawing context writes to.
        ASSERT_EQ(screen->GetSecondary()->Lock(), 0);
        // The context draws on the back plane's pixels.
        EXPECT_EQ(dc->Bits(), screen->GetSecondary()->GetSurfaceInfo()->lpBits);
        screen->GetSecondary()->Unlock();
        g_calls.push_back(m_strName);
    }

  private:
    std::string m_strName;
    int m_nPixelX;
};

// The rows of a plane's visible pixels (no padding).
std::vector<std::vector<BYTE>> Rows(CFastPlane& plane)
{
    std::vector<std::vector<BYTE>> rows;
    // Each row copies just rcRect.right * n bytes from the locked pixels and skips the pitch
    // padding, so planes with different pitches compare equal when their pixels match.
    EXPECT_EQ(plane.Lock(), 0);
    const SSurfaceInfo* info = plane.GetSurfaceInfo();
    const int n = BytesOfType(plane.GetSurfaceType());
    for (int y = 0; y < info->rcRect.bottom; ++y) {
        const BYTE* p = info->lpBits + y * info->lPitch;
        rows.emplace_back(p, p + info->rcRect.right * n);
    }
    plane.Unlock();
    return rows;
}

// Fills a plane's visible pixels with random bytes (the fourth byte of 32-bit
// pixels 0).
void Scribble(CFastPlane& plane, unsigned seed)
{
    // A fixed seed gives the same bytes on every run; in 4-byte pixels the fourth byte is written
    // 0, not random.
    std::mt19937 rng(seed);
    ASSERT_EQ(plane.Lock(), 0);
    const SSurfaceInfo* info = plane.GetSurfaceInfo();
    const int n = BytesOfType(plane.GetSurfaceType());
    for (int y = 0; y < info->rcRect.bottom; ++y)
        for (int i = 0; i < info->rcRect.right * n; ++i)
            info->lpBits[y * info->lPitch + i] = (n == 4 && i % 4 == 3) ? 0 : static_cast<BYTE>(rng());
    plane.Unlock();
}

// Pixel (x, y) of rows.
std::vector<BYTE> At(const std::vector<std::vector<BYTE>>& rows, int x, int y, int n)
{
    // Cuts out the n bytes of pixel x in row y; with n = 2 and x = 5 that is bytes 10 and 11.
    return std::vector<BYTE>(rows[y].begin() + x * n, rows[y].begin() + (x + 1) * n);
}

// A screen in a running application with a (headless) window.
class PresentTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        g_calls.clear();
        // With the format variable unset, ChangeDisplay picks its own pixel format unless a test
        // sets bgrx32 before Run.
        unsetenv("VMO_DISPLAY_FORMAT");
        // Full-screen changes wait on this clock.
        platform::SetClockSource(&m_clock);
    }
    void TearDown() override
    {
        // Puts back every fake desktop setting the tests change, so none carries into the next
        // test.
        platform::SetClockSource(nullptr);
        unsetenv("VMO_DISPLAY_FORMAT");
        FakeDesktop().SetActiveWindow(-1);
        FakeDesktop().SetCursorScreenPos(nullptr);
        FakeDesktop().SetOwnedWindowRects({});
        FakeDesktop().SetMenuHeight(0);
        SetFullScreenFlag(false);
    }
    static void Run(bool fullScreen, const std::function<void(BodyApp&, CFastDraw&)>& body)
    {
        RunInApp([&](BodyApp& app) {
            CFastDraw screen;
            // Every screen here is 64 x 48 at 16 bits; the mode is windowed or full screen as the
            // caller asks.
            ASSERT_EQ(screen.ChangeDisplay(fullScreen, kWidth, kHeight, 16), 0);
            // A primary without a surface would make every later comparison of the primary
            // meaningless, so the test stops here.
            ASSERT_NE(screen.GetPrimary()->GetSurface(), nullptr);
            body(app, screen);
        });
    }
    platform::FakeClock m_clock;
};

} // namespace

TEST_F(PresentTest, LayersThenBrightnessThenTheScreen)
{
    Run(false, [](BodyApp&, CFastDraw& screen) {
        // The layers are made after the screen, so each joins its list by itself; plain2 is
        // disabled and must be skipped.
        Recording<CLayer> plain1("plain 1"), plain2("plain 2"), plain3("plain 3");
        Recording<CHDCLayer> hdc("hdc");
        Recording<CAfterLayer> after1("after 1", 5), after2("after 2");
        plain2.SetEnable(false);
        CFastPlane* back = screen.GetSecondary();
        Scribble(*back, 1);
        const int n = BytesOfType(back->GetSurfaceType());

        screen.Present();
        // Enabled plain layers come first in the order they were made, then the HDC layer, then
        // the after layers.
        EXPECT_EQ(g_calls, (std::vector<std::string>{"plain 1", "plain 3", "hdc", "after 1", "after 2"}));
        // Brightness 256 changes nothing: the screen shows the back plane.
        EXPECT_EQ(Rows(*screen.GetPrimary()), Rows(*back));
        // The white pixel at (5, 0) that after 1 wrote reaches the primary, so after layers run
        // before the copy.
        EXPECT_EQ(At(Rows(*screen.GetPrimary()), 5, 0, n), std::vector<BYTE>(n, 0xFF));

        // Brightness 0: the back plane is faded in place after the layers,
        // before it reaches the screen.
        g_calls.clear();
        screen.SetBrightness(0);
        screen.Present();
        // All five layers still ran, yet every byte, even the after layer's white pixel, is 0, so
        // the fade works on the back plane after all the layers.
        EXPECT_EQ(g_calls.size(), 5u);
        const auto rows = Rows(*back);
        for (const auto& row : rows)
            for (BYTE b : row)
                ASSERT_EQ(b, 0);
        EXPECT_EQ(Rows(*screen.GetPrimary()), rows);

        // Without layers none is called.
        g_calls.clear();
        screen.SetBrightness(256);
        // A null rectangle presents the whole screen; false as the second argument leaves out all
        // the layers.
        screen.Present(nullptr, false);
        EXPECT_TRUE(g_calls.empty());
    });
}

TEST_F(PresentTest, HalfBrightnessFadesTheFrame)
{
    setenv("VMO_DISPLAY_FORMAT", "bgrx32", 1);
    Run(false, [](BodyApp&, CFastDraw& screen) {
        CFastPlane* back = screen.GetSecondary();
        // This test needs surface type 7, the type it expects the bgrx32 format to give.
        ASSERT_EQ(back->GetSurfaceType(), 7);
        PutPixel(*back, 3, 4, {255, 128, 7, 0});
        screen.SetBrightness(128);
        screen.Present();
        // 255 * 128 / 255, 128 * 128 / 255, 7 * 128 / 255
        EXPECT_EQ(GetPixel(*screen.GetPrimary(), 3, 4), (std::vector<BYTE>{128, 64, 3, 0}));
    });
}

TEST_F(PresentTest, LayersLeaveTheirListsAndLayersMadeBeforeTheScreenAreNeverDrawn)
{
    RunInApp([](BodyApp&) {
        // This layer exists before any screen, so it joins no list and is never recorded.
        Recording<CLayer> early("early");
        CFastDraw screen;
        ASSERT_EQ(screen.ChangeDisplay(false, kWidth, kHeight, 16), 0);
        {
            Recording<CLayer> twice("twice");
            // The constructor has already put twice in the list, so this Add makes a second entry
            // and one present calls it two times.
            screen.GetLayerList()->Add(&twice);
            screen.Present();
            EXPECT_EQ(g_calls, (std::vector<std::string>{"twice", "twice"}));
        }
        g_calls.clear();
        screen.Present();
        EXPECT_TRUE(g_calls.empty());
        // The destructor took out both entries, so the list is empty and nothing is called.
        EXPECT_TRUE(screen.GetLayerList()->IsEmpty());
    });
}

TEST_F(PresentTest, AMinimisedWindowGetsNoPresents)
{
    Run(false, [](BodyApp& app, CFastDraw& screen) {
        Recording<CLayer> layer("layer");
        Scribble(*screen.GetSecondary(), 2);
        const auto before = Rows(*screen.GetPrimary());
        platform::ShowWindow(app.GetHWnd(), SW_MINIMIZE);
        // PumpMessage delivers the minimise before Present runs, so the present sees the minimised
        // window.
        app.PumpMessage();
        screen.Present();
        EXPECT_TRUE(g_calls.empty());
        // A minimised window skips the layers and leaves the primary as it was, even though the
        // back plane has changed.
        EXPECT_EQ(Rows(*screen.GetPrimary()), before);
        platform::ShowWindow(app.GetHWnd(), SW_RESTORE);
        app.PumpMessage();
        screen.Present();
        EXPECT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(Rows(*screen.GetPrimary()), Rows(*screen.GetSecondary()));
    });
}

TEST_F(PresentTest, AReactivationChecksTheSurfacesAndShowsNothingThatFrame)
{
    Run(false, [](BodyApp& app, CFastDraw& screen) {
        Recording<CLayer> layer("layer");
        Scribble(*screen.GetSecondary(), 3);
        const auto before = Rows(*screen.GetPrimary());
        // wParam 1 is activation, after which the next present only checks the surfaces: no layers
        // run and the primary keeps its old pixels.
        platform::SendMessage(app.GetHWnd(), WM_ACTIVATEAPP, 1, 0);
        screen.Present();
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(Rows(*screen.GetPrimary()), before);
        // The frame after that is presented normally: one layer call and the primary matches the
        // back plane.
        screen.Present();
        EXPECT_EQ(g_calls.size(), 1u);
        EXPECT_EQ(Rows(*screen.GetPrimary()), Rows(*screen.GetSecondary()));

        // A lost primary is made again by the check, with a new back plane.
        FakeDisplay().SetLost(screen.GetPrimary()->GetSurface(), true);
        platform::SendMessage(app.GetHWnd(), WM_ACTIVATEAPP, 1, 0);
        // Deactivation does not ask for a check.
        platform::SendMessage(app.GetHWnd(), WM_ACTIVATEAPP, 0, 0);
        // The check asked for by the activation still runs, so this present makes the lost primary
        // again.
        screen.Present();
        ASSERT_NE(screen.GetPrimary()->GetSurface(), nullptr);
        EXPECT_FALSE(screen.GetPrimary()->GetSurface()->IsLost());
        // The back plane is scribbled after the check, because the check makes a new one.
        Scribble(*screen.GetSecondary(), 4);
        screen.Present();
        EXPECT_EQ(Rows(*screen.GetPrimary()), Rows(*screen.GetSecondary()));
    });
}

TEST_F(PresentTest, TheMenuStripRowsAreLeftAloneWhileTheStripIsShown)
{
    FakeDesktop().SetMenuHeight(20);
    FakeDesktop().SetActiveWindow(1);
    Run(true, [](BodyApp&, CFastDraw& screen) {
        EXPECT_EQ(screen.GetMenuBarHeight(), 20);
        CFastPlane* back = screen.GetSecondary();
        CFastPlane* primary = screen.GetPrimary();
        Scribble(*back, 5);
        // With the cursor at row 3 over the 20-row strip, the strip is shown and rows 0 to 19 of
        // the primary are not written.
        const POINT overStrip{30, 3};
        FakeDesktop().SetCursorScreenPos(&overStrip);
        const RECT rect{0, 5, kWidth, kHeight};
        auto before = Rows(*primary);
        screen.Present(&rect);
        EXPECT_TRUE(screen.IsMenuShown());
        auto after = Rows(*primary);
        auto source = Rows(*back);
        for (int y = 0; y < kHeight; ++y)
            ASSERT_EQ(after[y], y < 20 ? before[y] : source[y]) << "row " << y;

        // While another window is active the strip stays as it was.
        FakeDesktop().SetActiveWindow(0);
        const POINT below{30, 30};
        FakeDesktop().SetCursorScreenPos(&below);
        screen.Present(&rect);
        // The cursor has moved below the strip, but with another window active the strip is still
        // marked as shown.
        EXPECT_TRUE(screen.IsMenuShown());

        // The cursor below the strip: the rectangle is copied from its top.
        FakeDesktop().SetActiveWindow(1);
        Scribble(*back, 6);
        before = Rows(*primary);
        screen.Present(&rect);
        EXPECT_FALSE(screen.IsMenuShown());
        after = Rows(*primary);
        source = Rows(*back);
        for (int y = 0; y < kHeight; ++y)
            ASSERT_EQ(after[y], y < 5 ? before[y] : source[y]) << "row " << y;
    });
}

TEST_F(PresentTest, WithoutAMenuTheStripIsNeverShown)
{
    FakeDesktop().SetActiveWindow(1);
    const POINT top{1, 0};
    // The cursor is on the top row, where a strip would be, yet with a menu height of 0 the strip
    // is never shown and the whole frame is copied.
    FakeDesktop().SetCursorScreenPos(&top);
    Run(true, [](BodyApp&, CFastDraw& screen) {
        EXPECT_EQ(screen.GetMenuBarHeight(), 0);
        Scribble(*screen.GetSecondary(), 7);
        screen.Present();
        EXPECT_FALSE(screen.IsMenuShown());
        EXPECT_EQ(Rows(*screen.GetPrimary()), Rows(*screen.GetSecondary()));
    });
}

TEST_F(PresentTest, RectanglesReachingOutsideTheScreenAreCut)
{
    Run(false, [](BodyApp&, CFastDraw& screen) {
        Scribble(*screen.GetSecondary(), 8);
        const RECT huge{-100, -100, 5000, 5000};
        // The rectangle is cut to the 64 x 48 screen, so the whole back plane is copied.
        screen.Present(&huge);
        EXPECT_EQ(Rows(*screen.GetPrimary()), Rows(*screen.GetSecondary()));
        CDirtyRect list;
        list.SetMax(2);
        list.AddRect(-7, 40, 9000, 9000, 2);
        Scribble(*screen.GetSecondary(), 9);
        // The listed rectangle is cut to the screen as well; only rows 40 to 47, the rows it
        // covers, are checked.
        screen.PresentRects(&list);
        const auto after = Rows(*screen.GetPrimary());
        const auto source = Rows(*screen.GetSecondary());
        for (int y = 40; y < kHeight; ++y)
            ASSERT_EQ(after[y], source[y]);
    });
}

TEST_F(PresentTest, PresentRectsCopiesOnlyItsRectanglesWithoutLayersOrBrightness)
{
    Run(false, [](BodyApp&, CFastDraw& screen) {
        Recording<CLayer> layer("layer");
        CFastPlane* back = screen.GetSecondary();
        const int n = BytesOfType(back->GetSurfaceType());
        Scribble(*back, 10);
        const auto before = Rows(*screen.GetPrimary());
        screen.SetBrightness(0);
        CDirtyRect list;
        list.SetMax(5);
        list.AddRect(1, 1, 4, 3, 5);
        list.AddRect(30, 20, 35, 40, 5);
        // Neither layer calls nor the brightness of 0 apply: the listed pixels arrive with their
        // bytes unchanged.
        screen.PresentRects(&list);
        EXPECT_TRUE(g_calls.empty());
        const auto after = Rows(*screen.GetPrimary());
        const auto source = Rows(*back);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // Right and bottom are exclusive: (1, 1, 4, 3) covers x 1 to 3 and y 1 to 2.
                const bool listed =
                    (x >= 1 && x < 4 && y >= 1 && y < 3) || (x >= 30 && x < 35 && y >= 20 && y < 40);
                ASSERT_EQ(At(after, x, y, n), At(listed ? source : before, x, y, n)) << x << "," << y;
            }
        }
        // A null list is passed too; this test only needs the call to return.
        screen.PresentRects(nullptr);
    });
}

TEST_F(PresentTest, RepaintingAWindowCopiesTheWholeBackPlane)
{
    Run(false, [](BodyApp& app, CFastDraw& screen) {
        Recording<CLayer> layer("layer");
        Scribble(*screen.GetSecondary(), 11);
        screen.SetBrightness(0);
        // A paint message in a window copies the whole back plane as it is, without calling layers
        // and without the brightness of 0.
        platform::SendMessage(app.GetHWnd(), WM_PAINT, 0, 0);
        EXPECT_TRUE(g_calls.empty());
        EXPECT_EQ(Rows(*screen.GetPrimary()), Rows(*screen.GetSecondary()));
        // The background is never erased.
        EXPECT_EQ(platform::SendMessage(app.GetHWnd(), WM_ERASEBKGND, 0, 0), 1);
    });
}

TEST_F(PresentTest, RepaintingAFullScreenLeavesTheDialogBoxesAlone)
{
    Run(true, [](BodyApp& app, CFastDraw& screen) {
        POINT origin{0, 0};
        platform::GetClientOrigin(app.GetHWnd(), &origin);
        // Two boxes over the screen (screen coordinates), and windows that
        // are not on it or larger than it, which do not count.
        const RECT box1{origin.x + 8, origin.y + 8, origin.x + 24, origin.y + 24};
        const RECT box2{origin.x + 40, origin.y + 20, origin.x + 56, origin.y + 40};
        // The last two rectangles lie wholly off the screen or are larger than it; only the two
        // boxes inside it change the result.
        FakeDesktop().SetOwnedWindowRects({box1, box2, RECT{-50, -50, -10, -10}, RECT{0, 0, 500, 500}});
        CFastPlane* back = screen.GetSecondary();
        const int n = BytesOfType(back->GetSurfaceType());
        Scribble(*back, 12);
        const auto before = Rows(*screen.GetPrimary());
        platform::SendMessage(app.GetHWnd(), WM_PAINT, 0, 0);
        const auto after = Rows(*screen.GetPrimary());
        const auto source = Rows(*back);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                // The boxes are in client coordinates here, with the origin taken off: x 8 to 23
                // and y 8 to 23, and x 40 to 55 and y 20 to 39 keep the old primary pixels.
                const bool boxed =
                    (x >= 8 && x < 24 && y >= 8 && y < 24) || (x >= 40 && x < 56 && y >= 20 && y < 40);
                ASSERT_EQ(At(after, x, y, n), At(boxed ? before : source, x, y, n)) << x << "," << y;
            }
        }

        // No boxes: the whole screen.
        FakeDesktop().SetOwnedWindowRects({});
        Scribble(*back, 13);
        platform::SendMessage(app.GetHWnd(), WM_PAINT, 0, 0);
        EXPECT_EQ(Rows(*screen.GetPrimary()), Rows(*back));
    });
}

TEST_F(PresentTest, ARepaintAfterAReactivationChecksTheSurfacesFirst)
{
    Run(false, [](BodyApp& app, CFastDraw& screen) {
        // The surface is lost before the activation, so the paint that follows must rebuild the
        // primary before it copies.
        FakeDisplay().SetLost(screen.GetPrimary()->GetSurface(), true);
        platform::SendMessage(app.GetHWnd(), WM_ACTIVATEAPP, 1, 0);
        platform::SendMessage(app.GetHWnd(), WM_PAINT, 0, 0);
        ASSERT_NE(screen.GetPrimary()->GetSurface(), nullptr);
        EXPECT_FALSE(screen.GetPrimary()->GetSurface()->IsLost());
        EXPECT_EQ(Rows(*screen.GetPrimary()), Rows(*screen.GetSecondary()));
    });
}

namespace {
// A layer that records the planes its default slots hand to OnDraw.
template <class Base> class Targets : public Base
{
  public:
    explicit Targets(std::vector<CPlaneBase*>* seen) : m_lpSeen(seen) {}
    // Records only the plane it is handed, so the test can see which screen's plane each list's
    // slot passes on.
    void OnDraw(CPlaneBase* dst) override { m_lpSeen->push_back(dst); }

  private:
    std::vector<CPlaneBase*>* m_lpSeen;
};
} // namespace

// A layer joins its list in every screen object the thread has, is drawn
// there through the slot of the screen's kind onto that screen's plane, and
// leaves all of them.
TEST_F(PresentTest, LayersJoinEveryScreenKindOfTheThreadAndDrawOntoItsPlane)
{
    RunInApp([](BodyApp&) {
        // Three screen objects of different kinds live in the same thread; every layer made after
        // them joins the matching list of each one.
        CDirectDraw draw1;
        CFastDraw screen;
        CDIBDraw draw2;
        ASSERT_EQ(screen.ChangeDisplay(false, kWidth, kHeight, 16), 0);
        ASSERT_EQ(draw2.Create(8, 8), 0);
        std::vector<CPlaneBase*> seen;
        {
            Targets<CLayer> plain(&seen);
            Targets<CLayer> disabled(&seen);
            disabled.SetEnable(false);
            Targets<CHDCLayer> hdc(&seen);
            Targets<CAfterLayer> after(&seen);

            draw1.GetLayerList()->DrawLayers(&draw1);
            screen.GetLayerList()->DrawLayers(&screen);
            draw2.GetLayerList()->DrawLayers(&draw2);
            // One entry per screen: only the enabled plain layer is in the plain lists, and each
            // screen hands it its own plane, the back plane in the case of the CFastDraw.
            EXPECT_EQ(seen,
                      (std::vector<CPlaneBase*>{draw1.GetPlane(), screen.GetSecondary(), draw2.GetPlane()}));
            seen.clear();
            draw1.GetAfterLayerList()->DrawLayers(&draw1);
            draw2.GetAfterLayerList()->DrawLayers(&draw2);
            // The after layer is drawn through the CDirectDraw and CDIBDraw objects only; the
            // CFastDraw's after list is not drawn here.
            EXPECT_EQ(seen, (std::vector<CPlaneBase*>{draw1.GetPlane(), draw2.GetPlane()}));
            EXPECT_FALSE(draw1.GetHDCLayerList()->IsEmpty());
            EXPECT_FALSE(draw2.GetHDCLayerList()->IsEmpty());
            // A null screen gives OnDraw a null plane.
            seen.clear();
            plain.OnDrawDraw1(nullptr);
            plain.OnDrawDraw2(nullptr);
            EXPECT_EQ(seen, (std::vector<CPlaneBase*>{nullptr, nullptr}));
        }
        // Once the four layers are destroyed, none of the nine lists holds anything.
        for (CLayerList* list : {draw1.GetLayerList(), draw1.GetHDCLayerList(), draw1.GetAfterLayerList(),
                                 screen.GetLayerList(), screen.GetHDCLayerList(), screen.GetAfterLayerList(),
                                 draw2.GetLayerList(), draw2.GetHDCLayerList(), draw2.GetAfterLayerList()})
            EXPECT_TRUE(list->IsEmpty());
    });
}

// On an 8-bit display a present puts on the primary the index of the palette
// entry nearest to each colour of the back plane (sum of the channel
// differences, 5-bit channels widened by 3 bits, the lower index on a tie).
TEST_F(PresentTest, AnEightBitDisplayGetsTheNearestPaletteIndices)
{
    RunInApp([](BodyApp&) {
        CFastDraw screen;
        ASSERT_EQ(screen.ChangeDisplay(true, kWidth, kHeight, 8), 0);
        // This test needs primary surface type 2 on the 8-bit full screen.
        ASSERT_EQ(screen.GetPrimarySurfaceType(), 2);
        std::vector<platform::PaletteEntry> palette(256);
        ASSERT_EQ(platform::GetSystemPaletteEntries(0, 256, palette.data()), 256);
        for (COLORREF colour : {RGB(0x80, 0xFF, 0x00), RGB(0x10, 0x20, 0x30), RGB(0xFF, 0xFF, 0xFF)}) {
            // Every pixel gets the same colour, so the pixel sampled at (5, 7) stands for the
            // whole frame.
            Fill555(*screen.GetSecondary(), RECT{0, 0, kWidth, kHeight}, colour);
            screen.Present();
            int best = 0, bestCost = 1 << 30;
            for (int i = 0; i < 256; ++i) {
                // Shifting right then left by 3 keeps the top 5 bits of a channel: 0xFF becomes
                // 0xF8, 0x80 stays 0x80 and 0x10 stays 0x10.
                const int cost = std::abs((GetRValue(colour) >> 3 << 3) - palette[i].red) +
                                 std::abs((GetGValue(colour) >> 3 << 3) - palette[i].green) +
                                 std::abs((GetBValue(colour) >> 3 << 3) - palette[i].blue);
                // The comparison is strict, so on a tie the first, lower index is kept.
                if (cost < bestCost) {
                    best = i;
                    bestCost = cost;
                }
            }
            EXPECT_EQ(GetPixel(*screen.GetPrimary(), 5, 7), std::vector<BYTE>{static_cast<BYTE>(best)})
                << std::hex << colour;
        }
    });
}
