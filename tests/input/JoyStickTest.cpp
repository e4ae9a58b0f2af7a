/*
 * Tests CJoyStick and the classes behind it, all running against FakeInputBackend. The tests show
 * how a poll becomes keys: 0 and 1 are up and down, 2 and 3 are left and right, and button n is
 * key 4 + n. GetKeyState returns 0 after a good read, -1 on the first failure after a change, 1 on
 * later failed polls, and 2 when a numbered read fails. The type picks the device. Types 0 to 2
 * are the numbered joysticks. Each type t from 3 up is enumerated service joystick t - 2, and
 * these are made lazily on a poll. Failures are logged once until the type or the button count
 * changes.
 */
#include "input/CDIJoyStick.h"
#include "input/CDirectInputHolder.h"
#include "input/CDirectInputJoyStick.h"
#include "input/CJoyStick.h"
#include "input/CWIN32JoyStick.h"

#include "app/AppWindow.h"
#include "app/CWinHook.h"
#include "input/InputMessages.h"
#include "input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The keys 0 ... 39 that read down.
std::vector<int> DownKeys(CJoyStick& joy)
{
    // Only keys below 40 are checked, which covers the four directions plus buttons up to 35.
    std::vector<int> down;
    for (int k = 0; k < 40; ++k)
        if (joy.IsKeyDown(k)) down.push_back(k);
    return down;
}

// Numbered joystick 0 holds button 0 down, numbered 1 button 1, and service
// joystick n (1 ... 16) button n + 1.
void TwoNumberedAndSixteenServiceJoysticks(FakeInputBackend& b)
{
    // Each numbered joystick gets only its own button bit, so the key that is down shows which
    // device was read: key 4 for number 0 and key 5 for number 1.
    for (int id = 0; id < 2; ++id) {
        b.numbered[id].answers = true;
        b.numbered[id].buttons = 1u << id;
    }
    // Ids start at 101, so the type test shows that service joysticks are chosen by their place in
    // the enumeration, not by id.
    for (int n = 1; n <= 16; ++n)
        b.AddJoystick(100 + n).buttons[n + 1] = 0x80;
}

} // namespace

TEST(JoyStick, TheDefaultIsNumberedJoystickOneWithTwoButtons)
{
    FakeInputBackend backend;
    backend.numbered[0].answers = true;
    // With the default caps of 0 to 65535, x = 0 lies below the left threshold 21845 (key 2), and
    // y = 65535 lies above the lower threshold 43690 (key 1).
    backend.numbered[0].x = 0;       // left
    backend.numbered[0].y = 65535;   // down
    backend.numbered[0].buttons = 7; // buttons 1, 2 and 3
    CJoyStick joy;
    // The default button count of 2 keeps only buttons 0 and 1 of the mask 7, so they become keys
    // 4 and 5.
    EXPECT_EQ(joy.GetButtonMax(), 2);
    EXPECT_EQ(joy.GetKeyState(), 0);
    EXPECT_EQ(DownKeys(joy), (std::vector<int>{1, 2, 4, 5}));
    // A key is pushed only on the poll where it goes down; the second poll below still reads it
    // down but no longer pushed.
    EXPECT_TRUE(joy.IsKeyPushed(4));
    EXPECT_EQ(joy.GetKeyState(), 0);
    EXPECT_FALSE(joy.IsKeyPushed(4));
    EXPECT_TRUE(joy.IsKeyDown(4));
}

