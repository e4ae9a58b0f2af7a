// The game's key map on the kit's scripted input backend: every binding of
// the keyboard and the joystick, the push of the first frame only, the
// joystick's eight buttons, the playback override and the key reset.
#include "game/input/CMyKey.h"

#include "input/InputTestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr int kKeyboard = 0;
constexpr int kJoyStick = 1;

struct Binding
{
    int virtualKey;
    int device;
    int code; // scan code, or joystick input (0-3 the stick, 4 + i button i + 1)
};

// The game's key map, as the game's documentation lists it.
const Binding kMap[] = {
    // the keyboard: 21 bindings
    {0, kKeyboard, 1},
    {1, kKeyboard, 72},
    {1, kKeyboard, 200},
    {2, kKeyboard, 80},
    {2, kKeyboard, 208},
    {3, kKeyboard, 75},
    {3, kKeyboard, 203},
    {4, kKeyboard, 77},
    {4, kKeyboard, 205},
    {5, kKeyboard, 28},
    {5, kKeyboard, 156},
    {5, kKeyboard, 44},
    {6, kKeyboard, 45},
    {7, kKeyboard, 46},
    {8, kKeyboard, 47},
    {8, kKeyboard, 57},
    {9, kKeyboard, 63},
    {12, kKeyboard, 33},
    {13, kKeyboard, 30},
    {14, kKeyboard, 31},
    {15, kKeyboard, 32},
    // the joystick: 11 bindings
    {1, kJoyStick, 0},
    {2, kJoyStick, 1},
    {3, kJoyStick, 2},
    {4, kJoyStick, 3},
    {5, kJoyStick, 4},
    {6, kJoyStick, 5},
    {7, kJoyStick, 6},
    {8, kJoyStick, 7},
    {9, kJoyStick, 8},
    {10, kJoyStick, 9},
    {11, kJoyStick, 10},
};

// The scripted devices: the keyboard's table and numbered joystick 0.
class Devices
{
  public:
    explicit Devices(bool joystick = true) { backend.numbered[0].answers = joystick; }

    void Hold(int device, int code, bool down)
    {
        if (device == kKeyboard) {
            backend.keys[code] = down ? 0x80 : 0;
            return;
        }
        FakeNumbered& joy = backend.numbered[0];
        switch (code) {
        case 0:
            joy.y = down ? 0 : 32768;
            break;
        case 1:
            joy.y = down ? 65535 : 32768;
            break;
        case 2:
            joy.x = down ? 0 : 32768;
            break;
        case 3:
            joy.x = down ? 65535 : 32768;
            break;
        default: {
            const DWORD bit = 1u << (code - 4);
            joy.buttons = down ? joy.buttons | bit : joy.buttons & ~bit;
        }
        }
    }

    FakeInputBackend backend;
};

std::vector<int> DownKeys(CMyKey& keys)
{
    std::vector<int> down;
    for (int n = 0; n < CVirtualKey::kVirtualKeys; ++n)
        if (keys.IsVKeyDown(n)) down.push_back(n);
    return down;
}

} // namespace

// Each binding: its virtual key is pushed in the first poll that finds it
// held and only then, stays down while held, and no other key moves.
TEST(MyKey, EveryBindingOfTheMapPushesItsVirtualKeyInTheFirstFrameOnly)
{
    for (const Binding& b : kMap) {
        SCOPED_TRACE(testing::Message()
                     << "virtual key " << b.virtualKey << (b.device ? " joystick " : " key ") << b.code);
        Devices d;
        CMyKey keys(0, 0);
        keys.Input();
        EXPECT_TRUE(DownKeys(keys).empty());
        d.Hold(b.device, b.code, true);
        for (int frame = 0; frame < 3; ++frame) {
            keys.Input();
            EXPECT_EQ(DownKeys(keys), std::vector<int>{b.virtualKey}) << "frame " << frame;
            EXPECT_EQ(keys.IsVKeyPushed(b.virtualKey), frame == 0) << "frame " << frame;
        }
        d.Hold(b.device, b.code, false);
        keys.Input();
        EXPECT_TRUE(DownKeys(keys).empty());
        EXPECT_FALSE(keys.IsVKeyPushed(b.virtualKey));
    }
}

// Enter, keypad Enter, Z and joystick button 1 one after another while the
// others are held: each new one pushes virtual key 5 again, holding does not.
TEST(MyKey, EveryDecideKeyPushesKeyFiveWhenItGoesDown)
{
    Devices d;
    CMyKey keys(0, 0);
    keys.Input();
    const Binding decide[] = {{5, kKeyboard, 28}, {5, kKeyboard, 156}, {5, kKeyboard, 44}, {5, kJoyStick, 4}};
    for (const Binding& b : decide) {
        SCOPED_TRACE(b.code);
        d.Hold(b.device, b.code, true);
        keys.Input();
        EXPECT_TRUE(keys.IsVKeyPushed(5));
        EXPECT_TRUE(keys.IsVKeyDown(5));
        keys.Input();
        EXPECT_FALSE(keys.IsVKeyPushed(5));
        EXPECT_TRUE(keys.IsVKeyDown(5));
    }
}

