/*
 * Checks the platform's two keyboard mappings. KeyNumberOfScancode turns an SDL scancode into the
 * game's key number, and VirtualKeyOfKeycode turns an SDL key code into a window-message virtual
 * key. The tests check known keys one by one, check that codes with no key or out of range give 0,
 * and scan every scancode below 512 to show that numbers stay within 0 to 255 and are not shared
 * except by the two allowed pairs.
 */
#include "platform/input/KeyScanCodes.h"

#include <gtest/gtest.h>

#include <map>

// SDL's scancodes are the USB HID keyboard usages (HID Usage Tables, page 7);
// the expected key numbers are the PC keyboard's set-1 scan codes, 128 added
// for the keys sent after 0xE0.
TEST(KeyScanCodes, TheKeysTheGameUsesHaveTheirScanCodes)
{
    struct Case
    {
        int usage;
        const char* name;
        int number;
    };
    // For example, right Ctrl is sent as 0xE0 followed by left Ctrl's 29, so its number is 29 +
    // 128 = 157.
    const Case cases[] = {
        {0x29, "Escape", 1},
        {0x28, "Return", 28},
        {0x58, "keypad Enter", 156},
        {0x2C, "Space", 57},
        {0xE0, "left Ctrl", 29},
        {0xE4, "right Ctrl", 157},
        {0x52, "Up", 200},
        {0x51, "Down", 208},
        {0x50, "Left", 203},
        {0x4F, "Right", 205},
        {0x1D, "Z", 44},
        {0x1B, "X", 45},
        {0x06, "C", 46},
        {0x19, "V", 47},
        {0x3E, "F5", 63},
        {0x04, "A", 30},
        {0x16, "S", 31},
        {0x07, "D", 32},
        {0x09, "F", 33},
        {0x60, "keypad 8", 72},
        {0x5A, "keypad 2", 80},
        {0x5C, "keypad 4", 75},
        {0x5E, "keypad 6", 77},
        {0x1E, "1", 2},
        {0x27, "0", 11},
        {0x2A, "Backspace", 14},
        {0x2B, "Tab", 15},
        {0x14, "Q", 16},
        {0x30, "]", 27},
        {0x35, "`", 41},
        {0xE1, "left Shift", 42},
        {0x31, "\\", 43},
        {0x38, "/", 53},
        {0xE5, "right Shift", 54},
        {0x55, "keypad *", 55},
        {0xE2, "left Alt", 56},
        {0x39, "Caps Lock", 58},
        {0x3A, "F1", 59},
        {0x43, "F10", 68},
        {0x53, "Num Lock", 69},
        {0x47, "Scroll Lock", 70},
        {0x5F, "keypad 7", 71},
        {0x56, "keypad -", 74},
        {0x5D, "keypad 5", 76},
        {0x57, "keypad +", 78},
        {0x59, "keypad 1", 79},
        {0x5B, "keypad 3", 81},
        {0x62, "keypad 0", 82},
        {0x63, "keypad .", 83},
        {0x64, "ISO \\", 86},
        {0x44, "F11", 87},
        {0x45, "F12", 88},
        {0x8A, "Henkan", 121},
        {0x8B, "Muhenkan", 123},
        {0x89, "Yen", 125},
        {0x87, "Ro", 115},
        {0x88, "Kana", 112},
        {0x54, "keypad /", 181},
        {0xE6, "right Alt", 184},
        {0x48, "Pause", 197},
        {0x4A, "Home", 199},
        {0x4B, "Page Up", 201},
        {0x4D, "End", 207},
        {0x4E, "Page Down", 209},
        {0x49, "Insert", 210},
        {0x4C, "Delete", 211},
        {0xE3, "left GUI", 219},
        {0xE7, "right GUI", 220},
        {0x65, "Menu", 221},
        {0x46, "Print Screen", 183},
    };
    // The key's name goes into the failure message, so a wrong entry can be identified without
    // counting rows.
    for (const Case& c : cases)
        EXPECT_EQ(platform::KeyNumberOfScancode(c.usage), c.number) << c.name;
}

TEST(KeyScanCodes, UnknownAndOutOfRangeScancodesHaveNoNumber)
{
    // The values below 4 are not keys in the HID table; negative values and values of 512 or more
    // lie outside any table, and all of them must give 0.
    for (int scancode : {0, 1, 2, 3, 0x68 + 20, 511, 512, -1, 100000})
        EXPECT_EQ(platform::KeyNumberOfScancode(scancode), 0) << scancode;
}

// Two keys never share a number, except where two scancodes name one
// physical key (the key beside Enter on ANSI and ISO boards, the two mute codes).
TEST(KeyScanCodes, NumbersAreUniqueAndWithinTheTable)
{
    std::map<int, int> owner;
    // The scan covers 0 to 511 so that every entry the table could hold is looked at.
    for (int scancode = 0; scancode < 512; ++scancode) {
        const int number = platform::KeyNumberOfScancode(scancode);
        ASSERT_GE(number, 0);
        ASSERT_LT(number, 256);
        // 0 means no key, so it never counts as a shared number.
        if (number == 0) continue;
        // emplace keeps the first scancode that gave a number, and fresh is false when a later
        // scancode gives that number again.
        auto [it, fresh] = owner.emplace(number, scancode);
        if (!fresh) {
            // These are the two allowed pairs: 0x31 with 0x32, and 0x7F with 262.
            const bool shared =
                (it->second == 0x31 && scancode == 0x32) || (it->second == 0x7F && scancode == 262);
            EXPECT_TRUE(shared) << "scancodes " << it->second << " and " << scancode << " both give "
                                << number;
        }
    }
    // At least 100 distinct numbers are required, which catches a table that returns 0 for nearly
    // every key.
    EXPECT_GE(owner.size(), 100u);
}

// SDL key codes are the character for printable keys and the scancode with bit
// 30 set for the others (SDL_keycode.h); the expected values are the virtual-key
// codes of the window messages.
TEST(KeyScanCodes, KeyCodesBecomeVirtualKeys)
{
    // A key code with this bit set carries a scancode, so F1 is 58 | kScancodeBit.
    constexpr int kScancodeBit = 1 << 30;
    struct Case
    {
        int keycode;
        const char* name;
        unsigned vk;
    };
    // Return and keypad Enter both map to 0x0D, and Caps Lock has no virtual key, so it gives 0.
    const Case cases[] = {
        {'a', "A", 0x41},
        {'z', "Z", 0x5A},
        {'7', "7", 0x37},
        {'\r', "Return", 0x0D},
        {88 | kScancodeBit, "keypad Enter", 0x0D},
        {27, "Escape", 0x1B},
        {' ', "Space", 0x20},
        {58 | kScancodeBit, "F1", 0x70},
        {69 | kScancodeBit, "F12", 0x7B},
        {80 | kScancodeBit, "Left", 0x25},
        {81 | kScancodeBit, "Down", 0x28},
        {225 | kScancodeBit, "left Shift", 0x10},
        {228 | kScancodeBit, "right Ctrl", 0x11},
        {98 | kScancodeBit, "keypad 0", 0x60},
        {93 | kScancodeBit, "keypad 5", 0x65},
        {84 | kScancodeBit, "keypad /", 0x6F},
        {57 | kScancodeBit, "Caps Lock (none)", 0},
        {0, "no key", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::VirtualKeyOfKeycode(c.keycode), c.vk) << c.name;
}
