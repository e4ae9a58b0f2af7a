// The game's application object run through the harness: the save file at
// start and exit, the cursor picture, the order of a frame's steps, the ends
// of the game, the debug display, and runs that repeat exactly.
#include "../scene/SceneTestSupport.h"
#include "AppHarness.h"

#include "text/CFPSLayer.h"
#include "game/scene/CSceneTransiter.h"
#include "input/CVirtualKey.h"
#include "platform/display/DisplayDevice.h"
#include "platform/Rand.h"
#include "platform/window/MessageBox.h"
#include "fakes/PlatformFakes.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using apptest::AppHarness;
using apptest::AppScript;
using apptest::SRun;
using scenetest::RecordingFactory;
using scenetest::RecordingScene;
using scenetest::SceneLog;

constexpr int kEscKey = 1; // scan code of Esc, bound to virtual key 0

// The game with recording scenes and each step of its frames written down.
class RecordingApp : public CAppMain
{
  public:
    // The log is held by reference and shared with the scenes of RecordingFactory, so it must
    // outlive the app; the fixture's member does.
    explicit RecordingApp(SceneLog& log) : m_log(log) {}

  protected:
    // Each override adds its step's name to the log before calling the base step, so the log order
    // is the order in which CAppMain calls its steps.
    void LatchMouse() override
    {
        Step("mouse", [&] { CAppMain::LatchMouse(); });
    }
    void PollKeys() override
    {
        Step("keys", [&] { CAppMain::PollKeys(); });
    }
    // Ask's `ending` marks the answer that ends the loop: for escape, scenes and end it is true,
    // while the pump ends the loop by returning false.
    bool IsEscapePushed() override
    {
        return Ask("escape", true, [&] { return CAppMain::IsEscapePushed(); });
    }
    bool DrawScenes() override
    {
        return Ask("scenes", true, [&] { return CAppMain::DrawScenes(); });
    }
    bool IsSceneEnd() override
    {
        return Ask("end", true, [&] { return CAppMain::IsSceneEnd(); });
    }
    void DrawDebug() override
    {
        Step("debug", [&] { CAppMain::DrawDebug(); });
    }
    void PresentFrame() override
    {
        Step("present", [&] { CAppMain::PresentFrame(); });
    }
    void StepSoundEffects() override
    {
        Step("sound", [&] { CAppMain::StepSoundEffects(); });
    }
    void WaitFrame() override
    {
        Step("wait", [&] { CAppMain::WaitFrame(); });
    }
    bool PumpMessage() override
    {
        return Ask("pump", false, [&] { return CAppMain::PumpMessage(); });
    }
    // The back plane is stored in the log before the factory is made, so recording scenes can draw
    // on it; the owner lets every scene the factory makes reach this app through GetOutClass.
    CSceneFactory* CreateSceneFactory() override
    {
        m_log.screen = GetScreen()->GetSecondary();
        auto* factory = new RecordingFactory(m_log);
        factory->owner = this;
        return factory;
    }

  private:
    // The name goes in before f runs, so anything logged inside the step (for example "new 0#1"
    // within DrawScenes) follows its step's name.
    template <class F> void Step(const char* name, F f)
    {
        m_log.events.push_back(name);
        f();
    }
    // A step whose answer `ending` ends the loop.
    template <class F> bool Ask(const char* name, bool ending, F f)
    {
        m_log.events.push_back(name);
        const bool r = f();
        // The "ends" entry follows whatever the step logged itself. In the exit case, "move 0#1"
        // is logged inside the scenes step and is then followed by "scenes ends".
        if (r == ending) m_log.events.push_back(std::string(name) + " ends");
        return r;
    }
    SceneLog& m_log;
};

