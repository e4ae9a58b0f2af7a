/*
 * Checks how CDirectInput turns backend key bytes into per-poll state. Every case builds a
 * FakeInputBackend first, so the keyboard constructed after it reads its keys, focus and failure
 * flags. GetKeyState is the poll: it returns 0 when the read succeeds and 1 when it fails.
 * IsKeyDown and IsKeyPushed only reflect the last poll, so each change to backend.keys is followed
 * by GetKeyState before any query. Creation failures are checked through LogCapture and InitDevice
 * codes. The shared library route is checked through CDirectInputHolder's user count, and
 * reacquiring the device through focus, lost-device and WM_ACTIVATEAPP cases.
 */
#include "input/CDirectInput.h"
#include "input/CDirectInputHolder.h"

#include "app/AppWindow.h"
#include "input/InputMessages.h"
#include "input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Scans all 256 bytes of the current key buffer, so a failed poll is shown to clear every key, not
// only the one a case set.
bool AllUp(CDirectInput& keyboard)
{
    const BYTE* buffer = keyboard.GetKeyBuffer();
    for (int k = 0; k < 256; ++k)
        if (buffer[k] != 0) return false;
    return true;
}

} // namespace

// Scan codes the game binds (Esc, Enter, keypad Enter, Space, Ctrl, arrows,
// Z X C V, the keypad arrows) and the ends of the table.
TEST(Keyboard, AKeyHeldForThreePollsIsPushedOnlyInTheFirst)
{
    // 0 and 255 are the ends of the 256-entry table; key ^ 1 below then stays inside it (0 gives
    // 1, 255 gives 254).
    for (int key : {1, 28, 156, 57, 29, 157, 200, 208, 203, 205, 44, 45, 46, 47, 72, 80, 75, 77, 0, 255}) {
        SCOPED_TRACE(key);
        FakeInputBackend backend;
        CDirectInput keyboard;
        EXPECT_EQ(keyboard.GetKeyState(), 0);
        EXPECT_FALSE(keyboard.IsKeyDown(key));
        // Only bit 7 (0x80) marks a key as down, as OnlyBitSevenMeansDown checks.
        backend.keys[key] = 0x80;
        // A key held over three polls is down in all three but is an edge only in the first, when
        // the previous poll still had it up.
        const bool pushed[3] = {true, false, false};
        for (int poll = 0; poll < 3; ++poll) {
            EXPECT_EQ(keyboard.GetKeyState(), 0);
            EXPECT_TRUE(keyboard.IsKeyDown(key)) << "poll " << poll;
            EXPECT_EQ(keyboard.IsKeyPushed(key), pushed[poll]) << "poll " << poll;
            // The neighbouring code, which differs only in bit 0, must stay up, so no read spills
            // onto an adjacent entry.
            EXPECT_FALSE(keyboard.IsKeyDown(key ^ 1));
        }
        // After the release poll the key is neither down nor pushed; a release is not reported as
        // a push.
        backend.keys[key] = 0;
        EXPECT_EQ(keyboard.GetKeyState(), 0);
        EXPECT_FALSE(keyboard.IsKeyDown(key));
        EXPECT_FALSE(keyboard.IsKeyPushed(key));
    }
}

TEST(Keyboard, OnlyBitSevenMeansDown)
{
    FakeInputBackend backend;
    CDirectInput keyboard;
    // 0x7F has every bit but bit 7 set and must still read up.
    backend.keys[30] = 0x7F;
    backend.keys[31] = 0x80;
    keyboard.GetKeyState();
    EXPECT_FALSE(keyboard.IsKeyDown(30));
    EXPECT_FALSE(keyboard.IsKeyPushed(30));
    EXPECT_TRUE(keyboard.IsKeyDown(31));
    // Indices outside 0..255 read as up instead of reading past the buffer.
    EXPECT_FALSE(keyboard.IsKeyDown(-1));
    EXPECT_FALSE(keyboard.IsKeyDown(256));
    EXPECT_FALSE(keyboard.IsKeyPushed(256));
}

// One way construction can fail: the backend change that causes it, the exact log lines in order,
// and the code InitDevice then returns.
struct CreationCase
{
    const char* name;
    // Runs on a fresh backend before the keyboard exists, so the failure happens inside the
    // constructor.
    void (*setUp)(FakeInputBackend&);
    std::vector<std::string> lines;
    int initCode; // InitDevice's code
};

