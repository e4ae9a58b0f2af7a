/*
 * Runs the application framework end to end through CTestApp, a CAppBase subclass whose main
 * routine, option hook, start check and close answer each test sets before calling Run. Test
 * bodies run inside the application's thread as m_main and reach the window through the free
 * helpers (GetAppHWnd, AddWndProcHook, SendMessage). Values are recorded into captured locals and
 * checked after Run returns. Every AppTest drains the test thread's queue afterward, because the
 * main application leaves its quit message there. Cases that depend on process-wide state, such as
 * window class registration or starting the video driver, run as death tests in child processes.
 */
#include "app/AppWindow.h"
#include "app/CAppBase.h"
#include "app/CAppMainWindow.h"
#include "app/CAppManager.h"
#include "app/CDebugWindow.h"
#include "log/CErrorLog.h"
#include "app/CWinHook.h"

#include "platform/Clock.h"
#include "platform/Thread.h"
#include "platform/ui/ListBoxView.h"
#include "platform/window/Icon.h"
#include "platform/window/ListBox.h"
#include "platform/window/MessageBox.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Log texts as the kit writes them (Shift-JIS bytes, from iconv -t CP932).
const std::string kAddFailed =
    "CAppManager::Add\x82\xb7\x82\xe9\x82\xcc\x82\xc9\x8b\xf3\x82\xab\x82\xaa\x96\xb3\x82\xa2";
// The literal is split after the escapes because a hex escape takes every following hex digit:
// joined, the C of CreateWindow would be read into the escape.
const std::string kCreateFailed = "CWindow::Create\x82\xc5"
                                  "CreateWindow\x82\xc9\x8e\xb8\x94\x73\x81\x42";

// An application whose steps the test chooses.
class CTestApp : public CAppBase
{
  public:
    // Stops the thread while the derived part still exists, so the running MainThread never uses
    // m_main or the other fields after they are destroyed.
    ~CTestApp() override { Stop(); }
    int MainThread() override
    {
        // With no test body set, the base main routine runs instead.
        const int result = m_main ? m_main(*this) : CAppBase::MainThread();
        // Set only after the routine has returned, and atomic because another thread reads it to
        // show that stopping waited for the routine's end.
        m_bMainDone = true;
        return result;
    }
    // Base defaults come first, then the test's choices. An empty m_strClassName keeps the class
    // name the base chose.
    int OnPreCreate(SWindowOption& option) override
    {
        CAppBase::OnPreCreate(option);
        if (!m_strClassName.empty()) option.className = m_strClassName;
        m_bBlockingPump = m_bBlocking;
        m_bPauseWhenMinimised = m_bPause;
        // A nonzero result refuses the options; the tests show Run then returns 0 without a window
        // or a main routine.
        return m_nPreCreateResult;
    }
    // Nonzero ends the thread before MainThread is called, as the second-application cases check.
    int OnBeforeStart() override { return m_nBeforeStartResult; }
    // Nonzero refuses a posted WM_CLOSE, so the pump goes on; Close() still ends it.
    int OnQueryClose() override { return m_nQueryCloseResult; }

    // Each of these is set by the test before Run and read in the application's thread.
    std::function<int(CTestApp&)> m_main;
    std::string m_strClassName;
    bool m_bBlocking = false;
    bool m_bPause = false;
    int m_nPreCreateResult = 0;
    int m_nBeforeStartResult = 0;
    int m_nQueryCloseResult = 0;
    std::atomic<bool> m_bMainDone{false};
};

// A hook that records the messages it sees (from any thread) and answers one.
class CRecordingHook : public CWinHook
{
  public:
    // With the default answerTo of 0 and answer of 0, WndProc returns 0 for every message, so such
    // a hook never ends a dispatch.
    CRecordingHook(std::string name, std::vector<std::string>* log, UINT answerTo = 0, LRESULT answer = 0)
        : m_strName(std::move(name)), m_log(log), m_uAnswerTo(answerTo), m_answer(answer)
    {
    }
    // Hooks may be called in the window's own thread while the test reads from another, so
    // recording happens under m_lock. Only WM_USER and above go to the shared log, which keeps
    // system messages out of the order checks.
    LRESULT WndProc(HWND, UINT uMsg, WPARAM, LPARAM) override
    {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_messages.push_back(uMsg);
            m_threads.push_back(platform::CurrentThreadId());
            if (m_log && uMsg >= WM_USER) m_log->push_back(m_strName);
        }
        // The action runs outside the lock. An action that sends a message back to this window
        // re-enters WndProc, and holding the non-recursive mutex then would deadlock.
        if (m_action && uMsg == m_uAnswerTo) m_action();
        return uMsg == m_uAnswerTo ? m_answer : 0;
    }
    // Reads m_messages under the same lock the window's thread writes it with.
    bool Saw(UINT message)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (UINT m : m_messages)
            if (m == message) return true;
        return false;
    }
    std::string m_strName;
    std::vector<std::string>* m_log;
    UINT m_uAnswerTo;
    LRESULT m_answer;
    std::function<void()> m_action;
    std::mutex m_lock;
    std::vector<UINT> m_messages;
    std::vector<DWORD> m_threads;
};