TEST(JoyStick, TheTypeChoosesTheJoystick)
{
    struct Case
    {
        int type;
        int result;            // of the first poll
        std::vector<int> down; // keys down after it
        bool logged;
    };
    // Type 10 is service joystick 8, which holds button 9, so key 13 is down. Type 19 would be
    // joystick 17 of the sixteen kept, and it fails without a log entry. Types 20, -1 and 1000 are
    // logged as failed creations.
    const Case cases[] = {
        {0, 0, {4}, false},   {1, 0, {5}, false},   {2, 0, {4}, false},  {3, 0, {6}, false},
        {10, 0, {13}, false}, {18, 0, {21}, false}, {19, -1, {}, false}, {20, -1, {}, true},
        {-1, -1, {}, true},   {1000, -1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        FakeInputBackend backend;
        TwoNumberedAndSixteenServiceJoysticks(backend);
        LogCapture log;
        CJoyStick joy;
        EXPECT_EQ(joy.SetButtonMax(32), 0);
        EXPECT_EQ(joy.SelectJoyStick(c.type), 0);
        EXPECT_EQ(joy.GetKeyState(), c.result);
        EXPECT_EQ(DownKeys(joy), c.down);
        EXPECT_EQ(log.Lines(), c.logged ? std::vector<std::string>{msg::kJoyStickCreateFailed}
                                        : std::vector<std::string>{});
        // A key buffer exists exactly when the poll succeeded.
        EXPECT_EQ(joy.GetKeyBuffer() != nullptr, c.result == 0);
    }
}

TEST(JoyStick, TypeTwoTakesNumberedJoystickTwoWhenTheFirstDoesNotAnswer)
{
    FakeInputBackend backend;
    backend.numbered[1].answers = true;
    // Button 1 alone, so key 5 shows that number 1 was read.
    backend.numbered[1].buttons = 2;
    CJoyStick joy;
    EXPECT_EQ(joy.GetKeyState(), 0);
    EXPECT_EQ(DownKeys(joy), std::vector<int>{5});
}

TEST(JoyStick, WithoutAJoystickEveryPollReadsNothingAndNothingIsLogged)
{
    // The result is the same whether the driver reports sixteen numbers or none.
    for (const UINT driverNumbers : {16u, 0u}) {
        SCOPED_TRACE(driverNumbers);
        FakeInputBackend backend; // no numbered joystick answers
        backend.numberedCount = driverNumbers;
        LogCapture log;
        CJoyStick joy;
        // Only the first failure returns -1; the polls after it return 1 and log nothing.
        EXPECT_EQ(joy.GetKeyState(), -1);
        for (int poll = 0; poll < 3; ++poll)
            EXPECT_EQ(joy.GetKeyState(), 1);
        EXPECT_TRUE(DownKeys(joy).empty());
        EXPECT_TRUE(log.Lines().empty());
    }
}

// left = (max + 2 min) / 3, right = (min + 2 max) / 3, and the same for up
// and down; a direction is down strictly beyond its threshold.
struct ThresholdCase
{
    LONG minimum, maximum;
    LONG position;
    bool low, high; // left/up, right/down
};

// Range 0..65535 gives left = 65535 / 3 = 21845 and right = 131070 / 3 = 43690, so 21844 and 43691
// are the first positions held down. Range 100..400 gives 600 / 3 = 200 and 900 / 3 = 300, hence
// 199 and 301.
const ThresholdCase kThresholds[] = {
    {0, 65535, 0, true, false},      {0, 65535, 21844, true, false},  {0, 65535, 21845, false, false},
    {0, 65535, 32768, false, false}, {0, 65535, 43690, false, false}, {0, 65535, 43691, false, true},
    {0, 65535, 65535, false, true},  {100, 400, 199, true, false},    {100, 400, 200, false, false},
    {100, 400, 300, false, false},   {100, 400, 301, false, true},
};

TEST(JoyStick, NumberedJoysticksUseTheOuterThirdsOfTheirRange)
{
    for (const ThresholdCase& c : kThresholds) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " at " << c.position);
        FakeInputBackend backend;
        FakeNumbered& n = backend.numbered[0];
        n.answers = true;
        n.caps = platform::NumberedJoystickCaps{UINT(c.minimum), UINT(c.maximum), UINT(c.minimum),
                                                UINT(c.maximum), 4};
        CJoyStick joy;
        n.x = UINT(c.position);
        // The other axis sits at the middle of the range, so only the axis under test can press a
        // direction.
        n.y = (UINT(c.minimum) + UINT(c.maximum)) / 2;
        ASSERT_EQ(joy.GetKeyState(), 0);
        EXPECT_EQ(joy.IsKeyDown(2), c.low);
        EXPECT_EQ(joy.IsKeyDown(3), c.high);
        EXPECT_FALSE(joy.IsKeyDown(0) || joy.IsKeyDown(1));
        n.y = UINT(c.position);
        n.x = (UINT(c.minimum) + UINT(c.maximum)) / 2;
        ASSERT_EQ(joy.GetKeyState(), 0);
        EXPECT_EQ(joy.IsKeyDown(0), c.low);
        EXPECT_EQ(joy.IsKeyDown(1), c.high);
        EXPECT_FALSE(joy.IsKeyDown(2) || joy.IsKeyDown(3));
    }
}