// A scene whose picture follows the input and the generators: each frame a
// square at the latched mouse position in a colour from the held buttons and
// the decide key, and a dot placed by the kit's generator and by the game's.
class InputScene : public CBaseScene
{
  public:
    // Everything drawn depends only on the latched mouse, the keys and the two generators, so
    // identical input and seeds give identical pictures; the repeat test relies on this.
    int OnDraw(CPlaneBase* plane) override
    {
        auto* app = dynamic_cast<CAppMain*>(GetOutClass());
        auto* fast = dynamic_cast<CFastPlane*>(plane);
        // Without a CAppMain as owner or a CFastPlane to draw on, nothing is drawn and 0 is
        // returned.
        if (!app || !fast) return 0;
        int x = 0, y = 0;
        app->GetMouse()->GetXY(x, y);
        // The key object is checked for null before its virtual key 5 is read.
        const bool decide = app->GetKey() && app->GetKey()->IsVKeyDown(5);
        // Each channel is 255 while its control is held and 64 otherwise. With only the left
        // button held, the square is RGB(255,64,64).
        const COLORREF colour = RGB(app->GetMouse()->IsLButton() ? 255 : 64,
                                    app->GetMouse()->IsRButton() ? 255 : 64, decide ? 255 : 64);
        Fill(*fast, RECT{x, y, x + 4, y + 4}, colour);
        // The modulo keeps the dot inside 640 by 480. Each draw takes two values from
        // platform::Rand and two from the game's generator, so both advance on every frame.
        const int kx = platform::Rand() % 640, ky = platform::Rand() % 480;
        Fill(*fast, RECT{kx, ky, kx + 1, ky + 1}, RGB(255, 255, 255));
        // The modulo is applied before the cast to int, so the coordinate is always within 0..639
        // or 0..479.
        const int gx = static_cast<int>(app->GetRand().Get() % 640),
                  gy = static_cast<int>(app->GetRand().Get() % 480);
        Fill(*fast, RECT{gx, gy, gx + 1, gy + 1}, RGB(0, 255, 255));
        return 0;
    }

  private:
    // The fill colour is set before each Clear, so each rectangle gets its own colour.
    static void Fill(CFastPlane& plane, const RECT& rect, COLORREF colour)
    {
        plane.SetFillColor(colour);
        plane.Clear(&rect);
    }
};

class InputSceneApp : public CAppMain
{
  protected:
    CSceneFactory* CreateSceneFactory() override
    {
        struct Factory : CSceneFactory
        {
            ISceneOwner* owner = nullptr;
            // The scene number is ignored, so every jump makes a new InputScene.
            CScene* CreateScene(int) override
            {
                auto* scene = new InputScene;
                scene->SetOutClass(owner);
                return scene;
            }
        };
        auto* factory = new Factory;
        factory->owner = this;
        return factory;
    }
};

// The fixture owns the log that RecordingApp and its scenes write to; table-driven tests reset it
// for each case.
class AppMainTest : public ::testing::Test
{
  protected:
    // A harness whose game has recording scenes.
    void UseRecordingScenes(AppHarness& h)
    {
        // The lambda captures the fixture, so every app the harness makes writes into the same
        // log.
        h.makeApp = [this] { return std::make_unique<RecordingApp>(log); };
    }
    // The events from the first step of frame `frame` (0 based) on.
    std::vector<std::string> EventsFromFrame(int frame) const
    {
        // "mouse" is the first step of every frame, so counting its entries finds the start of
        // frame `frame`. The set-up pump logged before frame 0 is skipped. If fewer frames were
        // logged, the result is empty.
        int seen = -1;
        for (std::size_t i = 0; i < log.events.size(); ++i) {
            if (log.events[i] == "mouse" && ++seen == frame)
                return std::vector<std::string>(log.events.begin() + static_cast<long>(i), log.events.end());
        }
        return {};
    }
    SceneLog log;
};

// The bytes of a save file written from data.
std::vector<unsigned char> SaveFileOf(CSaveData& data, const std::filesystem::path& dir)
{
    // The data is written into expected.dat in the run folder and read back, giving the exact
    // bytes the game should produce for the same data; Save is expected to return 0.
    CSaveFile file(platform::SystemToKitPath((dir / "expected.dat").string()));
    EXPECT_EQ(file.Save(data), 0);
    return apptest::ReadBytes(dir / "expected.dat");
}

// Right after set-up and before any frame, the save file already holds the defaults. It is 1648
// bytes and byte for byte what CSaveFile writes for a freshly reset CSaveData. Because the run's
// final file is equal to it, the write at exit changes nothing.
TEST_F(AppMainTest, WithoutASaveFileTheDefaultsAreWrittenBeforeTheFirstFrame)
{
    AppHarness h("defaults");
    h.PutPointer();
    std::vector<unsigned char> atSetUp;
    h.afterSetUp = [&](CAppMain&) { atSetUp = h.SaveFileBytes(); };
    const SRun run = h.Run("", 1);
    ASSERT_TRUE(run.setUp);
    CSaveData defaults;
    defaults.Reset();
    ASSERT_EQ(atSetUp.size(), 1648u);
    EXPECT_EQ(atSetUp, SaveFileOf(defaults, h.Dir()));
    EXPECT_EQ(atSetUp[0], 2); // version 2
    EXPECT_EQ(run.saveFile, atSetUp);
}