// Drains what the main application left in this thread's queue (its quit message).
void DrainQueue()
{
    // Loops until PeekMessage finds nothing. Each call with true takes one message off the queue,
    // or the loop would never end.
    MSG msg;
    while (platform::PeekMessage(&msg, true)) {
    }
}

class AppTest : public ::testing::Test
{
  protected:
    // Leaves the queue empty so the next test's PeekMessage check sees only its own messages.
    void TearDown() override { DrainQueue(); }
};

} // namespace

TEST_F(AppTest, HooksRunInOrderAndTheFirstNonZeroAnswerEndsTheDispatch)
{
    CTestApp app;
    LRESULT answered = -1, unanswered = -1;
    std::vector<std::string> log;
    app.m_main = [&](CTestApp& self) {
        // The list runs window hook, application hook, then h1, h2, h3 in the order added; only h2
        // answers, and only to WM_USER + 1.
        CRecordingHook h1("h1", &log), h2("h2", &log, WM_USER + 1, 7), h3("h3", &log);
        AddWndProcHook(&h1);
        AddWndProcHook(&h2);
        AddWndProcHook(&h3);
        EXPECT_EQ(self.GetMyWindow()->GetHookList()->GetCount(), 5); // window, application, three
        // Trace: h1 sees the message and returns 0, h2 returns 7, and h3 is never called, so the
        // log gets h1, h2. The second send passes all three and returns 0.
        answered = platform::SendMessage(GetAppHWnd(), WM_USER + 1, 0, 0);
        unanswered = platform::SendMessage(GetAppHWnd(), WM_USER + 2, 0, 0);
        RemoveWndProcHook(&h1);
        RemoveWndProcHook(&h2);
        RemoveWndProcHook(&h3);
        return 0;
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(answered, 7);
    EXPECT_EQ(unanswered, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"h1", "h2", "h1", "h2", "h3"}));
}

TEST_F(AppTest, HooksAddedOrRemovedDuringADispatchAreHandledSafely)
{
    CTestApp app;
    std::vector<std::string> log;
    app.m_main = [&](CTestApp&) {
        // h1 and h3 choose WM_USER but keep the answer 0, so they run their action or log and the
        // dispatch goes on.
        auto h1 = std::make_unique<CRecordingHook>("h1", &log, WM_USER);
        auto h2 = std::make_unique<CRecordingHook>("h2", &log);
        auto h3 = std::make_unique<CRecordingHook>("h3", &log, WM_USER);
        auto h4 = std::make_unique<CRecordingHook>("h4", &log);
        AddWndProcHook(h1.get());
        AddWndProcHook(h2.get());
        AddWndProcHook(h3.get());
        // h1 removes and deletes h2 and itself, and adds h4; it answers 0.
        h1->m_answer = 0;
        h1->m_action = [&] {
            RemoveWndProcHook(h2.get());
            h2.reset();
            AddWndProcHook(h4.get());
            RemoveWndProcHook(h1.get());
        };
        // The dispatch must skip h2, removed and freed inside h1's action, and must not reach h4,
        // added during it; the log therefore gets h1 then h3. The next send finds h3 then h4.
        platform::SendMessage(GetAppHWnd(), WM_USER, 0, 0);
        EXPECT_EQ(log, (std::vector<std::string>{"h1", "h3"}));
        log.clear();
        h3->m_uAnswerTo = 0;
        platform::SendMessage(GetAppHWnd(), WM_USER, 0, 0);
        EXPECT_EQ(log, (std::vector<std::string>{"h3", "h4"}));
        RemoveWndProcHook(h3.get());
        RemoveWndProcHook(h4.get());
        return 0;
    };
    app.Run();
}