TEST(JoyStick, NumberedPositionsAreSixteenBitValues)
{
    FakeInputBackend backend;
    backend.numbered[0].answers = true;
    // Only the low 16 bits of a numbered position are used: 0x1000A reads as 10, which is below
    // 21845, so only left (key 2) is down.
    backend.numbered[0].x = 0x10000 + 10; // reads as 10: left
    CJoyStick joy;
    ASSERT_EQ(joy.GetKeyState(), 0);
    EXPECT_EQ(DownKeys(joy), std::vector<int>{2});
}

TEST(JoyStick, ServiceJoysticksUseTheOuterThirdsOfTheirSignedRange)
{
    std::vector<ThresholdCase> cases(std::begin(kThresholds), std::end(kThresholds));
    // (1000 - 2000) / 3 = -333 and (-1000 + 2000) / 3 = 333, truncated toward zero
    cases.push_back({-1000, 1000, -334, true, false});
    cases.push_back({-1000, 1000, -333, false, false});
    cases.push_back({-1000, 1000, 333, false, false});
    cases.push_back({-1000, 1000, 334, false, true});
    for (const ThresholdCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " at " << c.position);
        FakeInputBackend backend;
        FakeJoystick& j = backend.AddJoystick(7);
        j.minimum = c.minimum;
        j.maximum = c.maximum;
        j.x = c.position;
        j.y = (c.minimum + c.maximum) / 2;
        CJoyStick joy;
        // Type 3 is the first service joystick, the only one added here.
        joy.SelectJoyStick(3);
        ASSERT_EQ(joy.GetKeyState(), 0);
        EXPECT_EQ(joy.IsKeyDown(2), c.low);
        EXPECT_EQ(joy.IsKeyDown(3), c.high);
        EXPECT_FALSE(joy.IsKeyDown(0) || joy.IsKeyDown(1));
        backend.joysticks[0].y = c.position;
        backend.joysticks[0].x = (c.minimum + c.maximum) / 2;
        ASSERT_EQ(joy.GetKeyState(), 0);
        EXPECT_EQ(joy.IsKeyDown(0), c.low);
        EXPECT_EQ(joy.IsKeyDown(1), c.high);
        EXPECT_FALSE(joy.IsKeyDown(2) || joy.IsKeyDown(3));
    }
}

TEST(JoyStick, ButtonsAreKeysFourOnAndMoreThanFourTakeTheExtendedRead)
{
    struct Case
    {
        int buttonMax;
        bool extended;
    };
    // Counts 0 to 4 fit the basic read's 16 button bits; from 5 on, the extended read is used.
    // Every count reads exactly buttons 0 to count - 1 as keys 4 and up.
    for (const Case c : {Case{0, false}, Case{4, false}, Case{5, true}, Case{16, true}, Case{32, true}}) {
        SCOPED_TRACE(c.buttonMax);
        FakeInputBackend backend;
        backend.numbered[0].answers = true;
        backend.numbered[0].buttons = 0xFFFFFFFFu;
        CJoyStick joy;
        ASSERT_EQ(joy.SetButtonMax(c.buttonMax), 0);
        ASSERT_EQ(joy.GetKeyState(), 0);
        std::vector<int> expected;
        for (int i = 0; i < c.buttonMax; ++i)
            expected.push_back(4 + i);
        EXPECT_EQ(DownKeys(joy), expected);
        EXPECT_EQ(backend.extendedReads > 0, c.extended);
    }
}

