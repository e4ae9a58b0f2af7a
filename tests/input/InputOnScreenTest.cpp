// The keyboard and the mouse on a real X server (Xvfb through scripts/x11-run): scripts/input-check
// starts this test binary's probe below in a virtual display, presses keys
// and moves and clicks the mouse with xdotool, and checks what the probe
// reports.
#include "app/CAppBase.h"
#include "input/CDirectInput.h"
#include "input/CMouseEx.h"
#include "support/ScriptCheck.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Reports on standard output, one line each: "key K down" / "key K up" when a
// key's state changes, "move X Y" when the position changes, "lpush",
// "lrelease", "rpush", "rrelease"; the key W (17) moves the cursor to the
// picture's centre ("warped").
class CInputProbe : public CAppBase
{
  public:
    int OnPreCreate(SWindowOption& option) override
    {
        CAppBase::OnPreCreate(option);
        option.caption = "input probe";
        return 0;
    }
    int MainThread() override
    {
        CDirectInput keyboard;
        CMouseEx mouse;
        bool down[256] = {};
        int lastX = -100000, lastY = -100000;
        Say("ready");
        while (PumpMessage()) {
            keyboard.GetKeyState();
            for (int k = 0; k < 256; ++k) {
                if (keyboard.IsKeyDown(k) == down[k]) continue;
                down[k] = !down[k];
                Say("key " + std::to_string(k) + (down[k] ? " down" : " up"));
            }
            mouse.Update();
            int x = 0, y = 0;
            mouse.GetXY(x, y);
            if (x != lastX || y != lastY) Say("move " + std::to_string(x) + " " + std::to_string(y));
            lastX = x;
            lastY = y;
            if (mouse.IsLPush()) Say("lpush");
            if (mouse.IsLRelease()) Say("lrelease");
            if (mouse.IsRPush()) Say("rpush");
            if (mouse.IsRRelease()) Say("rrelease");
            if (keyboard.IsKeyPushed(17)) {
                mouse.SetXY(320, 240);
                Say("warped");
            }
            platform::SleepMs(5);
        }
        Say("done");
        return 0;
    }

  private:
    static void Say(const std::string& line)
    {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
};

} // namespace

TEST(InputOnScreen, KeysAndMouseFromTheXServerReachTheKit)
{
    ExpectScriptPasses("scripts/input-check", {BuildPath("test_input")}, "input-check.log");
}

// Run by scripts/input-check only.
TEST(InputOnScreen, DISABLED_Probe)
{
    if (std::getenv("VMO_INPUT_PROBE") == nullptr) GTEST_SKIP() << "run by scripts/input-check";
    CInputProbe probe;
    EXPECT_EQ(probe.Run(), 0) << "the probe's window could not be made (standard error says why)";
}