TEST_F(AppMainTest, TheOptionsOfTheSaveFileReachTheGameAfterARestart)
{
    AppHarness h("options");
    h.PutPointer();
    CSaveData saved;
    saved.Reset();
    saved.UseVoice = 0;
    saved.VoiceVolume = 5;
    saved.BGMVolume = 7;
    saved.UseBGM = 2;
    // The test expects display mode 16 to put the screen into full screen, which is checked after
    // the run.
    saved.DisplayMode = 16;
    saved.TimeMode = 3;
    saved.CG[7] = 1;
    saved.Story = 2;
    saved.Scenario = 3;
    saved.Line = 1234;
    saved.highestStory = 3;
    saved.FLAG[31] = 1;
    saved.DATA[200] = 1;
    saved.CONTEXT[255] = -9;
    saved.heardTopics = {11, 22};
    const auto bytes = SaveFileOf(saved, h.Dir());
    // Copied under the game's own save name so the game loads it during set-up.
    std::filesystem::copy_file(h.Dir() / "expected.dat", h.Dir() / "savedata.dat");

    bool fullScreen = false;
    // This runs after set-up and before the first frame, so it sees the values loaded from the
    // file before any scene can change them.
    h.afterSetUp = [&](CAppMain& app) {
        const SAudioOptions audio = app.GetAudioManager()->GetOptions();
        EXPECT_FALSE(audio.bUseVoice);
        EXPECT_EQ(audio.nVoiceVolume, 5);
        EXPECT_EQ(audio.nBGMVolume, 7);
        EXPECT_EQ(audio.nBGMMode, 2);
        EXPECT_EQ(app.GetDisplayMode(), 16);
        fullScreen = app.GetScreen()->IsFullScreen();
        EXPECT_EQ(app.m_nTimeMode, 3);
        EXPECT_EQ(app.m_abyCG[7], 1);
        EXPECT_EQ(app.m_nChapter, 2);
        EXPECT_EQ(app.m_nPart, 3);
        EXPECT_EQ(app.m_nLine, 1234);
        EXPECT_EQ(app.m_nStoryNo, 3);
        EXPECT_EQ(app.m_FLAG.size(), 32u);
        EXPECT_EQ(app.m_FLAG[31], 1);
        EXPECT_EQ(app.m_DATA.size(), 256u);
        EXPECT_EQ(app.m_DATA[200], 1);
        EXPECT_EQ(app.m_anContext[255], -9);
        EXPECT_EQ(app.m_heardTopics, (std::vector<int>{11, 22}));
    };
    const SRun run = h.Run("", 1);
    ASSERT_TRUE(run.setUp);
    EXPECT_TRUE(fullScreen);
    // Written back unchanged at the exit.
    EXPECT_EQ(run.saveFile, bytes);
}

// No cursor picture is put in the folder. The test expects afterSetUp to run even so: the file is
// removed there, yet a 1648-byte file exists after the run. This shows the game writes the file as
// it ends, and no frame or scene event happens at all.
TEST_F(AppMainTest, AMissingCursorPictureEndsTheGameBeforeItsFirstFrameAndTheSaveFileIsWritten)
{
    AppHarness h("no-pointer");
    UseRecordingScenes(h);
    std::filesystem::path saveFile = h.Dir() / "savedata.dat";
    bool savedBeforeEnd = true;
    h.afterSetUp = [&](CAppMain&) {
        std::filesystem::remove(saveFile);
        savedBeforeEnd = std::filesystem::exists(saveFile);
    };
    const SRun run = h.Run("", 5);
    EXPECT_FALSE(run.setUp);
    EXPECT_EQ(run.framesRun, 0);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(savedBeforeEnd);
    EXPECT_EQ(run.saveFile.size(), 1648u);
    ASSERT_EQ(run.debugLines.size(), 1u);
    EXPECT_EQ(run.debugLines[0], "CAppMainで、data/images/pointer.bmpの読み込みに失敗しました。:1");
}