TEST(JoyStick, ServiceJoysticksReadUpToThirtyTwoButtonBytes)
{
    FakeInputBackend backend;
    FakeJoystick& j = backend.AddJoystick(1);
    for (BYTE& b : j.buttons)
        b = 0x80;
    // Every byte except this one has bit 7 set; 0x7F sets all the other bits but still reads as
    // up.
    j.buttons[3] = 0x7F; // only bit 7 counts
    CJoyStick joy;
    joy.SelectJoyStick(3);
    ASSERT_EQ(joy.SetButtonMax(32), 0);
    ASSERT_EQ(joy.GetKeyState(), 0);
    std::vector<int> expected;
    for (int i = 0; i < 32; ++i)
        if (i != 3) expected.push_back(4 + i);
    EXPECT_EQ(DownKeys(joy), expected);
}

TEST(JoyStick, ButtonCountsBeyondTheDevicesThirtyTwoAreRefused)
{
    // Type 0 reads the numbered joystick and type 3 reads the service joystick, so both refuse
    // counts in the same way.
    for (const int type : {0, 3}) {
        SCOPED_TRACE(type);
        FakeInputBackend backend;
        backend.numbered[0].answers = true;
        backend.numbered[0].buttons = 0xFFFFFFFFu;
        FakeJoystick& j = backend.AddJoystick(1);
        for (BYTE& b : j.buttons)
            b = 0x80;
        CJoyStick joy;
        joy.SelectJoyStick(type);
        ASSERT_EQ(joy.SetButtonMax(3), 0);
        ASSERT_EQ(joy.GetKeyState(), 0);
        for (const int count : {33, 252, 1000, -1}) {
            // A refused count returns 1 and keeps the count that was set before, 3, so the next
            // poll still reads buttons 0 to 2.
            EXPECT_EQ(joy.SetButtonMax(count), 1) << count;
            EXPECT_EQ(joy.GetButtonMax(), 3);
        }
        joy.GetKeyState();
        EXPECT_EQ(DownKeys(joy), (std::vector<int>{4, 5, 6}));
        // the implementations refuse them too
        CWIN32JoyStick numbered(0, 2);
        EXPECT_EQ(numbered.SetButtonMax(33), 1);
        EXPECT_EQ(numbered.GetButtonMax(), 2);
    }
}

TEST(JoyStick, ServiceJoysticksAreMadeAgainAfterTheButtonCountOrTheTypeChanges)
{
    FakeInputBackend backend;
    backend.AddJoystick(1).buttons[0] = 0x80;
    backend.AddJoystick(2).buttons[1] = 0x80;
    CJoyStick joy;
    joy.SelectJoyStick(3);
    // Selecting a service type makes nothing; the device is made on the first poll and is reused
    // after that.
    EXPECT_EQ(backend.joysticksMade, 0); // made on the first poll
    ASSERT_EQ(joy.GetKeyState(), 0);
    EXPECT_EQ(backend.joysticksMade, 1);
    EXPECT_EQ(DownKeys(joy), std::vector<int>{4});
    joy.GetKeyState();
    EXPECT_EQ(backend.joysticksMade, 1);

    // A new button count does not make the device at once; the next poll makes it again.
    EXPECT_EQ(joy.SetButtonMax(1), 0);
    EXPECT_EQ(backend.joysticksMade, 1);
    ASSERT_EQ(joy.GetKeyState(), 0);
    EXPECT_EQ(backend.joysticksMade, 2);
    EXPECT_EQ(DownKeys(joy), std::vector<int>{4});

    // Type 4 is the second service joystick. Its button 1 stays up while the count is 1 and shows
    // as key 5 once the count is 2.
    joy.SelectJoyStick(4);
    ASSERT_EQ(joy.GetKeyState(), 0);
    EXPECT_EQ(backend.joysticksMade, 3);
    EXPECT_EQ(DownKeys(joy), std::vector<int>{}); // button 1 is beyond one button
    joy.SetButtonMax(2);
    joy.GetKeyState();
    EXPECT_EQ(DownKeys(joy), std::vector<int>{5});
}

