// The menu strip's place in the window (its height, the window grown by it,
// the picture and the mouse below it) and the dialog controls every UI host
// shares.
#include "platform/display/PictureViewport.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiHost.h"
#include "platform/window/DesktopBackend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// TearDown clears every registered menu, so a menu one test registers cannot give the next test a
// strip height or known commands.
class MenuStrip : public ::testing::Test
{
  protected:
    void TearDown() override { platform::ResetMenus(); }
};

// The height follows the menu registry alone: 0 with nothing registered, 22 once any resource is,
// and 0 again after ResetMenus.
TEST_F(MenuStrip, TheStripHasItsHeightOnlyOnceTheProgramHasAMenu)
{
    platform::DesktopBackend& desktop = platform::SdlDesktopBackend();
    EXPECT_EQ(desktop.MenuHeight(), 0);
    platform::RegisterMenuResource("IDR_MENU", {platform::MenuItem{"x", 40001, {}}});
    EXPECT_EQ(desktop.MenuHeight(), 22);
    platform::ResetMenus();
    EXPECT_EQ(desktop.MenuHeight(), 0);
}

TEST_F(MenuStrip, ThePictureAndTheMouseLieBelowTheStrip)
{
    // A 640 x 502 window: 22 rows of strip, then the picture at 1:1.
    const platform::PictureViewport v = platform::FitPicture(640, 502, 22, 640, 480, true);
    EXPECT_EQ(v.picture.top, 22);
    EXPECT_EQ(v.picture.bottom, 502);
    // Each case pairs a window pixel with the picture point it must map to; the third lies inside
    // the strip, so its row comes out negative (10 - 22 = -12) rather than clamped to 0.
    const POINT cases[][2] = {{{0, 22}, {0, 0}}, {{639, 501}, {639, 479}}, {{100, 10}, {100, -12}}};
    for (const auto& c : cases) {
        const POINT p = platform::WindowToPicture(v, c[0]);
        EXPECT_EQ(p.x, c[1].x);
        EXPECT_EQ(p.y, c[1].y);
        // Mapping the point back must land on the same window row, strip rows included.
        const POINT back = platform::PictureToWindow(v, c[1]);
        EXPECT_EQ(back.y, c[0].y);
    }
}

TEST_F(MenuStrip, ItemStatesBelongToTheWindowsMenuAndUnknownItemsAreRefused)
{
    platform::RegisterMenuResource("IDR_MENU",
                                   {platform::MenuItem{"a", 0, {platform::MenuItem{"b", 40002, {}}}},
                                    platform::MenuItem{"c", 40011, {}}});
    EXPECT_FALSE(platform::HasMenuCommand(40002)) << "no window carries the menu yet";
    // The handle is made from a plain integer; the test only hands it over and compares it.
    HWND const window = reinterpret_cast<HWND>(0x40);
    ASSERT_TRUE(platform::SetWindowMenu(window, "IDR_MENU"));
    // Naming an unregistered resource fails and leaves the window set by the first call in place.
    EXPECT_FALSE(platform::SetWindowMenu(window, "OTHER"));
    EXPECT_EQ(platform::GetMenuWindow(), window);
    EXPECT_TRUE(platform::HasMenuCommand(40002)) << "items of a popup count";
    EXPECT_TRUE(platform::IsMenuCommandEnabled(40002));
    EXPECT_FALSE(platform::IsMenuCommandChecked(40002));
    // Checked and enabled are separate flags: disabling after checking leaves the check set, and
    // both setters return true for a known command.
    EXPECT_TRUE(platform::CheckMenuCommand(40002, true));
    EXPECT_TRUE(platform::EnableMenuCommand(40002, false));
    EXPECT_TRUE(platform::IsMenuCommandChecked(40002));
    EXPECT_FALSE(platform::IsMenuCommandEnabled(40002));
    // 40003 is in no item, so the setters return false and the queries answer false.
    EXPECT_FALSE(platform::CheckMenuCommand(40003, true));
    EXPECT_FALSE(platform::EnableMenuCommand(40003, false));
    EXPECT_FALSE(platform::IsMenuCommandEnabled(40003));
}

// A host whose dialog runs one step given by the test.
class StepHost : public platform::UiHost
{
  public:
    // Run by RunDialog, if set, with the host itself, so a test can deliver messages or open
    // another dialog while one is running.
    std::function<void(StepHost&)> step;
    // Every message box is answered with IDNO.
    int MessageBox(HWND, const std::string&, const std::string&, UINT) override { return platform::IDNO; }
    using UiHost::Deliver;

  protected:
    // Takes the place of the dialog's running loop: it runs the step, if any, once and returns.
    void RunDialog(HWND, const platform::DialogTemplate&) override
    {
        if (step) step(*this);
    }
};