TEST_F(AppMainTest, WithoutADisplayDeviceAMessageBoxEndsTheGame)
{
    AppHarness h("no-display");
    h.PutPointer();
    std::vector<std::string> boxes;
    // Message boxes are captured as "caption|text" rather than shown. The handler and the fake
    // display are restored before the ASSERT below, which could otherwise leave them changed for
    // later tests.
    platform::SetMessageBoxHandler(
        [&](const std::string& text, const std::string& caption) { boxes.push_back(caption + "|" + text); });
    FakeDisplay().SetAvailable(false);
    const SRun run = h.Run("", 5);
    FakeDisplay().SetAvailable(true);
    platform::SetMessageBoxHandler(nullptr);
    EXPECT_FALSE(run.setUp);
    ASSERT_EQ(boxes.size(), 1u);
    // The message box gets the game's own texts.
    EXPECT_EQ(boxes[0], "DirectDrawが見つかりません|"
                        "DirectDrawが見つからないの（：：）\nDirectX5以上をインストールしてくださいな。");
    EXPECT_EQ(run.saveFile.size(), 1648u);
}

TEST_F(AppMainTest, AHardwareFallbackIsLoggedAndTheGameGoesOn)
{
    AppHarness h("emulation");
    h.PutPointer();
    // The refused emulation is turned back off right after the run so it cannot affect later
    // tests.
    FakeDisplay().SetEmulationRefused(true);
    const SRun run = h.Run("", 2);
    FakeDisplay().SetEmulationRefused(false);
    EXPECT_TRUE(run.setUp);
    EXPECT_EQ(run.framesRun, 2);
    EXPECT_NE(std::find(run.log.begin(), run.log.end(), "CAppMainで、DirectDrawのエミュレーションに失敗"),
              run.log.end());
}

// The ten steps are mouse, keys, escape, scenes, end, debug, present, sound, wait and pump; the
// scene's own events fall inside "scenes".
TEST_F(AppMainTest, AFrameRunsItsTenStepsInOrder)
{
    AppHarness h("steps");
    h.PutPointer();
    UseRecordingScenes(h);
    const SRun run = h.Run("", 3);
    ASSERT_TRUE(run.setUp);
    ASSERT_EQ(run.framesRun, 3);
    // Set-up pumped once before the first frame; the first frame carries out
    // the jump to scene 0 (made, initialised, drawn and moved).
    const std::vector<std::string> expected{"mouse",    "keys",     "escape",   "scenes", "new 0#1",
                                            "init 0#1", "draw 0#1", "move 0#1", "end",    "debug",
                                            "present",  "sound",    "wait",     "pump",   "mouse"};
    const auto events = EventsFromFrame(0);
    ASSERT_GE(events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(events.begin(), events.begin() + static_cast<long>(expected.size())),
              expected);
    EXPECT_EQ(run.frames.back().scene, 0);
    // The very first entry is the pump made by set-up, before frame 0's "mouse".
    EXPECT_EQ(log.events.front(), "pump");
}

// The save file is removed after set-up so the 1648-byte file found afterwards can only come from
// the write as the game ends.
TEST_F(AppMainTest, EscEndsTheLoopInTheFrameItIsPushedAndTheSaveFileIsWritten)
{
    AppHarness h("esc");
    h.PutPointer();
    UseRecordingScenes(h);
    h.afterSetUp = [&](CAppMain&) { std::filesystem::remove(h.Dir() / "savedata.dat"); };
    const SRun run = h.Run(AppScript("esc.txt"), 100);
    ASSERT_TRUE(run.setUp);
    EXPECT_TRUE(run.ended);
    // Frames count from 0, so an Esc pushed before frame 4 ends the fifth frame after its escape
    // step. The scene is destroyed without being drawn again.
    EXPECT_EQ(run.framesRun, 5); // pushed before frame 4
    EXPECT_EQ(EventsFromFrame(4),
              (std::vector<std::string>{"mouse", "keys", "escape", "escape ends", "dtor 0#1"}));
    EXPECT_EQ(run.saveFile.size(), 1648u);
}