TEST(JoyStick, EachServiceFailureIsLoggedOnceUntilTheJoystickChanges)
{
    struct Case
    {
        const char* name;
        int type;
        void (*setUp)(FakeInputBackend&);
        std::string message;
    };
    using B = FakeInputBackend;
    // Each case breaks one step: none attached, device creation, enabling polling, the state
    // format, or tying to the window.
    const Case cases[] = {
        {"no joystick", 3, [](B&) {}, msg::kNoJoyStick},
        {"device", 3, [](B& b) { b.AddJoystick(1).canCreate = false; }, msg::kJoyCreateDeviceError},
        {"polling", 3, [](B& b) { b.AddJoystick(1).canPoll = false; }, msg::kJoyQueryFailed},
        {"format", 3, [](B& b) { b.AddJoystick(1).formatOk = false; }, msg::kJoySetDataFormatFailed},
        {"window", 3, [](B& b) { b.AddJoystick(1).windowOk = false; }, msg::kJoySetCooperativeLevelFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInputBackend backend;
        c.setUp(backend);
        LogCapture log;
        CJoyStick joy;
        joy.SelectJoyStick(c.type);
        EXPECT_EQ(joy.GetKeyState(), -1);
        for (int poll = 0; poll < 3; ++poll)
            EXPECT_EQ(joy.GetKeyState(), 1);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message});
        EXPECT_TRUE(DownKeys(joy).empty());

        // After this change the first failing poll returns 1, not -1, yet it still logs the
        // message once more.
        joy.SetButtonMax(3); // a change: the next failure is told again
        EXPECT_EQ(joy.GetKeyState(), 1);
        EXPECT_EQ(joy.GetKeyState(), 1);
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{c.message, c.message}));

        // The "no joystick" case has nothing to mend. In the other cases a good joystick with id 1
        // is made on the very next poll, and with the count now 3 its button 2 reads as key 6.
        if (!backend.joysticks.empty()) { // mended: the next poll makes it
            backend.joysticks[0] = FakeJoystick{};
            backend.joysticks[0].id = 1;
            backend.joysticks[0].buttons[2] = 0x80;
            EXPECT_EQ(joy.GetKeyState(), 0);
            EXPECT_EQ(DownKeys(joy), std::vector<int>{6});
        }
    }
}

TEST(JoyStick, AMissingJoystickNumberIsLoggedOnceAndTheTypeBecomesNone)
{
    FakeInputBackend backend;
    backend.AddJoystick(1);
    backend.AddJoystick(2);
    LogCapture log;
    CJoyStick joy;
    // Type 5 asks for service joystick 3, but only two are attached.
    joy.SelectJoyStick(5); // number 3 of two
    EXPECT_EQ(joy.GetKeyState(), -1);
    for (int poll = 0; poll < 3; ++poll)
        EXPECT_EQ(joy.GetKeyState(), 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{msg::kJoyStickNumber3Missing});

    // Attached later: not seen while the enumeration lives, even after the
    // button count changed (the type is none now anyway).
    backend.AddJoystick(3).buttons[0] = 0x80;
    joy.SetButtonMax(2);
    EXPECT_EQ(joy.GetKeyState(), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    // A new type drops the joystick and its enumeration; the new one sees it.
    joy.SelectJoyStick(5);
    EXPECT_EQ(joy.GetKeyState(), 0);
    EXPECT_EQ(DownKeys(joy), std::vector<int>{4});

    // Type 18 asks for service joystick 16, but only three are attached, so a second, different
    // message is logged.
    joy.SelectJoyStick(18); // number 16 of three
    EXPECT_EQ(joy.GetKeyState(), -1);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{msg::kJoyStickNumber3Missing, msg::kJoyStickNumber16Missing}));
}