TEST(Keyboard, EachCreationFailureIsLoggedAndEveryKeyReadsUp)
{
    using B = FakeInputBackend;
    // Cases 4 to 6 set Component::Fails so creation goes through the library, then break the load,
    // the entry lookup or the entry call. In cases 1, 2, 4, 5 and 6 the first message is logged
    // twice, followed by kKeyboardInitError and kCreateDeviceFailed. Case 3 skips
    // kKeyboardInitError. Device failures return 7, format failures 8 and window failures 9.
    const CreationCase cases[] = {
        {"1 components",
         [](B& b) { b.componentsReady = false; },
         {msg::kComFailed, msg::kComFailed, msg::kKeyboardInitError, msg::kCreateDeviceFailed},
         7},
        {"2 no interface",
         [](B& b) { b.component = B::Component::NoService; },
         {msg::kNoInterface, msg::kNoInterface, msg::kKeyboardInitError, msg::kCreateDeviceFailed},
         7},
        {"3 initialize",
         [](B& b) { b.initializeOk = false; },
         {msg::kInitializeFailed, msg::kInitializeFailed, msg::kCreateDeviceFailed},
         7},
        {"4 library",
         [](B& b) {
             b.component = B::Component::Fails;
             b.libraryOk = false;
         },
         {msg::kLoadLibraryFailed, msg::kLoadLibraryFailed, msg::kKeyboardInitError,
          msg::kCreateDeviceFailed},
         7},
        {"5 entry",
         [](B& b) {
             b.component = B::Component::Fails;
             b.entryOk = false;
         },
         {msg::kGetProcAddressFailed, msg::kGetProcAddressFailed, msg::kKeyboardInitError,
          msg::kCreateDeviceFailed},
         7},
        {"6 entry call",
         [](B& b) {
             b.component = B::Component::Fails;
             b.entryCreateOk = false;
         },
         {msg::kCreateFailed, msg::kCreateFailed, msg::kKeyboardInitError, msg::kCreateDeviceFailed},
         7},
        {"7 device", [](B& b) { b.keyboardCreateOk = false; }, {msg::kCreateDeviceFailed}, 7},
        {"8 format", [](B& b) { b.keyboardFormatOk = false; }, {msg::kSetDataFormatFailed}, 8},
        {"9 window", [](B& b) { b.keyboardWindowOk = false; }, {msg::kSetCooperativeLevelFailed}, 9},
    };
    for (const CreationCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInputBackend backend;
        c.setUp(backend);
        // Enter is held in the backend, so any read that got through would show it down.
        backend.keys[28] = 0x80;
        LogCapture log;
        {
            CDirectInput keyboard;
            EXPECT_EQ(log.Lines(), c.lines);
            // Two polls show that the failure persists: each returns 1 and leaves the whole buffer
            // up.
            for (int poll = 0; poll < 2; ++poll) {
                EXPECT_EQ(keyboard.GetKeyState(), 1);
                EXPECT_FALSE(keyboard.IsKeyDown(28));
                EXPECT_FALSE(keyboard.IsKeyPushed(28));
                EXPECT_TRUE(AllUp(keyboard));
            }
            // Calling InitDevice again after a failed construction gives the code of the step that
            // failed.
            EXPECT_EQ(keyboard.InitDevice(), c.initCode);
        }
        // Once the keyboard is destroyed, no service object made for it may remain.
        EXPECT_EQ(backend.liveServices, 0);
        // The library is freed exactly once when it was loaded and loading succeeded. Otherwise it
        // is never freed; in case 4 loading fails, so 0 frees are expected.
        EXPECT_EQ(backend.libraryFrees, backend.libraryLoads > 0 && backend.libraryOk ? 1 : 0);
    }
}

// Two keyboards share one library load through CDirectInputHolder. Dropping the last user sets the
// count to 0, Get to null, and frees the library once.
TEST(Keyboard, TheLibraryRouteIsLoadedOnceAndFreedWithTheLastUser)
{
    FakeInputBackend backend;
    backend.component = FakeInputBackend::Component::Fails;
    LogCapture log;
    {
        CDirectInput first;
        CDirectInput second;
        EXPECT_EQ(backend.libraryLoads, 1);
        EXPECT_EQ(backend.liveServices, 2); // one per interface version
        backend.keys[57] = 0x80;
        // Polling the second keyboard alone is enough: Space held before its first poll reads as
        // pushed.
        EXPECT_EQ(second.GetKeyState(), 0);
        EXPECT_TRUE(second.IsKeyPushed(57));
        EXPECT_EQ(CDirectInputHolder::GetUserCount(), 2);
    }
    // Falling back from the failing component to the library logs nothing.
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(CDirectInputHolder::GetUserCount(), 0);
    EXPECT_EQ(CDirectInputHolder::Get(), nullptr);
    EXPECT_EQ(backend.liveServices, 0);
    EXPECT_EQ(backend.libraryFrees, 1);
}

