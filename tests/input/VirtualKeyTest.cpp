/*
 * Checks how CVirtualKey maps virtual keys 0 to 87 onto (device, key) bindings over at most 16
 * CKeyBase devices. Input polls each added device, and IsVKeyDown and IsVKeyPushed combine every
 * binding of a virtual key. Devices binds a keyboard and the default joystick on FakeInputBackend,
 * and Hold drives a binding's physical input there. CScriptedKeys is a device whose poll reads a
 * listed set of keys and counts how often it was polled.
 */
#include "input/CVirtualKey.h"

#include "input/CDirectInput.h"
#include "input/CJoyStick.h"
#include "input/CKeyBase.h"
#include "input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A key device whose next poll reads the keys the test lists.
class CScriptedKeys : public CKeyBase
{
  public:
    std::vector<int> down;
    int polls = 0;
    // SwitchBuffer runs before the clear, so the other buffer keeps the previous poll. A key
    // listed in two polls in a row is then pushed only in the first, as the test at 823 to 826
    // relies on. Listed keys must lie in 0..255.
    int GetKeyState() override
    {
        ++polls;
        SwitchBuffer();
        std::memset(CurrentBuffer(), 0, 256);
        for (int k : down)
            CurrentBuffer()[k] = 1;
        return 0;
    }
};

// The keyboard and the default joystick on a fake backend, bound as a game
// binds them.
struct Devices
{
    FakeInputBackend backend;
    CDirectInput keyboard;
    CJoyStick joy;
    CVirtualKey vkey;

    Devices()
    {
        // Makes numbered joystick 0 answer on the backend, so the default CJoyStick finds a
        // device.
        backend.numbered[0].answers = true;
        vkey.AddDevice(&keyboard);
        vkey.AddDevice(&joy);
        vkey.AddKey(0, &keyboard, 28);  // Enter
        vkey.AddKey(0, &keyboard, 156); // keypad Enter
        vkey.AddKey(0, &keyboard, 57);  // Space
        vkey.AddKey(0, &joy, 4);        // button 1
        vkey.AddKey(1, &keyboard, 1);   // Esc
        vkey.AddKey(1, &keyboard, 45);  // X
        vkey.AddKey(1, &joy, 5);        // button 2
        vkey.AddKey(2, &keyboard, 200); // Up
        vkey.AddKey(2, &keyboard, 72);  // keypad 8
        vkey.AddKey(2, &joy, 0);        // stick up
        vkey.AddKey(87, &keyboard, 63); // F5
    }
    // Holds (or releases) one binding's physical key.
    void Hold(int device, int key, bool down)
    {
        // Keyboard keys are set with 0x80. Joystick keys from 4 up map to button bit key - 4, so
        // key 5 is bit 1. Any lower joystick key is driven through the y axis: y = 0 is up and
        // 32768 is centred, which only matters for key 0.
        if (device == 0) {
            backend.keys[key] = down ? 0x80 : 0;
        } else if (key >= 4) {
            DWORD& buttons = backend.numbered[0].buttons;
            buttons = down ? buttons | (1u << (key - 4)) : buttons & ~(1u << (key - 4));
        } else {
            backend.numbered[0].y = down ? 0 : 32768; // key 0: up
        }
    }
};

struct Binding
{
    int virtualKey;
    int device; // 0 keyboard, 1 joystick
    int key;
};

} // namespace

TEST(VirtualKey, EachBoundKeyPushesOnTheFirstPollOnlyAndStaysDownWhileHeld)
{
    // Every binding made in the Devices constructor, tried on its own.
    const Binding bindings[] = {{0, 0, 28}, {0, 0, 156}, {0, 0, 57}, {0, 1, 4}, {1, 0, 1},  {1, 0, 45},
                                {1, 1, 5},  {2, 0, 200}, {2, 0, 72}, {2, 1, 0}, {87, 0, 63}};
    for (const Binding& b : bindings) {
        SCOPED_TRACE(testing::Message()
                     << "virtual key " << b.virtualKey << " device " << b.device << " key " << b.key);
        Devices d;
        // The first Input is made with nothing held, so the press that follows is an edge.
        d.vkey.Input();
        EXPECT_FALSE(d.vkey.IsVKeyDown(b.virtualKey));
        d.Hold(b.device, b.key, true);
        const bool pushed[3] = {true, false, false};
        for (int poll = 0; poll < 3; ++poll) {
            d.vkey.Input();
            EXPECT_TRUE(d.vkey.IsVKeyDown(b.virtualKey)) << "poll " << poll;
            EXPECT_EQ(d.vkey.IsVKeyPushed(b.virtualKey), pushed[poll]) << "poll " << poll;
            // Other virtual keys sharing no binding must stay up.
            for (int other : {0, 1, 2, 3, 87}) {
                if (other == b.virtualKey) continue;
                EXPECT_FALSE(d.vkey.IsVKeyDown(other)) << other;
            }
        }
        d.Hold(b.device, b.key, false);
        d.vkey.Input();
        EXPECT_FALSE(d.vkey.IsVKeyDown(b.virtualKey));
        EXPECT_FALSE(d.vkey.IsVKeyPushed(b.virtualKey));
    }
}