// Ids 10 (drop-down list), 11 (vertical track bar) and 12 (static reading "text"), each with an
// empty rectangle.
platform::DialogTemplate Controls()
{
    platform::DialogTemplate d;
    d.controls = {{platform::ControlKind::DropDownList, 10, "", RECT{}},
                  {platform::ControlKind::VerticalTrackBar, 11, "", RECT{}},
                  {platform::ControlKind::Static, 12, "text", RECT{}}};
    return d;
}

TEST(UiHostControls, ListsAndBarsKeepToTheirRangesAndUnknownControlsAnswerNothing)
{
    StepHost host;
    int selection = 0, pos = 0, clamped = 0;
    std::string text;
    // Every call is made while handling WM_INITDIALOG; no step is set, so RunDialog returns right
    // after it.
    const platform::INT_PTR result = host.DialogBox(nullptr, Controls(), [&](UINT message, WPARAM, LPARAM) {
        if (message != platform::WM_INITDIALOG) return false;
        host.AddListEntry(10, "a");
        host.AddListEntry(10, "b");
        host.SetListSelection(10, 2); // past the end: nothing chosen
        selection = host.GetListSelection(10);
        host.SetBarRange(11, 0, 10);
        // 12 is above the range 0..10, so the bar holds 10.
        host.SetBarPos(11, 12);
        pos = host.GetBarPos(11);
        host.SetBarRange(11, 0, 5); // a narrower range moves the thumb into it
        clamped = host.GetBarPos(11);
        text = host.GetItemText(12);
        // 99 names no control: the check is not kept and the list selection reads -1.
        host.SetCheck(99, true);
        EXPECT_FALSE(host.GetCheck(99));
        EXPECT_EQ(host.GetListSelection(99), -1);
        return false;
    });
    EXPECT_EQ(selection, -1);
    EXPECT_EQ(pos, 10);
    EXPECT_EQ(clamped, 5);
    EXPECT_EQ(text, "text");
    // Not ended by its procedure: closed, then cancelled.
    EXPECT_EQ(result, platform::IDCANCEL);
}

TEST(UiHostControls, ADialogOpenedFromADialogLeavesTheOuterOneAsItWas)
{
    StepHost host;
    std::vector<std::string> seen;
    // The step runs inside the outer dialog and clears itself first, so the inner dialog's
    // RunDialog does nothing and the inner procedure ends it with 7 on WM_CLOSE.
    host.step = [&](StepHost& h) {
        h.step = nullptr;
        const platform::INT_PTR inner = h.DialogBox(nullptr, Controls(), [&](UINT message, WPARAM, LPARAM) {
            if (message == platform::WM_INITDIALOG) h.SetItemText(12, "inner");
            if (message == WM_CLOSE) h.EndDialog(7);
            return true;
        });
        seen.push_back(std::to_string(inner));
        // The outer dialog's item 12 still reads "outer" after the inner dialog set its own item
        // 12 to "inner".
        seen.push_back(h.GetItemText(12));
        // Only now does IDOK reach the outer procedure, which ends it with IDOK.
        h.Deliver(WM_COMMAND, platform::IDOK, 0);
    };
    const platform::INT_PTR outer =
        host.DialogBox(nullptr, Controls(), [&](UINT message, WPARAM wParam, LPARAM) {
            if (message == platform::WM_INITDIALOG) host.SetItemText(12, "outer");
            if (message == WM_COMMAND && wParam == platform::IDOK) host.EndDialog(platform::IDOK);
            return true;
        });
    EXPECT_EQ(seen, (std::vector<std::string>{"7", "outer"}));
    EXPECT_EQ(outer, platform::IDOK);
}

TEST(UiHostControls, CommandsPostedByTheProcedureFollowTheMessageAndStopAtTheEnd)
{
    StepHost host;
    std::vector<int> commands;
    host.step = [](StepHost& h) { h.Deliver(WM_CLOSE, 0, 0); };
    host.DialogBox(nullptr, Controls(), [&](UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_CLOSE) {
            // Both commands wait until the close handler returns, so 0 is recorded first; command
            // 2 ends the dialog, so 3 is never delivered.
            host.PostCommand(2);
            host.PostCommand(3);
            commands.push_back(0);
        }
        if (message == WM_COMMAND) {
            commands.push_back(static_cast<int>(wParam));
            host.EndDialog(static_cast<platform::INT_PTR>(wParam));
        }
        return true;
    });
    // The close first, then the first posted command, which ends it.
    EXPECT_EQ(commands, (std::vector<int>{0, 2}));
}

} // namespace