TEST_F(AppTest, CloseEndsThePumpUnlessRefusedAndCloseOverridesARefusal)
{
    const struct
    {
        int queryClose;
        bool pumpAfterClose;
    } cases[] = {{0, false}, {1, true}};
    for (const auto& c : cases) {
        CTestApp app;
        app.m_nQueryCloseResult = c.queryClose;
        bool afterPostedClose = false, afterCloseCall = true, windowKept = false;
        app.m_main = [&](CTestApp& self) {
            // Posted, not sent, so the close is only handled inside the PumpMessage call that
            // follows.
            platform::PostMessage(GetAppHWnd(), WM_CLOSE, 0, 0); // as the close button does
            afterPostedClose = self.PumpMessage();
            windowKept = platform::IsWindow(GetAppHWnd());
            // The window is still there after either answer; Close ends the pump even after a
            // refusal.
            self.Close();
            afterCloseCall = self.PumpMessage();
            return 0;
        };
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(afterPostedClose, c.pumpAfterClose) << "OnQueryClose " << c.queryClose;
        EXPECT_TRUE(windowKept);
        EXPECT_FALSE(afterCloseCall);
    }
}

TEST_F(AppTest, TheThreadBodyHidesTheWindowWhichGoesWithTheObject)
{
    HWND hWnd = nullptr;
    {
        CTestApp app;
        app.m_main = [&](CTestApp&) {
            hWnd = GetAppHWnd();
            EXPECT_TRUE(platform::IsWindowVisible(hWnd));
            return 0;
        };
        // After Run returns, the window still exists but is hidden, and the test thread has no
        // registered application.
        app.Run();
        EXPECT_TRUE(platform::IsWindow(hWnd));
        EXPECT_FALSE(platform::IsWindowVisible(hWnd));
        EXPECT_EQ(CAppManager::GetApp(), nullptr);
        MSG msg;
        ASSERT_TRUE(platform::PeekMessage(&msg, true));
        EXPECT_EQ(msg.message, WM_QUIT); // posted by the main application's WM_DESTROY
    }
    // Leaving the block destroyed app, and its window went with it.
    EXPECT_FALSE(platform::IsWindow(hWnd));
}

TEST_F(AppTest, TheWindowIsCentredOnTheDesktop)
{
    CTestApp app;
    RECT rc{};
    app.m_main = [&](CTestApp&) {
        platform::GetWindowPlacement(GetAppHWnd(), &rc);
        return 0;
    };
    app.Run();
    int sw = 0, sh = 0;
    GetScreenSize(sw, sh);
    // Centred by halving the free space: on a 1024 x 768 screen, (1024 - 640) >> 1 = 192 and (768
    // - 480) >> 1 = 144.
    EXPECT_EQ(rc.left, (sw - 640) >> 1);
    EXPECT_EQ(rc.top, (sh - 480) >> 1);
    EXPECT_EQ(rc.right - rc.left, 640);
    EXPECT_EQ(rc.bottom - rc.top, 480);
}

TEST_F(AppTest, ApplicationAndWindowAreFoundPerThread)
{
    CTestApp app;
    CAppBase* inMain = nullptr;
    HWND mainWnd = nullptr;
    // Both start at non-null values, so the check fails if the other thread never overwrites them.
    CAppBase* inOther = &app;
    HWND otherWnd = reinterpret_cast<HWND>(1);
    app.m_main = [&](CTestApp& self) {
        inMain = CAppManager::GetApp();
        mainWnd = GetAppHWnd();
        EXPECT_EQ(mainWnd, self.GetHWnd());
        // A thread with no application of its own gets null for both, even while the main
        // application runs.
        std::thread other([&] {
            inOther = CAppManager::GetApp();
            otherWnd = GetAppHWnd();
        });
        other.join();
        return 0;
    };
    EXPECT_EQ(CAppManager::GetApp(), nullptr);
    app.Run();
    EXPECT_EQ(inMain, &app);
    EXPECT_NE(mainWnd, nullptr);
    EXPECT_EQ(inOther, nullptr);
    EXPECT_EQ(otherWnd, nullptr);
    EXPECT_EQ(CAppManager::GetApp(), nullptr);
}

TEST_F(AppTest, AMessageSentFromAnotherThreadRunsInTheWindowsThread)
{
    CTestApp app;
    CRecordingHook hook("h", nullptr, WM_USER + 9, 42);
    std::atomic<LRESULT> result{0};
    DWORD mainThread = 0;
    app.m_main = [&](CTestApp& self) {
        mainThread = platform::CurrentThreadId();
        AddWndProcHook(&hook);
        HWND hWnd = GetAppHWnd();
        std::atomic<bool> done{false};
        std::thread sender([&] {
            result = platform::SendMessage(hWnd, WM_USER + 9, 0, 0);
            done = true;
        });
        // A message sent across threads is handled only when the window's thread looks at its
        // queue, so this thread keeps pumping until the sender's call returns.
        while (!done) {
            self.PumpMessage();
            self.WaitStop(2);
        }
        sender.join();
        RemoveWndProcHook(&hook);
        return 0;
    };
    app.Run();
    EXPECT_EQ(result, 42);
    ASSERT_FALSE(hook.m_threads.empty());
    EXPECT_EQ(hook.m_threads.back(), mainThread);
}

