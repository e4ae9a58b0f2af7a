// Display changes: full screen with the windowed fall-back, the steps and
// their log lines, the wait around full screen (on a fake clock), and the
// display types the modes give.
#include "ScreenTestSupport.h"
#include "app/AppWindow.h"
#include "draw/CDirectDrawBaseM.h"
#include "draw/CWindowClipper.h"
#include "draw/DrawTestSupport.h"
#include "platform/Clock.h"
#include "platform/display/Screen.h"
#include "fakes/PlatformFakes.h"

#include <cstdlib>

using namespace drawtest;
using Refused = platform::DisplayDevice;

namespace {

// Fixture for display changes: each test starts with the format setting variable cleared and the
// platform clock source set to a fake clock, so the waits a change makes can be measured as the
// fake clock's slept time.
class DisplayChange : public ScreenTest
{
  protected:
    void SetUp() override
    {
        // The variable is cleared before the base SetUp so that a setting left in the process
        // environment cannot change the formats the tests expect.
        unsetenv("VMO_DISPLAY_FORMAT");
        // The fake clock is installed before the base SetUp, so any wait made during the base
        // set-up also goes to the fake clock.
        platform::SetClockSource(&m_clock);
        ScreenTest::SetUp();
    }
    void TearDown() override
    {
        // The base tears down first, while the fake clock is still the source; then the source is
        // cleared, the full-screen flag reset and the variable removed, so the next test starts
        // windowed with no format setting.
        ScreenTest::TearDown();
        platform::SetClockSource(nullptr);
        SetFullScreenFlag(false);
        unsetenv("VMO_DISPLAY_FORMAT");
    }
    // The steps are bit flags from platform::DisplayDevice and can be OR-ed; Refuse(0) refuses
    // none, which is how the tests lift an earlier refusal.
    void Refuse(int steps) { FakeDisplay().SetRefused(m_lpScreen->GetDirectDraw(), steps); }
    // Milliseconds slept by a call.
    DWORD SleptBy(const std::function<void()>& call)
    {
        // Only the difference is returned, so sleeps made before the call, such as in SetUp, are
        // not counted.
        const DWORD before = m_clock.Slept();
        call();
        return m_clock.Slept() - before;
    }
    platform::FakeClock m_clock{1000};
};

} // namespace

TEST_F(DisplayChange, AFreshScreenGoesFullScreenAt640x480In565)
{
    // Zeros for width, height and depth take the defaults checked below: 640x480 and type 3 for
    // both the primary and the secondary.
    const DWORD slept = SleptBy([&] { EXPECT_EQ(m_lpScreen->ChangeDisplay(true, 0, 0, 0), 0); });
    EXPECT_TRUE(m_lpScreen->IsFullScreen());
    EXPECT_TRUE(IsFullScreen());
    EXPECT_EQ(m_lpScreen->GetPrimarySurfaceType(), 3);
    EXPECT_EQ(m_lpScreen->GetSecondary()->GetSurfaceType(), 3);
    int w = 0, h = 0;
    m_lpScreen->GetSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    m_lpScreen->GetSecondary()->GetSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // Going full screen from a fresh windowed screen waits 500 milliseconds on the fake clock, and
    // a successful change writes no log line.
    EXPECT_EQ(slept, 500u);
    EXPECT_TRUE(LogMessages().empty());
}