TEST_F(AppMainTest, EscDuringATransitionEndsTheLoopInThatFrame)
{
    AppHarness h("esc-transition");
    h.PutPointer();
    UseRecordingScenes(h);
    // Frame 1: scene 0 leaves for scene 1 with a transition.
    log.actions.push_back([](RecordingScene& scene, CPlaneBase* plane) {
        if (scene.moves < 2) return false;
        CSceneTransiter* transiter = scene.GetOutClass()->GetTransiter();
        transiter->BackupScreen(plane, 1);
        transiter->BeginTransit(1, 16, 0, 256);
        scene.Control().JumpScene(1);
        return true;
    });
    bool transiting = false;
    h.afterFrame = [&](CAppMain& app, int frame) {
        // The Esc comes before frame 4, so at frame 3 the transition should still be running.
        // "dtor 1#2" shows that the second scene made, scene 1, is the one destroyed.
        if (frame == 3) transiting = app.GetTransiter()->IsTransiting();
    };
    h.afterSetUp = [&](CAppMain&) { std::filesystem::remove(h.Dir() / "savedata.dat"); };
    const SRun run = h.Run("4 key 1 down\n", 100);
    EXPECT_TRUE(transiting);
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(run.framesRun, 5);
    EXPECT_EQ(EventsFromFrame(4),
              (std::vector<std::string>{"mouse", "keys", "escape", "escape ends", "dtor 1#2"}));
    EXPECT_EQ(run.saveFile.size(), 1648u);
}

TEST_F(AppMainTest, AnExitRequestOrNoSceneLeftEndsTheLoop)
{
    struct SCase
    {
        const char* name;
        std::function<void(RecordingScene&)> leave;
        std::vector<std::string> lastEvents; // from the frame's "scenes"
    };
    // ExitScene makes the scenes step itself answer true in that frame, before the scene is
    // destroyed. ReturnScene destroys the scene inside the scenes step, and the end step then
    // finds no scene left.
    const SCase cases[] = {
        {"exit", [](RecordingScene& s) { s.Control().ExitScene(); }, {"move 0#1", "scenes ends", "dtor 0#1"}},
        {"return", [](RecordingScene& s) { s.ReturnScene(); }, {"move 0#1", "dtor 0#1", "end", "end ends"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's log is shared by every case, so it is cleared before each.
        log = SceneLog();
        AppHarness h(std::string("leave-") + c.name);
        h.PutPointer();
        UseRecordingScenes(h);
        // Capturing c by reference is sound because the cases array outlives the run made in this
        // iteration.
        log.actions.push_back([&c](RecordingScene& scene, CPlaneBase*) {
            // The third move happens in frame 2, so the game ends after 3 frames.
            if (scene.moves < 3) return false;
            c.leave(scene);
            return true;
        });
        const SRun run = h.Run("", 100);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.framesRun, 3); // the request of the third move ends the game in that frame
        // The expected events are compared with the end of the whole log.
        std::vector<std::string> tail(log.events.end() - static_cast<long>(c.lastEvents.size()),
                                      log.events.end());
        EXPECT_EQ(tail, c.lastEvents);
    }
}

// A close of the window, or the menu's quit (command 40001) answered Yes:
// the loop ends in the message pump of the frame that takes it, and the save
// file is written as the game ends.
TEST_F(AppMainTest, AClosedWindowOrTheMenusQuitEndsTheLoopInTheMessagePumpOfThatFrame)
{
    const struct
    {
        const char* name;
        const char* script;
    } cases[] = {{"close", "2 close\n"}, {"quit-yes", "2 answer yes\n2 command 40001\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log = SceneLog();
        AppHarness h(c.name);
        h.PutPointer();
        UseRecordingScenes(h);
        h.afterSetUp = [&](CAppMain&) { std::filesystem::remove(h.Dir() / "savedata.dat"); };
        bool savedBeforeEnd = true;
        // Overwritten after every frame, so only the last frame's answer counts. It shows that the
        // file was still missing once frame 2 ended, before the game's final write.
        h.afterFrame = [&](CAppMain&, int) {
            savedBeforeEnd = std::filesystem::exists(h.Dir() / "savedata.dat");
        };
        const SRun run = h.Run(c.script, 100);
        EXPECT_TRUE(run.ended);
        EXPECT_EQ(run.framesRun, 3);
        const auto last = EventsFromFrame(2);
        ASSERT_GE(last.size(), 4u);
        EXPECT_EQ(std::vector<std::string>(last.end() - 4, last.end()),
                  (std::vector<std::string>{"wait", "pump", "pump ends", "dtor 0#1"}));
        EXPECT_FALSE(savedBeforeEnd) << "written as the game ends, not before";
        EXPECT_EQ(run.saveFile.size(), 1648u);
    }
}

// Answered No, the game goes on.
TEST_F(AppMainTest, TheMenusQuitAnsweredNoLetsTheGameGoOn)
{
    AppHarness h("quit-no");
    h.PutPointer();
    UseRecordingScenes(h);
    // With No, all 10 frames run and the loop never reports an end.
    const SRun run = h.Run("2 answer no\n2 command 40001\n", 10);
    EXPECT_FALSE(run.ended);
    EXPECT_EQ(run.framesRun, 10);
}

// Counts pixels of a rectangle of the back plane that are not black.
int LitPixels(CFastPlane& plane, int left, int top, int right, int bottom)
{
    // The top byte of the colour is masked off, so only the red, green and blue parts decide
    // whether a pixel is lit; right and bottom are exclusive.
    int lit = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if ((plane.GetPixelColor(x, y) & 0xFFFFFF) != 0) ++lit;
    return lit;
}

TEST_F(AppMainTest, TheDebugFlagDrawsTheDebugTextAndTheFrameRate)
{
    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug ? "set" : "cleared");
        AppHarness h(debug ? "debug-set" : "debug-cleared");
        h.PutPointer();
        // Scenes that leave the frame black.
        UseRecordingScenes(h);
        // The values start at -1 so the checks fail if afterFrame never ran.
        int debugText = -1, fps = -1;
        h.afterSetUp = [&](CAppMain& app) { app.m_byDebugFlag = debug ? 1 : 0; };
        h.afterFrame = [&](CAppMain& app, int) {
            // The back plane is read after the frame. The debug text is looked for in x 400..640,
            // y 0..40, and the frame rate in x 0..300, y 0..40.
            CFastPlane& back = *app.GetScreen()->GetSecondary();
            debugText = LitPixels(back, 400, 0, 640, 40);
            fps = LitPixels(back, 0, 0, 300, 40);
        };
        // The cursor starts off screen and is then scripted to (600,470), so its picture lands
        // below both measured strips and cannot light them.
        h.cursor.position = POINT{-100, -100};
        const SRun run = h.Run("0 mouse 600 470\n", 1);
        ASSERT_TRUE(run.setUp);
        if (debug) {
            EXPECT_GT(debugText, 100);
            EXPECT_GT(fps, 20);
        } else {
            EXPECT_EQ(debugText, 0);
            EXPECT_EQ(fps, 0);
        }
    }
}