// With focus false the poll returns 1 and keys read up. When focus returns, the next poll takes
// the device back and a key that was held the whole time reads as a fresh push.
TEST(Keyboard, KeysReadUpWhileTheWindowIsInactiveAndArePushedAfterActivation)
{
    FakeInputBackend backend;
    backend.focus = false;
    CDirectInput keyboard;
    backend.keys[203] = 0x80; // pressed while inactive
    EXPECT_EQ(keyboard.GetKeyState(), 1);
    EXPECT_FALSE(keyboard.IsKeyDown(203));
    EXPECT_FALSE(keyboard.IsKeyPushed(203));

    backend.focus = true; // the next poll takes the device back
    EXPECT_EQ(keyboard.GetKeyState(), 0);
    EXPECT_TRUE(keyboard.IsKeyPushed(203));
    // A second successful poll with the key still held clears the push.
    EXPECT_EQ(keyboard.GetKeyState(), 0);
    EXPECT_FALSE(keyboard.IsKeyPushed(203));

    backend.focus = false; // a failed read drops the held key instead of keeping it down
    EXPECT_EQ(keyboard.GetKeyState(), 1);
    EXPECT_FALSE(keyboard.IsKeyDown(203));
    EXPECT_TRUE(AllUp(keyboard));
    // Staying inactive keeps failing, and each failed poll returns 1.
    EXPECT_EQ(keyboard.GetKeyState(), 1);

    backend.focus = true;
    // The failed poll cleared the key, so regaining focus reports the same held key as pushed
    // again.
    EXPECT_EQ(keyboard.GetKeyState(), 0);
    EXPECT_TRUE(keyboard.IsKeyPushed(203));
}

TEST(Keyboard, ALostDeviceIsTakenBackAndReadInTheSamePoll)
{
    FakeInputBackend backend;
    CDirectInput keyboard;
    backend.keys[1] = 0x80;
    // The backend reports the device lost on the first read only. The poll still returns 0 with
    // Esc pushed, so reacquire and reread happen within one GetKeyState.
    backend.lostOnce = true;
    EXPECT_EQ(keyboard.GetKeyState(), 0);
    EXPECT_TRUE(keyboard.IsKeyPushed(1));
}

TEST(Keyboard, TheApplicationsActivationTakesTheDeviceBack)
{
    FakeInputBackend backend;
    // RunInApp supplies an application window. The keyboard must hand exactly that window to the
    // backend, as the ASSERT below requires.
    RunInApp([&] {
        backend.focus = false;
        CDirectInput keyboard;
        ASSERT_EQ(backend.windows, std::vector<HWND>{GetAppHWnd()});
        // Counts acquire attempts from here, so the attempts made during construction are left
        // out.
        const int tried = backend.keyboardAcquires;
        const HWND hWnd = GetAppHWnd();
        platform::SendMessage(hWnd, WM_ACTIVATEAPP, 0, 0); // deactivation: nothing
        EXPECT_EQ(backend.keyboardAcquires, tried);
        backend.focus = true;
        // wParam 1 is activation: the message returns 0 and makes one acquire attempt.
        EXPECT_EQ(platform::SendMessage(hWnd, WM_ACTIVATEAPP, 1, 0), 0);
        EXPECT_EQ(backend.keyboardAcquires, tried + 1);
        platform::SendMessage(hWnd, WM_ACTIVATEAPP, 1, 0); // already taken
        EXPECT_EQ(backend.keyboardAcquires, tried + 1);
        backend.keys[28] = 0x80;
        EXPECT_EQ(keyboard.GetKeyState(), 0);
        // The device is already acquired, so the poll reads without another attempt.
        EXPECT_EQ(backend.keyboardAcquires, tried + 1);
        EXPECT_TRUE(keyboard.IsKeyPushed(28));
    });
}

// The system's backend: the device follows the process's focus window.
TEST(Keyboard, TheSystemKeyboardFollowsTheWindowsFocus)
{
    // Uses the system backend, not FakeInputBackend, with a real application window.
    RunInApp([] {
        LogCapture log;
        CDirectInput keyboard;
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(keyboard.GetKeyState(), 0);
        EXPECT_TRUE(AllUp(keyboard)); // the dummy video driver has no key down

        // Moving focus to another window of the process makes the poll fail with 1; focusing the
        // application window again restores 0.
        const HWND other = platform::CreateWindow("LISTBOX", "", 0, 0, 0, 10, 10, nullptr);
        ASSERT_NE(other, nullptr);
        platform::SetFocus(other);
        EXPECT_EQ(keyboard.GetKeyState(), 1);
        platform::SetFocus(GetAppHWnd());
        EXPECT_EQ(keyboard.GetKeyState(), 0);
        platform::DestroyWindow(other);
    });
}

TEST(Keyboard, TheSystemKeyboardNeedsTheApplicationWindow)
{
    LogCapture log;
    // Outside RunInApp there is no application window, so construction logs only
    // kSetCooperativeLevelFailed and every poll returns 1.
    CDirectInput keyboard; // no application in this thread
    EXPECT_EQ(log.Lines(), std::vector<std::string>{msg::kSetCooperativeLevelFailed});
    EXPECT_EQ(keyboard.GetKeyState(), 1);
}