TEST(JoyStick, ATypeThatCannotBeMadeIsLoggedOncePerChange)
{
    FakeInputBackend backend;
    LogCapture log;
    CJoyStick joy;
    joy.SelectJoyStick(99);
    // A type that cannot be made returns -1 on every poll, not only the first, and logs only once.
    for (int poll = 0; poll < 4; ++poll)
        EXPECT_EQ(joy.GetKeyState(), -1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{msg::kJoyStickCreateFailed});
    joy.SelectJoyStick(-5);
    joy.GetKeyState();
    joy.GetKeyState();
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{msg::kJoyStickCreateFailed, msg::kJoyStickCreateFailed}));
    // Type 19 also fails at every poll but adds nothing to the log.
    joy.SelectJoyStick(19);
    EXPECT_EQ(joy.GetKeyState(), -1);
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(JoyStick, TheEnumerationKeepsSixteenJoysticksAndIsSharedWhileAJoystickLives)
{
    FakeInputBackend backend;
    // Twenty joysticks are attached, but only the first sixteen are kept; record 15 is the one
    // with id 160.
    for (int id = 1; id <= 20; ++id)
        backend.AddJoystick(id * 10);
    {
        // Types 3 and 18 are service joysticks 1 and 16. Both share one enumeration, which is made
        // once.
        CDIJoyStick first(3, 2);
        CDIJoyStick last(18, 2);
        EXPECT_EQ(backend.enumerations, 1);
        EXPECT_EQ(CDirectInputJoyStick::GetCount(), 16);
        EXPECT_EQ(CDirectInputJoyStick::GetRecord(15)->id, 160);
        EXPECT_TRUE(CDirectInputJoyStick::GetRecord(15)->bValid);
        EXPECT_EQ(CDirectInputJoyStick::GetRecord(16), nullptr);
        EXPECT_TRUE(first.IsPresent());
        EXPECT_TRUE(last.IsPresent());
        EXPECT_NE(CDirectInputJoyStick::Get(), nullptr);
        // Each live joystick and the enumerator hold a user of the input service. When the last
        // user is gone, the service is destroyed, so liveServices drops back to 0.
        EXPECT_EQ(CDirectInputHolder::GetUserCount(), 3); // two joysticks and the enumerator
    }
    EXPECT_EQ(CDirectInputJoyStick::Get(), nullptr);
    EXPECT_EQ(CDirectInputHolder::GetUserCount(), 0);
    EXPECT_EQ(backend.liveServices, 0);
}

TEST(JoyStick, AJoystickThatGoesAwayReadsNothing)
{
    FakeInputBackend backend;
    backend.AddJoystick(1).buttons[0] = 0x80;
    CJoyStick joy;
    joy.SelectJoyStick(3);
    ASSERT_EQ(joy.GetKeyState(), 0);
    EXPECT_TRUE(joy.IsKeyDown(4));
    // Detaching makes the next read Lost; that poll returns 1 and clears every key.
    backend.joysticks[0].attached = false;
    EXPECT_EQ(joy.GetKeyState(), 1);
    EXPECT_FALSE(joy.IsKeyDown(4));
    EXPECT_TRUE(DownKeys(joy).empty());
}

