/*
 * Checks the per-window message queues: posted messages come in order with WM_QUIT held until
 * after them, another thread can wake a waiting GetMessage, a window whose thread has ended takes
 * no posts and answers sends with 0, a LISTBOX window keeps its lines and bounds its selection,
 * and another thread's window without an SDL window cannot take the main thread's focus.
 */
#include "platform/Thread.h"
#include "platform/window/ListBox.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<UINT> g_seen;

// Answers WM_USER with wParam + 1, so sending 4 returns 5; every other message, WM_CLOSE included,
// goes to DefWindowProc.
LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    g_seen.push_back(message);
    return message == WM_USER ? static_cast<LRESULT>(wParam + 1)
                              : platform::DefWindowProc(hwnd, message, wParam, lParam);
}

// Removes messages until PeekMessage finds none, so an earlier test leaves nothing queued for this
// one.
void Drain()
{
    MSG msg;
    while (platform::PeekMessage(&msg, true)) {
    }
}

} // namespace

TEST(WindowQueue, PostedMessagesComeInOrderAndTheQuitMessageLast)
{
    Drain();
    HWND hwnd = nullptr;
    std::thread worker([&] {
        // A window of a thread that is not the main one: no SDL window, same messages.
        static const bool registered = platform::RegisterWindowClass("QUEUETEST", &RecordingProc);
        (void)registered;
        // The window belongs to the worker, so its messages are fetched by the worker's own
        // GetMessage loop.
        hwnd = platform::CreateWindow("QUEUETEST", "t", 0, 0, 0, 10, 10, nullptr);
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(platform::GetSdlWindow(hwnd), nullptr);
        platform::PostMessage(hwnd, WM_USER + 1, 0, 0);
        // The quit is posted between the two user messages, yet both arrive before it: GetMessage
        // returns 0 for WM_QUIT only after the posted messages.
        platform::PostQuitMessage(3);
        platform::PostMessage(hwnd, WM_USER + 2, 0, 0);
        MSG msg;
        std::vector<UINT> got;
        while (platform::GetMessage(&msg) != 0) {
            got.push_back(msg.message);
            platform::DispatchMessage(&msg);
        }
        EXPECT_EQ(msg.message, WM_QUIT);
        EXPECT_EQ(msg.wParam, 3u);
        EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
        // Another thread's message wakes a waiting GetMessage.
        std::thread poster([hwnd] { platform::PostMessage(hwnd, WM_USER + 3, 0, 0); });
        // Waits until the poster thread's message arrives, then returns 1.
        EXPECT_EQ(platform::GetMessage(&msg), 1);
        EXPECT_EQ(msg.message, WM_USER + 3);
        poster.join();
        // A close that no procedure answers destroys the window.
        EXPECT_EQ(platform::SendMessage(hwnd, WM_USER, 4, 0), 5);
        platform::SendMessage(hwnd, WM_CLOSE, 0, 0);
        EXPECT_FALSE(platform::IsWindow(hwnd));
    });
    worker.join();
    // With the worker ended and its window destroyed, posting fails and sending returns 0.
    EXPECT_FALSE(platform::PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(platform::SendMessage(hwnd, WM_USER, 0, 0), 0);
}

TEST(WindowQueue, PostingToTheWindowOfAnEndedThreadFails)
{
    HWND hwnd = nullptr;
    std::thread([&] { hwnd = platform::CreateWindow("LISTBOX", "", 0, 0, 0, 10, 10, nullptr); }).join();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_FALSE(platform::PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(platform::SendMessage(hwnd, LB_GETCOUNT, 0, 0), 0); // nobody answers: not waited for
    // The window can still be destroyed from another thread after its own has ended.
    EXPECT_TRUE(platform::DestroyWindow(hwnd));
}

TEST(WindowQueue, ListBoxKeepsLinesAndRefusesASelectionOutsideThem)
{
    HWND hwnd = platform::CreateWindow("LISTBOX", "", 0, 0, 0, 10, 10, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // LB_ADDSTRING returns the new line's index; LB_SETCURSEL returns the chosen index, or LB_ERR
    // for 2 (past the end) and -1.
    EXPECT_EQ(platform::SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one")), 0);
    EXPECT_EQ(platform::SendMessage(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two")), 1);
    EXPECT_EQ(platform::SendMessage(hwnd, LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(platform::SendMessage(hwnd, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(platform::SendMessage(hwnd, LB_SETCURSEL, 2, 0), LB_ERR);
    EXPECT_EQ(platform::SendMessage(hwnd, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(platform::GetListBoxLines(hwnd), (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(platform::DestroyWindow(hwnd));
    // A second destroy of the same handle fails.
    EXPECT_FALSE(platform::DestroyWindow(hwnd));
}

TEST(WindowQueue, AWindowOfAnotherThreadWithoutASystemWindowDoesNotTakeTheKeyboardFocus)
{
    HWND game = platform::CreateWindow("LISTBOX", "game", 0, 0, 0, 10, 10, nullptr);
    HWND other = platform::CreateWindow("LISTBOX", "other", 0, 0, 0, 10, 10, nullptr);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(other, nullptr);
    platform::SetFocus(game);
    ASSERT_EQ(platform::GetFocus(), game);

    // The debug window's case: made and focused by a thread of its own.
    HWND list = nullptr;
    std::thread([&] {
        list = platform::CreateWindow("LISTBOX", "debug", 0, 0, 0, 10, 10, nullptr);
        // Asked by a thread whose window has no SDL window, this leaves the main thread's focus on
        // game.
        platform::SetFocus(list);
    }).join();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(platform::GetFocus(), game);

    // Within the thread the focus moves as asked.
    platform::SetFocus(other);
    EXPECT_EQ(platform::GetFocus(), other);
    EXPECT_TRUE(platform::DestroyWindow(list));
    EXPECT_TRUE(platform::DestroyWindow(other));
    EXPECT_TRUE(platform::DestroyWindow(game));
}