TEST_F(AppTest, ASecondApplicationRunsInItsOwnThreadAndIsStoppedWithTheMain)
{
    CTestApp main;
    CTestApp second;
    second.m_bBlocking = true; // sleeps in its pump until a message comes
    DWORD mainThread = 0, secondThread = 0;
    main.m_main = [&](CTestApp&) {
        mainThread = platform::CurrentThreadId();
        // Run of a second application returns 0 at once, while that application goes on in a
        // thread of its own.
        EXPECT_EQ(second.Run(), 0);
        EXPECT_TRUE(second.IsRunning());
        secondThread = platform::GetWindowThreadId(second.GetHWnd());
        EXPECT_EQ(CAppManager::GetThreadCount() >= 2, true);
        return 0;
    };
    EXPECT_EQ(main.Run(), 0);
    EXPECT_NE(secondThread, 0u);
    EXPECT_NE(secondThread, mainThread);
    // The main application's end woke the second one (a posted WM_CLOSE) and
    // waited until its main routine had returned.
    EXPECT_TRUE(second.m_bMainDone);
    // After the main application ends, a second Stop still returns 0.
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(second.Stop(), 0);
    EXPECT_FALSE(second.IsRunning());
    // Its thread is gone: a message sent to its window is not waited for.
    EXPECT_EQ(platform::SendMessage(second.GetHWnd(), WM_USER, 0, 0), 0);
}

TEST_F(AppTest, RunOfASecondApplicationReturnsWhenItsThreadEndsEarly)
{
    const struct
    {
        const char* what;
        std::function<void(CTestApp&)> setUp;
        std::string logged;
    } cases[] = {
        // The window class is registered once per process, by the first window:
        // another class name is never registered, so its window cannot be made.
        {"window creation fails", [](CTestApp& a) { a.m_strClassName = "ANOTHERCLASS"; }, kCreateFailed},
        {"options refused", [](CTestApp& a) { a.m_nPreCreateResult = 1; }, ""},
        {"refused before start", [](CTestApp& a) { a.m_nBeforeStartResult = 1; }, ""},
    };
    for (const auto& c : cases) {
        CTestApp main;
        CTestApp second;
        // Each case changes only the second application, so the main one always runs.
        c.setUp(second);
        int result = -1;
        main.m_main = [&](CTestApp&) {
            // Gives the log a known last message, so a case that logs nothing leaves "before"
            // there.
            Err.OutString("before");
            result = second.Run();
            return 0;
        };
        main.Run();
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_FALSE(second.m_bMainDone) << c.what;
        // Only the window-creation case writes to the log; the two refusals leave "before".
        EXPECT_EQ(Err.GetLastMessage(), c.logged.empty() ? "before" : c.logged) << c.what;
    }
}

TEST_F(AppTest, PauseWhenMinimisedBlocksThePumpUntilActivatedAgain)
{
    for (bool pause : {false, true}) {
        CTestApp app;
        app.m_bPause = pause;
        bool minimisedAfterPump = false;
        std::atomic<bool> activated{false};
        app.m_main = [&](CTestApp& self) {
            HWND hWnd = GetAppHWnd();
            // Minimises first, so that the pump's pause decision sees a minimised window.
            platform::ShowWindow(hWnd, SW_MINIMIZE);
            EXPECT_TRUE(self.GetMyWindow()->IsMinimised());
            std::thread activator([&] {
                platform::SleepMs(200);
                // Set before the post, so a pump that returns only after the activation always
                // reads true.
                activated = true;
                platform::PostMessage(hWnd, WM_ACTIVATEAPP, 1, 0);
            });
            // With pause, this blocks until the posted WM_ACTIVATEAPP arrives and the window is
            // restored. Without it, the pump returns at once and the window stays minimised.
            self.PumpMessage();
            minimisedAfterPump = self.GetMyWindow()->IsMinimised();
            const bool activatedBeforeReturn = activated;
            activator.join();
            EXPECT_EQ(activatedBeforeReturn, pause);
            return 0;
        };
        app.Run();
        EXPECT_EQ(minimisedAfterPump, !pause);
    }
}