TEST_F(DisplayChange, ARefusedFullScreenModeEndsWindowed)
{
    Refuse(Refused::kRefuseFullScreenMode);
    // ChangeDisplay still returns 0: the refused full-screen step is logged and the windowed step
    // that follows it sets the mode.
    DWORD slept = SleptBy([&] { EXPECT_EQ(m_lpScreen->ChangeDisplay(true, 0, 0, 0), 0); });
    EXPECT_FALSE(m_lpScreen->IsFullScreen());
    EXPECT_FALSE(IsFullScreen());
    // Windowed: the desktop's format (32 bits, blue first).
    EXPECT_EQ(m_lpScreen->GetPrimarySurfaceType(), 7);
    int w = 0, h = 0;
    m_lpScreen->GetSize(&w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // Windowed before and after: no wait.
    EXPECT_EQ(slept, 0u);
    EXPECT_EQ(LogMessages(), (std::vector<std::string>{"CFastDraw::TestDisplayModeのSetDisplayModeに失敗"}));

    // A depth the full-screen modes do not offer falls back the same way.
    Refuse(0);
    // A depth of 12 with nothing refused behaves like the refused mode: windowed and with no wait.
    slept = SleptBy([&] { EXPECT_EQ(m_lpScreen->ChangeDisplay(true, 0, 0, 12), 0); });
    EXPECT_FALSE(m_lpScreen->IsFullScreen());
    EXPECT_EQ(slept, 0u);
}

// One display change: startFull is the mode set first, wantFull the mode asked for next, refused
// the steps the fake display refuses for that second change, and endFull, slept and log what it
// must leave.
struct ChangeCase
{
    const char* name;
    bool startFull;
    bool wantFull;
    int refused;
    bool done; // a mode was set
    bool endFull;
    DWORD slept;
    std::vector<std::string> log;
};

class DisplayChangeCases : public DisplayChange, public ::testing::WithParamInterface<ChangeCase>
{
};

TEST_P(DisplayChangeCases, ResultModeWaitAndLog)
{
    const ChangeCase& c = GetParam();
    // The starting mode is set before any refusal, and its log file is removed next, so only the
    // second change's wait and log lines are compared.
    ASSERT_EQ(m_lpScreen->ChangeDisplay(c.startFull, 64, 48, 16), 0);
    ASSERT_EQ(m_lpScreen->IsFullScreen(), c.startFull);
    std::remove(m_strLog.c_str());
    Refuse(c.refused);
    // ChangeDisplay returns 0 in every case, even when no mode can be set; the outcome shows only
    // in the mode, the wait, the log and the primary surface.
    const DWORD slept = SleptBy([&] { EXPECT_EQ(m_lpScreen->ChangeDisplay(c.wantFull, 64, 48, 16), 0); });
    EXPECT_EQ(m_lpScreen->IsFullScreen(), c.endFull);
    EXPECT_EQ(IsFullScreen(), c.endFull);
    EXPECT_EQ(slept, c.slept);
    EXPECT_EQ(LogMessages(), c.log);
    // A failed change leaves no primary.
    EXPECT_EQ(m_lpScreen->GetPrimary()->GetSurface() != nullptr, c.done);
}

// In these cases the 500 ms wait comes exactly when a mode is set and full screen is on before or
// after the change; a refused full-screen request falls back to windowed with no wait, and when
// leaving full screen is refused the screen stays full screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayChangeCases,
    ::testing::Values(ChangeCase{"WindowedToWindowed", false, false, 0, true, false, 0, {}},
                      ChangeCase{"WindowedToFull", false, true, 0, true, true, 500, {}},
                      ChangeCase{"FullToFull", true, true, 0, true, true, 500, {}},
                      ChangeCase{"FullToWindowed", true, false, 0, true, false, 500, {}},
                      ChangeCase{"ExclusiveRefused",
                                 false,
                                 true,
                                 Refused::kRefuseFullScreenLevel,
                                 true,
                                 false,
                                 0,
                                 {"CFastDraw::TestDisplayModeのSetCooperativeLevelにDDSC_EXCLUSIVEで失敗"}},
                      ChangeCase{"NothingCanBeSet",
                                 false,
                                 true,
                                 Refused::kRefuseFullScreenMode | Refused::kRefuseWindowedLevel,
                                 false,
                                 false,
                                 0,
                                 {"CFastDraw::TestDisplayModeのSetDisplayModeに失敗",
                                  "CFastDraw::TestDisplayModeのSetCooperativeLevelにDDSC_NORMALで失敗",
                                  "CFastDraw::BeginChangeDisplay～EndChangeDisplayに失敗"}},
                      ChangeCase{"LeavingFullScreenRefused",
                                 true,
                                 false,
                                 Refused::kRefuseWindowedLevel | Refused::kRefuseRestore,
                                 false,
                                 true,
                                 0,
                                 {"CFastDraw::BeginChangeDisplayでSetCooperativeLevelに失敗..",
                                  "CFastDraw::BeginChangeDisplayでRestoreDisplayModeに失敗..",
                                  "CFastDraw::TestDisplayModeのSetCooperativeLevelにDDSC_NORMALで失敗",
                                  "CFastDraw::BeginChangeDisplay～EndChangeDisplayに失敗"}}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

// DoChangeDisplay returns 0 when a windowed mode is set and 2 when the windowed cooperative level
// is refused, and in that case no primary surface is left.
TEST_F(DisplayChange, DoChangeDisplayReportsWhetherAModeWasSet)
{
    EXPECT_EQ(m_lpScreen->DoChangeDisplay(false), 0);
    Refuse(Refused::kRefuseWindowedLevel);
    EXPECT_EQ(m_lpScreen->DoChangeDisplay(false), 2);
    EXPECT_EQ(m_lpScreen->GetPrimary()->GetSurface(), nullptr);
    // Nothing is presented without a primary.
    m_lpScreen->Present();
    // With the refusal lifted the same call sets a mode again, so a failed change does not block
    // the next one.
    Refuse(0);
    EXPECT_EQ(m_lpScreen->DoChangeDisplay(false), 0);
}

// TestDisplayMode acts only between BeginChangeDisplay and EndChangeDisplay; inside, the first
// step that sets a mode (24-bit full screen, type 5) wins and every later step, the windowed one
// too, is skipped.
TEST_F(DisplayChange, TheStepsTriedInTurnKeepTheFirstModeThatWorks)
{
    // Steps outside a change do nothing.
    m_lpScreen->TestDisplayMode(64, 48, true, 32);
    EXPECT_EQ(m_lpScreen->GetPrimary()->GetSurface(), nullptr);

    m_lpScreen->BeginChangeDisplay();
    m_lpScreen->TestDisplayMode(64, 48, true, 24);
    m_lpScreen->TestDisplayMode(64, 48, true, 16); // nothing: a mode is set
    m_lpScreen->TestDisplayMode(64, 48, false, 0);
    EXPECT_EQ(m_lpScreen->EndChangeDisplay(), 0);
    EXPECT_TRUE(m_lpScreen->IsFullScreen());
    EXPECT_EQ(m_lpScreen->GetPrimarySurfaceType(), 5);

    // Without a successful step the change fails.
    m_lpScreen->BeginChangeDisplay();
    // EndChangeDisplay returns 1 when no step set a mode in between, and writes one log line.
    EXPECT_EQ(m_lpScreen->EndChangeDisplay(), 1);
    EXPECT_EQ(LogMessages(),
              (std::vector<std::string>{"CFastDraw::BeginChangeDisplay～EndChangeDisplayに失敗"}));
}

// Full screen picks the type by depth (16 gives 3, 24 gives 5, 32 gives 7) and ignores the
// setting, as the last row shows; a window ignores the depth and takes its type from
// VMO_DISPLAY_FORMAT, falling back to the desktop's 7 when it is unset or unknown.
TEST_F(DisplayChange, DepthsAndSettingsGiveTheDisplayTypes)
{
    struct Mode
    {
        bool full;
        int bits;
        const char* setting;
        int type;
    };
    const Mode modes[] = {
        {true, 16, nullptr, 3},   {true, 24, nullptr, 5},     {true, 32, nullptr, 7},
        {false, 16, nullptr, 7},  {false, 16, "565", 3},      {false, 16, "555", 4},
        {false, 16, "bgr24", 5},  {false, 16, "rgb24", 6},    {false, 16, "bgrx32", 7},
        {false, 16, "rgbx32", 8}, {false, 16, "nonsense", 7}, {true, 16, "555", 3},
    };
    // All rows change the same screen in turn, so each row also checks that the new mode replaces
    // the types of the row before.
    for (const Mode& m : modes) {
        SCOPED_TRACE(std::string(m.full ? "full " : "window ") + std::to_string(m.bits) + " " +
                     (m.setting ? m.setting : "-"));
        // setenv with overwrite 1 replaces the previous row's setting, and unsetenv clears it for
        // rows without one.
        if (m.setting)
            setenv("VMO_DISPLAY_FORMAT", m.setting, 1);
        else
            unsetenv("VMO_DISPLAY_FORMAT");
        ASSERT_EQ(m_lpScreen->ChangeDisplay(m.full, 64, 48, m.bits), 0);
        EXPECT_EQ(m_lpScreen->IsFullScreen(), m.full);
        EXPECT_EQ(m_lpScreen->GetPrimarySurfaceType(), m.type);
        EXPECT_EQ(m_lpScreen->GetSecondary()->GetSurfaceType(), m.type);
    }
}

TEST_F(DisplayChange, SizesAreKeptWhenNotGiven)
{
    ASSERT_EQ(m_lpScreen->ChangeDisplay(false, 320, 200, 16), 0);
    // Without a size the change keeps the 320x200 set before, for both the primary and the
    // secondary.
    ASSERT_EQ(m_lpScreen->ChangeDisplay(true), 0);
    int w = 0, h = 0;
    m_lpScreen->GetSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    m_lpScreen->GetSecondary()->GetSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(m_lpScreen->GetPrimarySurfaceType(), 3);
}

// A plane made before a change takes the new format: created as type 3 in 16-bit full screen, it
// reports type 7 once the screen goes windowed, without being created again.
TEST_F(DisplayChange, PlanesFollowTheNewFormat)
{
    ASSERT_EQ(m_lpScreen->ChangeDisplay(true, 64, 48, 16), 0);
    CFastPlane plane;
    ASSERT_EQ(plane.Create(4, 4), 0);
    ASSERT_EQ(plane.GetSurfaceType(), 3);
    ASSERT_EQ(m_lpScreen->ChangeDisplay(false, 64, 48, 16), 0);
    EXPECT_EQ(plane.GetSurfaceType(), 7);
}

TEST(DisplayChangeWithoutDevice, NothingNeedingTheDeviceWorks)
{
    const std::string log = ScratchPath("screen-nodevice-ErrorLog.txt");
    std::remove(log.c_str());
    // The error log goes to a scratch file for this test and back to the shared file afterwards,
    // so the file read below holds only this screen's lines.
    Err.SetFileName(log);
    {
        ThreadApp app;
        // The display is unavailable only while CFastDraw is constructed, so the screen ends up
        // without a device while later calls see an available display.
        FakeDisplay().SetAvailable(false);
        CFastDraw screen;
        FakeDisplay().SetAvailable(true);
        EXPECT_EQ(screen.GetDirectDraw(), nullptr);
        // Without a device ChangeDisplay still returns 0, while DoChangeDisplay and
        // EndChangeDisplay return 1 and no primary surface exists.
        EXPECT_EQ(screen.ChangeDisplay(true, 640, 480, 16), 0);
        EXPECT_EQ(screen.DoChangeDisplay(false), 1);
        EXPECT_EQ(screen.EndChangeDisplay(), 1);
        screen.Present();
        EXPECT_EQ(screen.GetPrimary()->GetSurface(), nullptr);
    }
    Err.SetFileName(ScratchPath("test-ErrorLog.txt"));
    std::ifstream in(log, std::ios::binary);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("CDirectDrawBaseM::InitializeでCoCreateInstanceに失敗"), std::string::npos) << line;
    // A second getline must fail, so the failed creation is the only line written.
    EXPECT_FALSE(std::getline(in, line)) << line;
    std::remove(log.c_str());
}

// The device starts on the emulation-only driver, else on the default one;
// when that is refused too there is no device.
TEST(DisplayStartUp, EmulationOnlyThenTheDefaultDriver)
{
    struct Case
    {
        const char* what;
        bool emulationRefused;
        bool defaultRefused;
        bool device;
        bool emulationFlag;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"emulation starts", false, false, true, true, {}},
        {"emulation refused", true, false, true, false, {}},
        {"both refused", true, true, false, false, {"CDirectDrawBaseM::InitializeでHAL初期化に失敗"}},
        // The default driver is not tried while emulation starts.
        {"only the default refused", false, true, true, true, {}},
    };
    const std::string log = ScratchPath("screen-startup-ErrorLog.txt");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::remove(log.c_str());
        Err.SetFileName(log);
        {
            ThreadApp app;
            FakeDisplay().SetEmulationRefused(k.emulationRefused);
            FakeDisplay().SetDefaultDriverRefused(k.defaultRefused);
            // The refusals hold only while dd is constructed and are lifted right after, so they
            // affect the start-up alone.
            CDirectDrawBaseM dd(true);
            FakeDisplay().SetEmulationRefused(false);
            FakeDisplay().SetDefaultDriverRefused(false);
            EXPECT_EQ(dd.Get() != nullptr, k.device);
            EXPECT_EQ(dd.IsEmulationOnly(), k.emulationFlag);
        }
        Err.SetFileName(ScratchPath("test-ErrorLog.txt"));
        // The log is read after the file name is set back and dd and app are destroyed by the
        // inner scope.
        EXPECT_EQ(ErrorLogMessages(log), k.log);
    }
    std::remove(log.c_str());
}