TEST_F(AppMainTest, TwoRunsOfOneScriptShowTheSameFramesSoundAndLog)
{
    AppHarness h("repeat");
    h.PutPointer();
    h.makeApp = [] { return std::make_unique<InputSceneApp>(); };
    const std::string script = AppScript("repeat.txt");
    const SRun first = h.Run(script, 60);
    // The first run started without a save file, so removing the one it wrote lets the second run
    // start the same way.
    std::filesystem::remove(h.Dir() / "savedata.dat");
    const SRun second = h.Run(script, 60);
    ASSERT_TRUE(first.setUp);
    EXPECT_EQ(first.framesRun, 60);
    EXPECT_EQ(first.frames, second.frames);
    EXPECT_EQ(first.audio, second.audio);
    EXPECT_EQ(first.log, second.log);
    EXPECT_EQ(first.saveFile, second.saveFile);
    // The picture changed from frame to frame.
    EXPECT_NE(first.frames.front().picture, first.frames.back().picture);
    // Frames 7 and 8 differing shows the picture follows the input and generators from frame to
    // frame, not only once.
    EXPECT_NE(first.frames[7].picture, first.frames[8].picture);
}

// A scene that asks the audio manager for something in some frames.
class AudioAskingApp : public CAppMain
{
  protected:
    CSceneFactory* CreateSceneFactory() override
    {
        struct Scene : CBaseScene
        {
            // Each scene counts its own draws. The expected log puts these requests at the same
            // numbers as the harness's frames because the first scene is drawn from frame 0 on.
            int frame = 0;
            int OnDraw(CPlaneBase*) override
            {
                auto* app = dynamic_cast<CAppMain*>(GetOutClass());
                CAudioManager* audio = app ? app->GetAudioManager() : nullptr;
                if (!audio) return 0;
                if (frame == 2) audio->PlaySE(1);
                if (frame == 3) audio->PlaySERepeat(0, 2, 15);
                if (frame == 5) {
                    audio->StopBGM();
                    audio->FadeOutBGM(500);
                }
                ++frame;
                return 0;
            }
        };
        struct Factory : CSceneFactory
        {
            ISceneOwner* owner = nullptr;
            CScene* CreateScene(int) override
            {
                auto* scene = new Scene;
                scene->SetOutClass(owner);
                return scene;
            }
        };
        auto* factory = new Factory;
        factory->owner = this;
        return factory;
    }
};