TEST_F(AppTest, RegistryKeepsTheScreenOfTheThreadsApplication)
{
    CTestApp app; // not run: the test thread registers it as its own
    int screenA = 0, screenB = 0;
    // The test compares these only as two distinct addresses.
    CFastDraw* a = reinterpret_cast<CFastDraw*>(&screenA);
    CFastDraw* b = reinterpret_cast<CFastDraw*>(&screenB);
    std::thread worker([&] {
        Err.OutString("before");
        // Before Add, this thread has no record, so the call logs kAddFailed and nothing is
        // stored.
        CAppManager::SetFastDraw(a); // no application in this thread yet
        EXPECT_EQ(Err.GetLastMessage(), kAddFailed);
        EXPECT_EQ(CAppManager::GetFastDraw(), nullptr);
        EXPECT_EQ(CAppManager::GetDrawType(), 0);

        CAppManager::Add(&app);
        EXPECT_EQ(CAppManager::GetApp(), &app);
        CAppManager::SetFastDraw(a);
        EXPECT_EQ(CAppManager::GetFastDraw(), a);
        EXPECT_EQ(CAppManager::GetDrawType(), 3);
        EXPECT_EQ(CAppManager::GetDraw1(), nullptr);
        EXPECT_EQ(CAppManager::GetDraw2(), nullptr);
        // The registration is per thread: a new thread sees no screen.
        std::thread([&] { EXPECT_EQ(CAppManager::GetFastDraw(), nullptr); }).join();

        // Only the pointer that is registered is cleared by ResetFastDraw.
        CAppManager::ResetFastDraw(b); // not the registered one: kept
        EXPECT_EQ(CAppManager::GetFastDraw(), a);
        CAppManager::ResetFastDraw(a);
        EXPECT_EQ(CAppManager::GetFastDraw(), nullptr);

        Err.OutString("before");
        // A second Add from the same thread is refused with the same log line, and the existing
        // record stays until Delete.
        CAppManager::Add(&app); // its record already belongs to this thread
        EXPECT_EQ(Err.GetLastMessage(), kAddFailed);
        CAppManager::Delete(&app);
        EXPECT_EQ(CAppManager::GetApp(), nullptr);
    });
    worker.join();
}

TEST_F(AppTest, LiveApplicationsAreCounted)
{
    const int before = CAppManager::GetThreadCount();
    {
        CTestApp a, b;
        // Construction alone counts: neither object is run, and the count drops back once both are
        // destroyed.
        EXPECT_EQ(CAppManager::GetThreadCount(), before + 2);
    }
    EXPECT_EQ(CAppManager::GetThreadCount(), before);
}

TEST_F(AppTest, MessageBoxShowsTheCursorUnlessTheWindowKeepsItHidden)
{
    for (bool hiddenRequest : {false, true}) {
        CTestApp app;
        // Starts opposite to the expected value, so the check fails if the handler is never
        // called.
        bool shownDuringBox = !hiddenRequest;
        bool shownBefore = false, shownAfter = true;
        std::string text, caption;
        // The handler stands in for the box and reads the cursor state while the box would be up.
        platform::SetMessageBoxHandler([&](const std::string& t, const std::string& c) {
            text = t;
            caption = c;
            shownDuringBox = CAppManager::GetApp()->GetMyWindow()->IsCursorShown();
        });
        app.m_main = [&](CTestApp& self) {
            CWindow* window = self.GetMyWindow();
            window->ShowCursor(false);
            window->SetCursorHidden(hiddenRequest);
            shownBefore = window->IsCursorShown();
            ShowMessageBox("caption", "text");
            shownAfter = window->IsCursorShown();
            window->SetCursorHidden(false);
            window->ShowCursor(true);
            return 0;
        };
        app.Run();
        // Reset so later tests do not record into this test's locals.
        platform::SetMessageBoxHandler(nullptr);
        EXPECT_EQ(text, "text");
        EXPECT_EQ(caption, "caption");
        EXPECT_EQ(shownDuringBox, !hiddenRequest);
        EXPECT_EQ(shownAfter, shownBefore);
    }
}

