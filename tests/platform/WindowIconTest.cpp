// Icon resources and the icons of window classes: a real window of a class
// given a registered resource shows that picture; a class given a missing
// resource, or none, shows nothing.
#include "platform/window/Icon.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every message goes to DefWindowProc.
LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

class WindowIcon : public ::testing::Test
{
  protected:
    // Clears icon resources so one made here does not outlast its test.
    void TearDown() override { platform::ResetIconResources(); }
};

// Two wide and three high with six 32-bit pixels, exactly width x height, so it registers.
const platform::IconPicture kPicture{
    2, 3, {0xFF000000u, 0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu, 0x7F102030u}};

} // namespace

TEST_F(WindowIcon, OnlyAPictureWhosePixelsFitItsSizeIsRegistered)
{
    const struct
    {
        const char* what;
        platform::IconPicture picture;
        bool registered;
    } cases[] = {
        {"two by three, six pixels", kPicture, true},
        {"five pixels for two by three", {2, 3, {1, 2, 3, 4, 5}}, false},
        {"no size", {0, 0, {}}, false},
        {"a negative width", {-1, 1, {1}}, false},
    };
    for (const auto& c : cases) {
        // Cleared before each case, so a failed registration is not hidden by an earlier case's
        // resource of the same name.
        platform::ResetIconResources();
        // Per the cases, registration needs a positive size and exactly width x height pixels, and
        // HasIconResource agrees with its result.
        EXPECT_EQ(platform::RegisterIconResource("ICON", c.picture), c.registered) << c.what;
        EXPECT_EQ(platform::HasIconResource("ICON"), c.registered) << c.what;
    }
}

TEST_F(WindowIcon, ARealWindowShowsItsClassIcon)
{
    ASSERT_TRUE(platform::RegisterIconResource("ICON", kPicture));
    const struct
    {
        const char* what;
        const char* className;
        const char* iconName; // null: the class is given none
        bool given;
    } cases[] = {
        {"a registered resource", "ICONCLASS1", "ICON", true},
        {"a resource that does not exist", "ICONCLASS2", "NOSUCHICON", false},
        {"no icon", "ICONCLASS3", nullptr, false},
    };
    for (const auto& c : cases) {
        // Each case takes a class name of its own, since registering a name twice fails.
        ASSERT_TRUE(platform::RegisterWindowClass(c.className, &PlainProc)) << c.what;
        if (c.iconName) {
            // False for a missing resource; the class is then left without an icon.
            EXPECT_EQ(platform::SetWindowClassIcon(c.className, c.iconName), c.given) << c.what;
        }
        HWND hwnd = platform::CreateWindow(c.className, "icon", WS_VISIBLE, 0, 0, 32, 32, nullptr);
        ASSERT_NE(hwnd, nullptr) << c.what;
        // A window without an icon reports an empty picture: width 0 and no pixels.
        const platform::IconPicture shown = platform::GetWindowIcon(hwnd);
        if (c.given) {
            EXPECT_EQ(shown.width, 2) << c.what;
            EXPECT_EQ(shown.height, 3) << c.what;
            EXPECT_EQ(shown.pixels, kPicture.pixels) << c.what;
        } else {
            EXPECT_EQ(shown.width, 0) << c.what;
            EXPECT_TRUE(shown.pixels.empty()) << c.what;
        }
        platform::DestroyWindow(hwnd);
    }
}
