// Joysticks on the system's backend, with SDL's virtual joysticks standing
// in for hardware.
#include "input/CJoyStick.h"

#include "input/InputTestSupport.h"

#include "platform/input/VirtualJoystick.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lists the indices 0 to 39 that read down after the last GetKeyState. The cases show 0 up, 1
// down, 2 left and 3 right, with button n at n + 4.
std::vector<int> DownKeys(CJoyStick& joy)
{
    std::vector<int> down;
    for (int k = 0; k < 40; ++k)
        if (joy.IsKeyDown(k)) down.push_back(k);
    return down;
}

} // namespace

TEST(SystemJoyStick, ANumberedJoystickReadsItsAxesAndButtons)
{
    platform::VirtualJoystick stick(2, 8);
    ASSERT_TRUE(stick.IsValid());
    stick.SetAxis(0, -32768); // left
    stick.SetAxis(1, 32767);  // down
    stick.SetButton(1, true);
    CJoyStick joy;
    // Index 0 picks the first attached stick directly, without RunInApp.
    joy.SelectJoyStick(0);
    ASSERT_EQ(joy.GetKeyState(), 0);
    // Axis 1 at 32767 gives 1, axis 0 at -32768 gives 2, and button 1 gives 5.
    EXPECT_EQ(DownKeys(joy), (std::vector<int>{1, 2, 5}));

    // After this call button 7 is read and appears as key 11.
    joy.SetButtonMax(8); // more than four: the extended read
    stick.SetAxis(0, 0);
    stick.SetAxis(1, 0);
    stick.SetButton(1, false);
    stick.SetButton(7, true);
    ASSERT_EQ(joy.GetKeyState(), 0);
    EXPECT_EQ(DownKeys(joy), std::vector<int>{11});

    // A detached numbered stick makes the poll return 2.
    stick.Detach();
    EXPECT_EQ(joy.GetKeyState(), 2);
}

// SDL's axis value v is the position v + 32768 of the range 0 ... 65535,
// whose outer thirds end at 21845 and 43690.
TEST(SystemJoyStick, AxisValuesMeetTheThresholdsOfTheRange)
{
    struct Case
    {
        int value;
        std::vector<int> down;
    };
    // Left needs a position below 21845: -10924 gives 21844 and reads left, while -10923 gives
    // 21845 and does not. Right needs a position above 43690: 10923 gives 43691 and reads right,
    // while 10922 gives exactly 43690 and does not.
    const Case cases[] = {{-10924, {2}}, {-10923, {}}, {0, {}}, {10922, {}}, {10923, {3}}};
    platform::VirtualJoystick stick(2, 2);
    ASSERT_TRUE(stick.IsValid());
    CJoyStick joy;
    joy.SelectJoyStick(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        stick.SetAxis(0, c.value);
        ASSERT_EQ(joy.GetKeyState(), 0);
        EXPECT_EQ(DownKeys(joy), c.down);
    }
}

TEST(SystemJoyStick, ServiceJoysticksAreFoundInAttachOrderAndGoAwayWithTheirDevice)
{
    platform::VirtualJoystick first(2, 4);
    platform::VirtualJoystick second(2, 4);
    ASSERT_TRUE(first.IsValid() && second.IsValid());
    first.SetButton(0, true);
    second.SetButton(1, true);
    second.SetAxis(1, -32768); // up
    RunInApp([&] {
        CJoyStick one, two;
        // Selections 3 and 4 pick the first and second attached sticks, in attach order.
        one.SelectJoyStick(3);
        two.SelectJoyStick(4);
        ASSERT_EQ(one.GetKeyState(), 0);
        ASSERT_EQ(two.GetKeyState(), 0);
        EXPECT_EQ(DownKeys(one), std::vector<int>{4});
        EXPECT_EQ(DownKeys(two), (std::vector<int>{0, 5}));
        // The first poll of a held input reports it as pushed.
        EXPECT_TRUE(two.IsKeyPushed(5));

        second.Detach();
        // A stick selected this way returns 1 after its device goes away, not 2 as a numbered one
        // does, and all its keys read up.
        EXPECT_EQ(two.GetKeyState(), 1);
        EXPECT_TRUE(DownKeys(two).empty());
        EXPECT_EQ(one.GetKeyState(), 0);
        EXPECT_TRUE(one.IsKeyDown(4));
        // The other stick is unaffected; its button stays down but is no longer an edge on this
        // second poll.
        EXPECT_FALSE(one.IsKeyPushed(4));
    });
}