TEST(AppOptions, EachApplicationAsksForItsOwnWindow)
{
    // The using-declaration brings CDebugWindow's OnPreCreate into CDebugOptions unchanged.
    struct CDebugOptions : CDebugWindow
    {
        using CDebugWindow::OnPreCreate;
    };
    CAppBase base;
    CAppMainWindow mainWindow;
    CDebugOptions debug;
    const struct
    {
        CAppBase* app;
        std::string caption, className;
        int width, height;
        DWORD style;
        bool centred;
    } cases[] = {
        {&base, "derade", "DOZEZIDUVUVOVIZ", 640, 480, 0x00CA0000u, true},
        {&mainWindow, "dorvenka", "QVX", 640, 480, 0x00CA0000u, true},
        // "でばっぐ表示～" in Shift-JIS; placed by the desktop, not over the game
        {&debug, "\x82\xc5\x82\xce\x82\xc1\x82\xae\x95\x5c\x8e\xa6\x81\x60", "LISTBOX", 300, 200, 0x10EF0100u,
         false},
    };
    for (const auto& c : cases) {
        SWindowOption option;
        // The start style differs from every expected one, so each case shows that OnPreCreate
        // sets the style.
        option.style = 0x10CA0000u;
        EXPECT_EQ(c.app->OnPreCreate(option), 0);
        EXPECT_EQ(option.caption, c.caption);
        EXPECT_EQ(option.className, c.className);
        EXPECT_EQ(option.width, c.width);
        EXPECT_EQ(option.height, c.height);
        EXPECT_EQ(option.style, c.style);
        EXPECT_EQ(option.centred, c.centred) << c.className;
    }
}

TEST_F(AppTest, DebugWindowShowsLinesFromItsOwnThread)
{
    CTestApp app;
    std::vector<std::string> lines;
    DWORD debugThread = 0;
    CRecordingHook hook("debug", nullptr);
    app.m_main = [&](CTestApp&) {
        // The first output opens the debug window, so its instance is looked up only afterward;
        // the percent sign in the argument is not formatted again.
        DebugWindowOut("%s", "100% done\n");
        CDebugWindow* window = CDebugWindow::GetInstance();
        EXPECT_NE(window, nullptr);
        if (!window) return 0;
        window->GetMyWindow()->GetHookList()->Add(&hook);
        // The hook goes on after the first line; the lines that follow pass through it in the
        // debug thread.
        DebugWindowOut("%s", "");
        DebugWindowOut("two\n\n");
        DebugWindowOut("%d%%", 5);
        // Trace of the expected lines: one trailing newline is dropped, so "two\n\n" keeps
        // "two\n"; "%d%%" with 5 gives "5%"; 600 x bytes are cut to 511.
        DebugWindowOut("%s", std::string(600, 'x').c_str());
        // 510 single bytes and a Shift-JIS character across the 511-byte cut
        DebugWindowOut("%s\x82\xa0", std::string(510, 'y').c_str());
        lines = platform::GetListBoxLines(window->GetHWnd());
        debugThread = platform::GetWindowThreadId(window->GetHWnd());
        window->GetMyWindow()->GetHookList()->Remove(&hook);
        return 0;
    };
    app.Run();
    EXPECT_EQ(CDebugWindow::GetInstance(), nullptr); // stopped and deleted with the main application
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "100% done");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], "two\n");
    EXPECT_EQ(lines[3], "5%");
    // The last line keeps its 510 y bytes and drops the two-byte character whole rather than
    // splitting it at the 511-byte cut.
    EXPECT_EQ(lines[4], std::string(511, 'x'));
    EXPECT_EQ(lines[5], std::string(510, 'y'));
    EXPECT_NE(debugThread, 0u);
    EXPECT_NE(debugThread, platform::CurrentThreadId());
    // The list box is subclassed: its messages pass the hooks first, in its thread.
    EXPECT_TRUE(hook.Saw(LB_ADDSTRING));
    ASSERT_FALSE(hook.m_threads.empty());
    EXPECT_EQ(hook.m_threads.front(), debugThread);
}

// The main thread looks at its queue, as the game does once a frame, until
// the condition holds (the debug thread answers in its own time) or five
// seconds have passed.
bool PumpUntil(CAppBase& app, const std::function<bool()>& done)
{
    // At most 1000 rounds of 5 ms sleep, about five seconds in total. The loop pumps every round,
    // so messages from the debug thread to the game window are handled.
    for (int i = 0; i < 1000; ++i) {
        app.PumpMessage();
        if (done()) return true;
        platform::SleepMs(5);
    }
    return false;
}

platform::ListBoxViewState ViewOfDebugWindow()
{
    platform::ListBoxViewState state;
    // Without a debug window, a default state is returned.
    if (CDebugWindow* window = CDebugWindow::GetInstance())
        platform::GetListBoxViewState(window->GetHWnd(), &state);
    return state;
}