// The harness writes down every request made of the audio manager with the
// frame it came in, the requests the manager makes of itself while carrying
// one out (PlaySE loads the effect first) left out.
TEST_F(AppMainTest, TheHarnessLogsEveryAudioRequestWithItsFrame)
{
    AppHarness h("audio-log");
    h.PutPointer();
    h.makeApp = [] { return std::make_unique<AudioAskingApp>(); };
    const SRun run = h.Run("", 8);
    ASSERT_TRUE(run.setUp);
    std::vector<std::string> frames;
    // rfind(x, 0) == 0 tests for a prefix; lines logged during set-up and teardown are dropped,
    // leaving only requests made during frames.
    for (const std::string& line : run.audio)
        if (line.rfind("setup ", 0) != 0 && line.rfind("teardown ", 0) != 0) frames.push_back(line);
    const std::vector<std::string> expected = {"2 PlaySE 1", "3 PlaySERepeat 0 2 15", "5 StopBGM",
                                               "5 FadeOutBGM 500"};
    EXPECT_EQ(frames, expected);
    // The save file's options reach the manager during set-up.
    ASSERT_FALSE(run.audio.empty());
    EXPECT_EQ(run.audio.front().rfind("setup SetOptions ", 0), 0u) << run.audio.front();
}

TEST_F(AppMainTest, AThousandFramesTakeNoRealTime)
{
    AppHarness h("thousand");
    h.PutPointer();
    // Scenes that change no timing of their own.
    UseRecordingScenes(h);
    const SRun run = h.Run("", 1000);
    ASSERT_TRUE(run.setUp);
    EXPECT_EQ(run.framesRun, 1000);
    EXPECT_FALSE(run.ended);
    // At 30 frames a second the frame lengths run 33, 33, 34 ... ms: 1,000
    // frames are 1000 * 1000 / 30 ms, truncated, all of it absorbed by the
    // fake clock.
    EXPECT_EQ(run.slept, 33333u);
}

} // namespace

namespace {

// rfind with position 0 can match only at the start, so this counts lines that begin with `start`.
int CountStartingWith(const std::vector<std::string>& lines, const std::string& start)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

TEST_F(AppMainTest, AFailedWriteOfTheSaveFileIsReportedAndLogged)
{
    AppHarness h("write-fails");
    h.PutPointer();
    int written = 0;
    // The game's folder goes away: every later write fails.
    h.afterSetUp = [&](CAppMain& app) {
        // With the run folder gone, the direct call fails and returns 1; the write at game end
        // fails again, so the message is logged twice.
        std::filesystem::remove_all(h.Dir());
        written = app.WriteSaveFile();
    };
    const SRun run = h.Run("", 1);
    EXPECT_EQ(written, 1);
    // Once for the call, once for the write at the end of the game.
    EXPECT_EQ(CountStartingWith(run.log, "CSaveFile::Saveでsavedata.datの書き込みに失敗しました"), 2);
}

TEST_F(AppMainTest, ASaveFileThatCannotBeReadIsNeverWrittenOver)
{
    AppHarness h("unreadable");
    h.PutPointer();
    // A folder named like the save file cannot be loaded. The load failure is logged once, and the
    // folder is still there after the run, so the game did not replace it at exit.
    std::filesystem::create_directories(h.Dir() / "savedata.dat");
    const SRun run = h.Run("", 1);
    ASSERT_TRUE(run.setUp);
    EXPECT_TRUE(std::filesystem::is_directory(h.Dir() / "savedata.dat"));
    EXPECT_EQ(CountStartingWith(run.log, "CSaveFile::Loadでsavedata.datを読み込めません"), 1);
}

} // namespace