TEST(DisplayStartUp, TheScreenReportsTheRefusedEmulationAndWorksOnTheDefaultDriver)
{
    ThreadApp app;
    FakeDisplay().SetEmulationRefused(true);
    // With emulation refused the screen starts on the default driver, records the refusal and can
    // still set a windowed mode.
    CFastDraw screen;
    FakeDisplay().SetEmulationRefused(false);
    ASSERT_NE(screen.GetDirectDraw(), nullptr);
    EXPECT_TRUE(screen.IsEmulationRefused());
    EXPECT_EQ(screen.DoChangeDisplay(false), 0);
}

// Each refused step of the window clipper gives its result and line, and the
// windowed mode that needed it is not set.
TEST_F(DisplayChange, ClipperStepsRefused)
{
    struct Case
    {
        int refused;
        int result;
        const char* line;
    };
    const Case cases[] = {
        {Refused::kRefuseMakeClipper, 2, "CWindowClipper::ClipでClipper構築失敗"},
        {Refused::kRefuseClipperWindow, 3, "CWindowClipper::ClipでhWNDをセットできない"},
        {Refused::kRefuseAttachClipper, 4, "CWindowClipper::ClipでSetClipperに失敗"},
        // The first refused step ends the clip.
        {Refused::kRefuseMakeClipper | Refused::kRefuseAttachClipper, 2,
         "CWindowClipper::ClipでClipper構築失敗"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        Refuse(0);
        // Each case first sets a windowed mode with nothing refused and removes the log, so only
        // the lines of its own clip are compared.
        ASSERT_EQ(m_lpScreen->ChangeDisplay(false, 64, 48, 16), 0);
        std::remove(m_strLog.c_str());
        Refuse(k.refused);
        CWindowClipper clipper;
        EXPECT_EQ(clipper.Clip(m_lpScreen->GetPrimary(), GetAppHWnd()), k.result);
        // A failed clip records no window.
        EXPECT_EQ(clipper.GetWindow(), nullptr);
        EXPECT_EQ(LogMessages(), (std::vector<std::string>{k.line}));

        std::remove(m_strLog.c_str());
        // With the same refusal a windowed change returns 2 and logs the clipper's line followed
        // by the test step's and the change's lines.
        EXPECT_EQ(m_lpScreen->DoChangeDisplay(false), 2);
        EXPECT_EQ(LogMessages(),
                  (std::vector<std::string>{k.line, "CFastDraw::TestDisplayModeでClipに失敗",
                                            "CFastDraw::BeginChangeDisplay～EndChangeDisplayに失敗"}));
        // Full screen has no clipper.
        std::remove(m_strLog.c_str());
        EXPECT_EQ(m_lpScreen->ChangeDisplay(true, 64, 48, 16), 0);
        EXPECT_TRUE(m_lpScreen->IsFullScreen());
        EXPECT_EQ(LogMessages(), std::vector<std::string>{});
    }
    // With nothing refused a clip returns 0 and records the application window.
    Refuse(0);
    CWindowClipper clipper;
    EXPECT_EQ(clipper.Clip(m_lpScreen->GetPrimary(), GetAppHWnd()), 0);
    EXPECT_EQ(clipper.GetWindow(), GetAppHWnd());
}

// 8 bits per pixel: a palette primary, a 15-bit back plane and the palette
// plane between them, in full screen and in a window whose setting asks for
// it; a refused mode falls back to the window format.
TEST_F(DisplayChange, EightBitModesUseThePalettePath)
{
    // At 8 bits the full-screen primary is a palette plane of type 2, the secondary is type 4, and
    // the platform screen reports 8 bits per pixel.
    ASSERT_EQ(m_lpScreen->ChangeDisplay(true, 64, 48, 8), 0);
    EXPECT_TRUE(m_lpScreen->IsFullScreen());
    EXPECT_EQ(m_lpScreen->GetPrimarySurfaceType(), 2);
    EXPECT_EQ(m_lpScreen->GetSecondary()->GetSurfaceType(), 4);
    int planes = 0, bits = 0;
    ASSERT_TRUE(platform::GetScreenDeviceCaps(&planes, &bits));
    EXPECT_EQ(bits, 8);
    setenv("VMO_DISPLAY_FORMAT", "palette8", 1);
    // In a window the palette8 setting gives a palette primary even at depth 16.
    ASSERT_EQ(m_lpScreen->ChangeDisplay(false, 64, 48, 16), 0);
    EXPECT_FALSE(m_lpScreen->IsFullScreen());
    EXPECT_EQ(m_lpScreen->GetPrimarySurfaceType(), 2);
    unsetenv("VMO_DISPLAY_FORMAT");

    // The setting was cleared above, so the refused 8-bit full-screen request falls back to the
    // window's desktop type 7.
    Refuse(Refused::kRefuseFullScreenMode);
    ASSERT_EQ(m_lpScreen->ChangeDisplay(true, 64, 48, 8), 0);
    EXPECT_FALSE(m_lpScreen->IsFullScreen());
    EXPECT_EQ(m_lpScreen->GetPrimarySurfaceType(), 7);
}