TEST_F(AppTest, DebugWindowIsOnScreenAtItsLastLineAndItsCloseBoxEndsOnlyItsThread)
{
    CTestApp app;
    platform::ListBoxViewState shown, closed;
    HWND gameWindow = nullptr, focusWhileShown = nullptr;
    CDebugWindow* opened = nullptr;
    CDebugWindow* afterClose = nullptr;
    std::size_t linesAfterClose = 0;
    bool threadEnded = false;
    ::testing::internal::CaptureStderr();
    // Standard error is captured before Run, so every debug line the run writes is kept.
    app.m_main = [&](CTestApp& self) {
        gameWindow = GetAppHWnd();
        for (int i = 0; i < 30; ++i)
            DebugWindowOut("line %d\n", i);
        opened = CDebugWindow::GetInstance();
        if (!opened) return 0;
        // The last line shown, at the bottom of the window.
        PumpUntil(self, [] { return ViewOfDebugWindow().lastShown == 29; });
        // Read after the last line has been scrolled into view: 30 lines, with the selection and
        // the view both on the line numbered 29.
        shown = ViewOfDebugWindow();
        focusWhileShown = platform::GetFocus();

        // Its close box ends its thread; its window hides; the object stays.
        platform::ListBoxViewInput close;
        close.kind = platform::ListBoxViewInput::Kind::Close;
        EXPECT_TRUE(platform::ListBoxViewTakeInput(opened->GetHWnd(), close));
        // Closing ends only the debug thread. The object stays, so IsRunning can still be asked,
        // and the wait goes on until the window is also off screen.
        threadEnded = PumpUntil(self, [&] { return !opened->IsRunning() && !ViewOfDebugWindow().onScreen; });
        closed = ViewOfDebugWindow();
        DebugWindowOut("after the close");
        afterClose = CDebugWindow::GetInstance();
        // Output after the close reaches standard error only; the list keeps its 30 lines.
        linesAfterClose = platform::GetListBoxLines(opened->GetHWnd()).size();
        EXPECT_TRUE(self.PumpMessage()); // the game goes on
        return 0;
    };
    app.Run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(shown.onScreen);
    // "でばっぐ表示～" (iconv -f CP932 -t UTF-8)
    EXPECT_EQ(shown.title,
              "\xe3\x81\xa7\xe3\x81\xb0\xe3\x81\xa3\xe3\x81\x90\xe8\xa1\xa8\xe7\xa4\xba\xef\xbd\x9e");
    EXPECT_EQ(shown.width, 300);
    EXPECT_EQ(shown.height, 200);
    EXPECT_EQ(shown.lineCount, 30);
    EXPECT_EQ(shown.selection, 29);
    EXPECT_EQ(shown.lastShown, 29);
    EXPECT_TRUE(shown.scrollBar);
    EXPECT_EQ(focusWhileShown, gameWindow);

    EXPECT_TRUE(threadEnded);
    EXPECT_FALSE(closed.onScreen);
    EXPECT_EQ(afterClose, opened); // no second window
    EXPECT_EQ(linesAfterClose, 30u);
    EXPECT_EQ(CDebugWindow::GetInstance(), nullptr); // deleted with the main application
    // Every line went to standard error too, the one after the close as well.
    EXPECT_NE(err.find("line 0\nline 1\n"), std::string::npos) << err;
    EXPECT_NE(err.find("line 29\nafter the close\n"), std::string::npos) << err;
}

