// Keys and mouse buttons the program's own menus, boxes and dialogs took read
// as up to the game until they are released.
#include "platform/input/UiKeys.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class UiKeys : public ::testing::Test
{
  protected:
    void SetUp() override { platform::ResetUiKeys(); }
    void TearDown() override { platform::ResetUiKeys(); }
};

// SDL scancodes (USB HID keyboard usages) and the PC keyboard's set-1 scan
// codes the game reads them as (128 added after the 0xE0 prefix).
struct Key
{
    int scancode;
    int number;
};
constexpr Key kEscape{0x29, 1};
constexpr Key kReturn{0x28, 28};
constexpr Key kKeypadEnter{0x58, 156};
constexpr Key kLeftAlt{0xE2, 56};

TEST_F(UiKeys, AKeyTakenByTheUiReadsAsUpUntilItIsReleased)
{
    const Key keys[] = {kEscape, kReturn, kKeypadEnter, kLeftAlt};
    for (const Key& taken : keys) {
        SCOPED_TRACE(taken.number);
        platform::HoldKeyForUi(taken.scancode);
        EXPECT_TRUE(platform::IsUiKey(taken.scancode));
        BYTE state[256];
        std::memset(state, 0x80, sizeof state);
        platform::DropUiKeys(state);
        for (const Key& k : keys)
            EXPECT_EQ(state[k.number], k.number == taken.number ? 0 : 0x80) << k.number;

        // Released: the next press is the game's again.
        platform::ReleaseUiKey(taken.scancode);
        EXPECT_FALSE(platform::IsUiKey(taken.scancode));
        std::memset(state, 0x80, sizeof state);
        platform::DropUiKeys(state);
        for (const Key& k : keys)
            EXPECT_EQ(state[k.number], 0x80) << k.number;
    }
}

TEST_F(UiKeys, ScancodesOutsideSdlsRangeAreIgnored)
{
    for (const int scancode : {-1, 512, 1 << 20}) {
        platform::HoldKeyForUi(scancode);
        EXPECT_FALSE(platform::IsUiKey(scancode)) << scancode;
        platform::ReleaseUiKey(scancode);
    }
    BYTE state[256];
    std::memset(state, 0x80, sizeof state);
    platform::DropUiKeys(state);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(state[i], 0x80) << i;
}

TEST_F(UiKeys, AButtonTakenByTheUiReadsAsUpUntilItIsReleased)
{
    // SDL's button state: bit 0 left (1), bit 1 middle (2), bit 2 right (3).
    constexpr unsigned kAll = 0x7;
    const struct
    {
        int button;
        unsigned left;
    } cases[] = {{1, 0x6}, {2, 0x5}, {3, 0x3}};
    for (const auto& c : cases) {
        platform::HoldMouseButtonForUi(c.button);
        EXPECT_EQ(platform::DropUiMouseButtons(kAll), c.left) << c.button;
        platform::ReleaseUiMouseButton(c.button);
        EXPECT_EQ(platform::DropUiMouseButtons(kAll), kAll) << c.button;
    }
    for (const int button : {0, -1, 33}) {
        platform::HoldMouseButtonForUi(button);
        EXPECT_EQ(platform::DropUiMouseButtons(kAll), kAll) << button;
    }
}

} // namespace
