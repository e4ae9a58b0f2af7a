// Why a window could not be made comes back to the caller
// (platform::LastWindowError): without a display, the video driver's own
// message, also when the environment leaves the driver to SDL, which must not
// settle on a driver that shows nothing; for a wrong request, what was wrong.
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

TEST(WindowCreation, ARefusedRequestSaysWhatWasWrongAndASuccessForgetsIt)
{
    static const bool registered = platform::RegisterWindowClass("CREATIONTEST", &PlainProc);
    ASSERT_TRUE(registered);
    const struct
    {
        const char* what;
        std::function<bool()> call; // true when the call succeeded
        const char* named;          // what the reason must name ("" when nothing)
    } cases[] = {
        {"a class without a name", [] { return platform::RegisterWindowClass("", &PlainProc); }, ""},
        {"a system class", [] { return platform::RegisterWindowClass("BUTTON", &PlainProc); }, "BUTTON"},
        {"a class registered twice", [] { return platform::RegisterWindowClass("CREATIONTEST", &PlainProc); },
         "CREATIONTEST"},
        {"a window of a class never registered",
         [] { return platform::CreateWindow("NOSUCHCLASS", "t", 0, 0, 0, 10, 10, nullptr) != nullptr; },
         "NOSUCHCLASS"},
        {"a child of a window that does not exist",
         [] {
             return platform::CreateWindow("CREATIONTEST", "t", WS_CHILD, 0, 0, 10, 10,
                                           reinterpret_cast<HWND>(std::uintptr_t{0x7FFF0})) != nullptr;
         },
         ""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.call()) << c.what;
        const std::string why = platform::LastWindowError();
        EXPECT_FALSE(why.empty()) << c.what;
        EXPECT_NE(why.find(c.named), std::string::npos) << c.what << ": " << why;
    }
    // A window made (under the dummy driver) leaves no reason behind.
    HWND hwnd = platform::CreateWindow("CREATIONTEST", "t", 0, 0, 0, 10, 10, nullptr);
    ASSERT_NE(hwnd, nullptr) << platform::LastWindowError();
    EXPECT_EQ(platform::LastWindowError(), "");
    platform::DestroyWindow(hwnd);
}

// SDL's video is started once per process: each case runs in a process of its
// own (a death test's child) with no display in its environment. SDL answers
// a driver list it cannot start with "<list> not available"; left to itself
// it would settle on "offscreen" and make a window nobody sees.
TEST(WindowCreationDeathTest, WithoutADisplayTheVideoDriversReasonComesBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct
    {
        const char* what;
        const char* driver; // SDL_VIDEODRIVER, null: unset
    } cases[] = {
        {"the driver left to SDL", nullptr},
        {"the X11 driver named", "x11"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                if (c.driver)
                    setenv("SDL_VIDEODRIVER", c.driver, 1);
                else
                    unsetenv("SDL_VIDEODRIVER");
                platform::RegisterWindowClass("NODISPLAY", &PlainProc);
                HWND hwnd = platform::CreateWindow("NODISPLAY", "t", WS_VISIBLE, 0, 0, 64, 64, nullptr);
                std::fprintf(stderr, "reason: %s\n", platform::LastWindowError().c_str());
                std::exit(hwnd == nullptr ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "reason: (.*,)?x11(,.*)? not available")
            << c.what;
    }
}