TEST(MyKey, TheJoystickUsesEightButtonsAndTheKeyboardIsOptional)
{
    Devices d;
    CMyKey keys(0, 0);
    ASSERT_EQ(keys.GetDeviceCount(), 2);
    auto* joy = dynamic_cast<CJoyStick*>(keys.GetDevice(1));
    ASSERT_NE(joy, nullptr);
    EXPECT_EQ(joy->GetButtonMax(), 8);
    EXPECT_NE(dynamic_cast<CDirectInput*>(keys.GetDevice(0)), nullptr);

    // Without the keyboard only the joystick is polled.
    CMyKey joystickOnly(1, 0);
    ASSERT_EQ(joystickOnly.GetDeviceCount(), 1);
    EXPECT_NE(dynamic_cast<CJoyStick*>(joystickOnly.GetDevice(0)), nullptr);
    EXPECT_FALSE(joystickOnly.IsKeyboardUsed());
    d.Hold(kKeyboard, 28, true);
    joystickOnly.Input();
    EXPECT_FALSE(joystickOnly.IsVKeyDown(5));
    d.Hold(kJoyStick, 4, true);
    joystickOnly.Input();
    EXPECT_TRUE(joystickOnly.IsVKeyPushed(5));
}

TEST(MyKey, WithoutAJoystickTheKeyboardWorksAlone)
{
    Devices d(false);
    CMyKey keys(0, 0);
    keys.Input();
    d.Hold(kKeyboard, 63, true); // F5
    keys.Input();
    EXPECT_TRUE(keys.IsVKeyPushed(9));
    EXPECT_EQ(DownKeys(keys), std::vector<int>{9});
}

// ResetKey: every key reads as up until the next poll, even one held; the
// next poll finds it down but not pushed.
TEST(MyKey, ResetKeyBlanksTheKeysUntilTheNextPoll)
{
    Devices d;
    CMyKey keys(0, 0);
    keys.Input();
    d.Hold(kKeyboard, 28, true);
    d.Hold(kJoyStick, 0, true);
    keys.Input();
    ASSERT_TRUE(keys.IsVKeyPushed(5));
    ASSERT_TRUE(keys.IsVKeyPushed(1));
    keys.ResetKey();
    EXPECT_TRUE(DownKeys(keys).empty());
    EXPECT_FALSE(keys.IsVKeyPushed(5));
    EXPECT_FALSE(keys.IsVKeyPushed(5, false));
    keys.Input();
    EXPECT_EQ(DownKeys(keys), (std::vector<int>{1, 5}));
    EXPECT_FALSE(keys.IsVKeyPushed(5));
}

// The playback override answers from its sixteen bytes instead of the
// devices; the second form of IsVKeyPushed still reads the devices;
// ResetState clears the bytes.
TEST(MyKey, TheOverrideBytesAnswerWhileTheOverrideIsOn)
{
    Devices d;
    CMyKey keys(0, 0);
    keys.Input();
    EXPECT_FALSE(keys.IsOverride());
    keys.SetOverrideKey(5, true);
    EXPECT_FALSE(keys.IsVKeyDown(5)); // off: the bytes are not read
    keys.SetOverride(true);
    d.Hold(kKeyboard, 45, true); // X: virtual key 6 on the device
    keys.Input();
    EXPECT_TRUE(keys.IsVKeyDown(5));
    EXPECT_TRUE(keys.IsVKeyPushed(5));
    EXPECT_FALSE(keys.IsVKeyDown(6));
    EXPECT_FALSE(keys.IsVKeyPushed(6));
    EXPECT_TRUE(keys.IsVKeyPushed(6, false));
    EXPECT_FALSE(keys.IsVKeyPushed(5, false));
    EXPECT_TRUE(keys.IsVKeyPushed(5, true));
    for (int n : {-1, 16, 87}) {
        keys.SetOverrideKey(n, true);
        EXPECT_FALSE(keys.IsVKeyDown(n)) << n;
    }
    keys.SetOverrideKey(15, true);
    keys.ResetState();
    for (int n = 0; n < CMyKey::kOverrideKeys; ++n)
        EXPECT_FALSE(keys.IsVKeyDown(n)) << n;
    keys.SetOverride(false);
    EXPECT_TRUE(keys.IsVKeyDown(6));
}

// BindKey: kind 0 a scan code, kind 1 a joystick input, others nothing.
TEST(MyKey, BindKeyAddsKeyboardAndJoystickBindingsOnly)
{
    Devices d;
    CMyKey keys(0, 0);
    keys.BindKey(20, CMyKey::kKeyboard, 16); // Q
    keys.BindKey(21, CMyKey::kJoyStick, 11); // button 8
    keys.BindKey(22, 2, 17);
    keys.Input();
    d.Hold(kKeyboard, 16, true);
    d.Hold(kJoyStick, 11, true);
    d.Hold(kKeyboard, 17, true);
    keys.Input();
    EXPECT_EQ(DownKeys(keys), (std::vector<int>{20, 21}));
}