// The game's window is centred on the screen (1024 x 768 under the dummy
// video driver); the debug window goes where the desktop puts a new window:
// toward the top-left corner, clear of the middle half of the game's picture,
// on screen where its list box is.
TEST_F(AppTest, TheDebugWindowOpensTowardTheTopLeftClearOfTheMiddleOfTheGame)
{
    CTestApp app;
    RECT game{}, debug{}, screen{};
    platform::ListBoxViewState shown;
    app.m_main = [&](CTestApp& self) {
        platform::GetWindowPlacement(GetAppHWnd(), &game);
        platform::GetScreenSize(&screen.right, &screen.bottom);
        DebugWindowOut("line");
        CDebugWindow* window = CDebugWindow::GetInstance();
        if (!window) return 0;
        platform::GetWindowPlacement(window->GetHWnd(), &debug);
        PumpUntil(self, [] { return ViewOfDebugWindow().onScreen; });
        shown = ViewOfDebugWindow();
        return 0;
    };
    app.Run();
    ASSERT_EQ(screen.right, 1024);
    ASSERT_EQ(screen.bottom, 768);
    EXPECT_EQ(game.left, (1024 - 640) / 2);
    EXPECT_EQ(game.top, (768 - 480) / 2);
    EXPECT_EQ(debug.right - debug.left, 300);
    EXPECT_EQ(debug.bottom - debug.top, 200);
    // Toward the top-left: its middle in the screen's top-left quarter.
    EXPECT_LT((debug.left + debug.right) / 2, screen.right / 2);
    EXPECT_LT((debug.top + debug.bottom) / 2, screen.bottom / 2);
    EXPECT_GE(debug.left, 0);
    EXPECT_GE(debug.top, 0);
    // Centred, the game sits at (192,144)-(832,624), so its middle half is (352,264)-(672,504),
    // 320 x 240.
    const RECT middle{game.left + 160, game.top + 120, game.right - 160, game.bottom - 120};
    // Two rectangles with exclusive right and bottom edges overlap only if each starts before the
    // other ends, on both axes.
    const bool covers = debug.left < middle.right && middle.left < debug.right && debug.top < middle.bottom &&
                        middle.top < debug.bottom;
    EXPECT_FALSE(covers) << "debug window (" << debug.left << "," << debug.top << ")-(" << debug.right << ","
                         << debug.bottom << ")";
    EXPECT_TRUE(shown.onScreen);
    EXPECT_EQ(shown.x, debug.left);
    EXPECT_EQ(shown.y, debug.top);
}

// The main application's end is the program's. Without a display its window
// cannot be made: Run gives 1, the error log keeps its line and standard
// error names the window (its caption) and the video driver's reason (SDL
// answers a driver it cannot start with "<driver> not available"). Options it
// refuses end it without a window as well, but by its own choice: 0. Each
// case runs in a process of its own, where SDL's video has not been started.
TEST(MainAppDeathTest, WithoutItsWindowTheMainApplicationFailsAndSaysWhy)
{
    // The threadsafe style runs each death test in a freshly started copy of the program, so video
    // and class registration start from nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* what;
        bool refuse;
        int status;
        const char* said;
    } cases[] = {
        {"no display", false, 1, "derade: the window could not be opened: x11 not available"},
        {"options refused", true, 0, ""},
    };
    for (const auto& c : cases) {
        // Exit code 3 is kept apart from Run's 1 and marks a missing log line. An empty expected
        // text matches any standard error.
        EXPECT_EXIT(
            {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                setenv("SDL_VIDEODRIVER", "x11", 1);
                CTestApp app;
                app.m_nPreCreateResult = c.refuse ? 1 : 0;
                const int result = app.Run();
                if (!c.refuse && Err.GetLastMessage() != kCreateFailed) std::exit(3);
                std::exit(result);
            },
            ::testing::ExitedWithCode(c.status), c.said)
            << c.what;
    }
}

// The window class is registered once per process, by its first window: each
// case runs in a process of its own (a death test's child).
TEST(WindowClassIconDeathTest, TheClassShowsTheIconResourceMainOrNone)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A 2 x 2 picture whose four pixels are compared exactly against the window's icon.
    const platform::IconPicture picture{2, 2, {0xFF102030u, 0x80405060u, 0x00000000u, 0xFFFFFFFFu}};
    const struct
    {
        const char* what;
        const char* resource;
        bool shown;
    } cases[] = {
        {"the program has the icon resource MAIN", "MAIN", true},
        {"it has only an icon of another name", "OTHER", false},
        {"it has no icon resource", nullptr, false},
    };
    for (const auto& c : cases) {
        // Exit 1 means the expected icon was wrong or missing, and 2 means an icon appeared where
        // none should be.
        EXPECT_EXIT(
            {
                if (c.resource) platform::RegisterIconResource(c.resource, picture);
                CTestApp app;
                platform::IconPicture icon;
                app.m_main = [&](CTestApp&) {
                    icon = platform::GetWindowIcon(GetAppHWnd());
                    return 0;
                };
                app.Run();
                const bool same = icon.width == 2 && icon.height == 2 && icon.pixels == picture.pixels;
                const bool none = icon.width == 0 && icon.height == 0 && icon.pixels.empty();
                std::exit(c.shown ? (same ? 0 : 1) : (none ? 0 : 2));
            },
            ::testing::ExitedWithCode(0), "")
            << c.what;
    }
}

TEST(DebugWindow, WithoutAMainApplicationNothingOpens)
{
    // With no main application in this thread, the output goes only to standard error and no debug
    // window is made.
    DebugWindowOut("only on standard error");
    EXPECT_EQ(CDebugWindow::GetInstance(), nullptr);
}