TEST(JoyStick, NumberedReadFailuresReportTwo)
{
    FakeInputBackend backend;
    backend.numbered[0].answers = true;
    backend.numbered[0].buttons = 1;
    CJoyStick joy;
    ASSERT_EQ(joy.GetKeyState(), 0);
    backend.numbered[0].readOk = false;
    // A failed numbered read returns 2 and does not mark the joystick as gone, so the next good
    // read returns 0 again.
    EXPECT_EQ(joy.GetKeyState(), 2);
    backend.numbered[0].readOk = true;
    EXPECT_EQ(joy.GetKeyState(), 0);
    EXPECT_TRUE(joy.IsKeyDown(4));
}

TEST(JoyStick, ResetKeyClearsTheKeys)
{
    FakeInputBackend backend;
    backend.numbered[0].answers = true;
    backend.numbered[0].buttons = 1;
    CJoyStick joy;
    joy.ResetKey(); // without an implementation: nothing
    joy.GetKeyState();
    EXPECT_TRUE(joy.IsKeyDown(4));
    // ResetKey clears the key states, so on the next poll the button still held counts as newly
    // pushed.
    joy.ResetKey();
    EXPECT_FALSE(joy.IsKeyDown(4));
    joy.GetKeyState();
    EXPECT_TRUE(joy.IsKeyPushed(4));
}

namespace {
class CKeyWatcher : public CWinHook
{
  public:
    std::vector<UINT> seen;
    // Records every message and returns 0, so any message a later hook does not stop reaches here.
    LRESULT WndProc(HWND, UINT uMsg, WPARAM, LPARAM) override
    {
        seen.push_back(uMsg);
        return 0;
    }
};
} // namespace

TEST(JoyStick, AServiceJoystickKeepsKeyMessagesFromLaterHooksAndIsTakenBackByActivation)
{
    FakeInputBackend backend;
    backend.AddJoystick(1).buttons[0] = 0x80;
    RunInApp([&] {
        const HWND hWnd = GetAppHWnd();
        CKeyWatcher before;
        AddWndProcHook(&before);
        {
            // Without focus the new joystick cannot be acquired when it is made, but it still
            // counts as present.
            backend.focus = false;
            CDIJoyStick joy(3, 2);
            CKeyWatcher after;
            AddWndProcHook(&after);
            // While the joystick lives, its hook answers 1 to each key message and keeps it from
            // the hook added after it; a mouse move still passes through with 0.
            for (const UINT m : {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, UINT(0x0108)})
                EXPECT_EQ(platform::SendMessage(hWnd, m, 0, 0), 1) << m;
            EXPECT_EQ(platform::SendMessage(hWnd, WM_MOUSEMOVE, 0, 0), 0);
            EXPECT_EQ(after.seen, std::vector<UINT>{WM_MOUSEMOVE});
            // The hook added before the joystick sees all six key messages and the mouse move.
            EXPECT_EQ(before.seen.size(), 7u);

            // not acquired: only the activation takes it back
            EXPECT_TRUE(joy.IsPresent());
            EXPECT_EQ(joy.GetKeyState(), 1);
            backend.focus = true;
            // Getting focus back alone does not reacquire the device; the poll still returns 1 and
            // no key is down.
            EXPECT_EQ(joy.GetKeyState(), 1);
            EXPECT_FALSE(joy.IsKeyDown(4));
            // The activation message makes the joystick acquire again; the next poll then reads
            // button 0, so key 4 reads as pushed.
            platform::SendMessage(hWnd, WM_ACTIVATEAPP, 1, 0);
            EXPECT_EQ(joy.GetKeyState(), 0);
            EXPECT_TRUE(joy.IsKeyPushed(4));
            RemoveWndProcHook(&after);
        }
        // Once the joystick is destroyed, key messages are no longer stopped and come back with 0.
        EXPECT_EQ(platform::SendMessage(hWnd, WM_KEYDOWN, 0, 0), 0);
        RemoveWndProcHook(&before);
    });
}