// Pushed means any binding went down in this poll, and down means any binding is held. The
// joystick press is a new push even though Enter already holds the key down.
TEST(VirtualKey, AKeyWithSeveralBindingsIsPushedWhenAnyIsAndDownWhileAnyIsHeld)
{
    Devices d;
    d.vkey.Input();
    d.Hold(0, 28, true); // Enter
    d.vkey.Input();
    EXPECT_TRUE(d.vkey.IsVKeyPushed(0));
    d.vkey.Input();
    EXPECT_FALSE(d.vkey.IsVKeyPushed(0));
    d.Hold(1, 4, true); // joystick button 1 while Enter is held
    d.vkey.Input();
    EXPECT_TRUE(d.vkey.IsVKeyPushed(0));
    EXPECT_TRUE(d.vkey.IsVKeyDown(0));
    d.Hold(0, 28, false);
    d.vkey.Input();
    // Releasing Enter keeps the key down through the joystick and makes no new edge.
    EXPECT_TRUE(d.vkey.IsVKeyDown(0));
    EXPECT_FALSE(d.vkey.IsVKeyPushed(0));
    d.Hold(1, 4, false);
    d.vkey.Input();
    EXPECT_FALSE(d.vkey.IsVKeyDown(0));
}

// ResetKey blanks all 88 keys at once. Input then restores keys that are still held, but as down
// only, because the press came before the reset.
TEST(VirtualKey, ResetKeyBlanksEverythingUntilTheNextInput)
{
    Devices d;
    d.vkey.Input();
    d.Hold(0, 1, true);
    d.Hold(1, 0, true);
    d.vkey.Input();
    ASSERT_TRUE(d.vkey.IsVKeyPushed(1));
    ASSERT_TRUE(d.vkey.IsVKeyPushed(2));
    d.vkey.ResetKey();
    for (int vk = 0; vk < 88; ++vk) {
        EXPECT_FALSE(d.vkey.IsVKeyDown(vk)) << vk;
        EXPECT_FALSE(d.vkey.IsVKeyPushed(vk)) << vk;
    }
    d.vkey.Input();
    EXPECT_TRUE(d.vkey.IsVKeyDown(1));
    EXPECT_TRUE(d.vkey.IsVKeyDown(2));
    EXPECT_FALSE(d.vkey.IsVKeyPushed(1)); // the edge was in the reset frame
}

// ClearKeyMap drops the bindings but not the device state. A binding added afterwards reads the
// last poll at once, without Input, and stays pushed until the next Input.
TEST(VirtualKey, BindingsCanBeReplacedAndAKeyWithoutBindingsIsNeverDown)
{
    CScriptedKeys keys;
    CVirtualKey vkey;
    vkey.AddDevice(&keys);
    vkey.AddKey(3, &keys, 10);
    keys.down = {10, 11};
    vkey.Input();
    EXPECT_TRUE(vkey.IsVKeyDown(3));
    EXPECT_FALSE(vkey.IsVKeyDown(4));
    vkey.ClearKeyMap();
    EXPECT_FALSE(vkey.IsVKeyDown(3));
    vkey.AddKey(4, &keys, 11);
    EXPECT_TRUE(vkey.IsVKeyDown(4)); // the device kept its state
    EXPECT_TRUE(vkey.IsVKeyPushed(4));
    vkey.Input();
    EXPECT_TRUE(vkey.IsVKeyDown(4));
    EXPECT_FALSE(vkey.IsVKeyPushed(4));
}

// Slots are filled in the order devices are added, and GetDevice returns null past the last one.
// After ClearDevice, Input polls nothing.
TEST(VirtualKey, InputPollsEveryDeviceOnceInSlotOrder)
{
    CScriptedKeys a, b;
    CVirtualKey vkey;
    vkey.AddDevice(&a);
    vkey.AddDevice(&b);
    EXPECT_EQ(vkey.GetDevice(0), &a);
    EXPECT_EQ(vkey.GetDevice(1), &b);
    EXPECT_EQ(vkey.GetDevice(2), nullptr);
    vkey.Input();
    vkey.Input();
    EXPECT_EQ(a.polls, 2);
    EXPECT_EQ(b.polls, 2);
    vkey.ClearDevice();
    vkey.Input();
    EXPECT_EQ(a.polls, 2);
    EXPECT_EQ(vkey.GetDevice(0), nullptr);
}

TEST(VirtualKey, DevicesBeyondSixteenAndKeysOutsideTheMapAreRefused)
{
    // 17 devices, one more than the 16 slots CVirtualKey takes.
    std::vector<CScriptedKeys> devices(17);
    CVirtualKey vkey;
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(vkey.AddDevice(&devices[i]));
    // A device refused past slot 16 is not counted and never polled.
    EXPECT_FALSE(vkey.AddDevice(&devices[16]));
    EXPECT_EQ(vkey.GetDeviceCount(), 16);
    EXPECT_EQ(vkey.GetDevice(16), nullptr);
    vkey.Input();
    EXPECT_EQ(devices[15].polls, 1);
    EXPECT_EQ(devices[16].polls, 0);

    devices[0].down = {5};
    vkey.Input();
    // Virtual keys must lie in 0 to 87. AddKey refuses anything outside, and the queries read it
    // as up.
    for (const int vk : {-1, 88, 1000}) {
        EXPECT_FALSE(vkey.AddKey(vk, &devices[0], 5)) << vk;
        EXPECT_FALSE(vkey.IsVKeyDown(vk)) << vk;
        EXPECT_FALSE(vkey.IsVKeyPushed(vk)) << vk;
    }
    EXPECT_TRUE(vkey.AddKey(87, &devices[0], 5));
    // A device key out of range is still accepted as a binding, but it never reads down.
    EXPECT_TRUE(vkey.AddKey(0, &devices[0], 300)); // a key no device has
    EXPECT_TRUE(vkey.IsVKeyDown(87));
    EXPECT_FALSE(vkey.IsVKeyDown(0));
}
