// A list box of a thread other than the main one (the debug window's case) is
// shown on screen by the main thread: a system window with its caption, place
// and size, its lines scrolled as the list box asks, a scroll bar that the
// wheel and the pointer move, and a close box that reaches the owner thread.
// Under SDL_VIDEODRIVER=dummy the windows exist without a display; the same
// tests run on a real X display in scripts/debug-window-check.
#include "platform/Clock.h"
#include "platform/Thread.h"
#include "platform/ui/ListBoxView.h"
#include "platform/window/ListBox.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <string>
#include <thread>

namespace {

// "でばっぐ表示～" in Shift-JIS, and in UTF-8 (iconv -f CP932 -t UTF-8).
const char* const kCaption = "\x82\xc5\x82\xce\x82\xc1\x82\xae\x95\x5c\x8e\xa6\x81\x60";
const char* const kCaptionUtf8 =
    "\xe3\x81\xa7\xe3\x81\xb0\xe3\x81\xa3\xe3\x81\x90\xe8\xa1\xa8\xe7\xa4\xba\xef\xbd\x9e";

constexpr DWORD kVisible = WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_VSCROLL;

// A list box made by a thread of its own, which answers its messages until
// WM_CLOSE comes (then it hides the list box, as the debug window's thread
// does when it ends, and ends).
class OwnedListBox
{
  public:
    OwnedListBox(DWORD style, int x, int y, int width, int height)
    {
        std::promise<HWND> made;
        auto future = made.get_future();
        m_thread = std::thread([&made, this, style, x, y, width, height] {
            HWND hwnd = platform::CreateWindow("LISTBOX", kCaption, style, x, y, width, height, nullptr);
            made.set_value(hwnd);
            MSG msg;
            while (hwnd && platform::GetMessage(&msg) != 0) {
                if (msg.hwnd == hwnd && msg.message == WM_CLOSE) {
                    platform::ShowWindow(hwnd, SW_HIDE);
                    m_bClosed = true;
                    return;
                }
                platform::DispatchMessage(&msg);
            }
        });
        m_hWnd = future.get();
    }
    ~OwnedListBox()
    {
        if (!m_bClosed) platform::PostMessage(m_hWnd, WM_CLOSE, 0, 0);
        if (m_thread.joinable()) m_thread.join();
        platform::DestroyWindow(m_hWnd);
    }
    // As CDebugWindow::Out reaches it: messages sent from the main thread.
    void Add(int count)
    {
        for (int i = 0; i < count; ++i) {
            const std::string line = "line " + std::to_string(m_nLines++);
            platform::SendMessage(m_hWnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        }
    }
    void Select(int index) { platform::SendMessage(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

    HWND m_hWnd = nullptr;
    std::atomic<bool> m_bClosed{false};

  private:
    std::thread m_thread;
    int m_nLines = 0;
};

// The main thread looks at its queue a few times, as the game does once a frame.
void Pump(int times = 4)
{
    MSG msg;
    for (int i = 0; i < times; ++i)
        while (platform::PeekMessage(&msg, true))
            platform::DispatchMessage(&msg);
}

platform::ListBoxViewState ViewOf(HWND hwnd)
{
    platform::ListBoxViewState state;
    EXPECT_TRUE(platform::GetListBoxViewState(hwnd, &state));
    return state;
}

// A person's hand on the view, one look at the queue after each move.
void Input(HWND hwnd, platform::ListBoxViewInput::Kind kind, int x = 0, int y = 0, float wheel = 0.0f)
{
    EXPECT_TRUE(platform::ListBoxViewTakeInput(hwnd, platform::ListBoxViewInput{kind, x, y, 0, wheel}));
    Pump(1);
}

using Kind = platform::ListBoxViewInput::Kind;

} // namespace

TEST(ListBoxView, ShowsTheListBoxWithItsCaptionPlaceAndSize)
{
    OwnedListBox list(kVisible, 40, 30, 300, 200);
    ASSERT_NE(list.m_hWnd, nullptr);
    EXPECT_EQ(platform::GetSdlWindow(list.m_hWnd), nullptr); // the owner has no SDL window of its own
    Pump();
    const auto view = ViewOf(list.m_hWnd);
    EXPECT_TRUE(view.onScreen);
    EXPECT_EQ(view.title, kCaptionUtf8);
    EXPECT_EQ(view.width, 300);
    EXPECT_EQ(view.height, 200);
    EXPECT_EQ(view.lineCount, 0);
    EXPECT_EQ(view.firstShown, -1);
    EXPECT_FALSE(view.scrollBar);
}

TEST(ListBoxView, FollowsTheLinesAndScrollsToTheSelectedOne)
{
    OwnedListBox list(kVisible, 0, 0, 300, 200);
    // 200 rows of pixels hold 12 lines of 16 and a half line more.
    const struct
    {
        const char* what;
        int add, select;
        int lineCount, firstShown, lastShown;
        bool scrollBar;
    } cases[] = {
        {"three lines fit", 3, 2, 3, 0, 2, false},
        {"the list outgrows the window: the view goes down to the last line", 37, 39, 40, 28, 39, true},
        {"an earlier line is selected: the view goes up to it", 0, 5, 40, 5, 16, true},
        {"a selection already in view moves nothing", 0, 10, 40, 5, 16, true},
        {"lines added without a selection move nothing", 10, -2, 50, 5, 16, true},
        {"the last line again, at the bottom", 0, 49, 50, 38, 49, true},
    };
    for (const auto& c : cases) {
        list.Add(c.add);
        if (c.select != -2) list.Select(c.select);
        Pump();
        const auto view = ViewOf(list.m_hWnd);
        EXPECT_EQ(view.lineCount, c.lineCount) << c.what;
        EXPECT_EQ(view.selection, c.select == -2 ? 10 : c.select) << c.what;
        EXPECT_EQ(view.firstShown, c.firstShown) << c.what;
        EXPECT_EQ(view.lastShown, c.lastShown) << c.what;
        EXPECT_EQ(view.scrollBar, c.scrollBar) << c.what;
    }
}

TEST(ListBoxView, TheWheelAndTheScrollBarMoveTheLines)
{
    OwnedListBox list(kVisible, 0, 0, 300, 200);
    list.Add(60);
    list.Select(59);
    Pump();
    ASSERT_EQ(ViewOf(list.m_hWnd).lastShown, 59);

    // One notch of the wheel towards the person over the lines.
    Input(list.m_hWnd, Kind::Wheel, 100, 100, 1.0f);
    Pump();
    const auto wheeled = ViewOf(list.m_hWnd);
    EXPECT_LT(wheeled.lastShown, 59);
    EXPECT_GT(wheeled.firstShown, 0);

    // The last line selected again is brought into view again; then the
    // scroll bar's thumb (at the right edge, at the bottom while the last
    // lines show) dragged to the top shows the first line.
    list.Select(59);
    Pump();
    ASSERT_EQ(ViewOf(list.m_hWnd).lastShown, 59);
    Input(list.m_hWnd, Kind::Move, 291, 190);
    Input(list.m_hWnd, Kind::Press, 291, 190);
    for (int y = 150; y >= -50; y -= 50)
        Input(list.m_hWnd, Kind::Move, 291, y);
    Input(list.m_hWnd, Kind::Release, 291, -50);
    Pump();
    const auto dragged = ViewOf(list.m_hWnd);
    EXPECT_EQ(dragged.firstShown, 0);
    EXPECT_EQ(dragged.selection, 59); // the view moved, not the selection
}

TEST(ListBoxView, TheCloseBoxReachesTheOwnerThreadAndTheViewFollowsTheListBox)
{
    OwnedListBox list(kVisible, 0, 0, 300, 200);
    list.Add(2);
    Pump();
    ASSERT_TRUE(ViewOf(list.m_hWnd).onScreen);
    Input(list.m_hWnd, Kind::Close);
    // The owner sees WM_CLOSE, hides its list box and ends (five seconds at most).
    for (int i = 0; i < 1000 && !list.m_bClosed; ++i)
        platform::SleepMs(5);
    ASSERT_TRUE(list.m_bClosed);
    EXPECT_TRUE(platform::IsWindow(list.m_hWnd)); // closing is the owner's business
    Pump();
    EXPECT_FALSE(ViewOf(list.m_hWnd).onScreen);
    EXPECT_FALSE(platform::ListBoxViewTakeInput(list.m_hWnd, platform::ListBoxViewInput{}));

    platform::DestroyWindow(list.m_hWnd);
    platform::ListBoxViewState state;
    EXPECT_FALSE(platform::GetListBoxViewState(list.m_hWnd, &state));
}

TEST(ListBoxView, AHiddenListBoxIsNotOnScreenAndOneOfTheMainThreadHasNoView)
{
    OwnedListBox hidden(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
    Pump();
    EXPECT_FALSE(ViewOf(hidden.m_hWnd).onScreen);

    HWND own = platform::CreateWindow("LISTBOX", kCaption, kVisible, 0, 0, 300, 200, nullptr);
    ASSERT_NE(own, nullptr);
    platform::ListBoxViewState state;
    EXPECT_FALSE(platform::GetListBoxViewState(own, &state));
    platform::DestroyWindow(own);
}
