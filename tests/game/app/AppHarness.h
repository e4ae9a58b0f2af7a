#pragma once

// The run harness: the real game (CAppMain) stepped one frame at a time,
// headless, the same way in every run:
//
// - a run folder of its own under the test's scratch folder is the kit's
//   current directory (data/, savedata.dat);
// - time is a fake clock: the frame timer's waits advance it instead of
//   sleeping, so frames take no wall time and timers are deterministic;
// - the kit's generator, the transitions' shuffled table and the game-object
//   ids start from fixed states; the random generator seeded from the clock
//   gets the fake clock's fixed time;
// - input comes from a script: keys through a fake input backend, the mouse
//   through a fake cursor and button messages, the window's close and menu
//   commands as posted window messages;
// - sound: the mixer in manual mode, rendered for one frame's length after
//   every frame;
// - text through the fake font backend, the display in a fixed pixel format.
//
// Observed per frame: the current scene number, a hash of the back plane
// after the present, what the audio manager was last asked to play, a hash of
// the frame's mixed sound and its loudest sample; per run: every request made
// of the audio manager, the error log's lines, the debug window's lines, the
// save file's bytes and the time the clock absorbed (sleeps and busy waits).
// A test looks at the game itself before and after each frame (beforeFrame,
// afterFrame) and after the last one, before the tear-down (afterLastFrame).
//
// Script: one line per frame in which something changes, "FRAME WHAT ARGS"
// (frames count from 0; lines of one frame apply in order before it runs;
// "#" starts a comment):
//   12 mouse 320 240        the cursor moves to a picture point
//   12 left down            a button (left or right) goes down or up
//   14 key 28 down          a keyboard key (scan code) goes down or up
//   30 command 40023        a menu command is posted to the window
//   40 close                the window's close is posted
//   50 answer yes           the next message box the game shows is answered
//                           Yes (or No) instead of with its default button
//                           (the boxes of the menu's save, load and quit)
#include "../../input/InputTestSupport.h"

#include "app/AppWindow.h"
#include "app/CAppManager.h"
#include "app/CDebugWindow.h"
#include "draw/CFastDraw.h"
#include "draw/SSurfaceInfo.h"
#include "effect/transition/ShuffledByteTable.h"
#include "file/FilePath.h"
#include "game/app/CAppMain.h"
#include "game/audio/IAudioManagerListener.h"
#include "game/object/GameObjects.h"
#include "game/scene/CBaseScene.h"
#include "game/scene/CMySceneFactory.h"
#include "game/scene/CSceneControl.h"
#include "platform/Clock.h"
#include "platform/files/FileSystem.h"
#include "platform/Rand.h"
#include "platform/audio/SoundDevice.h"
#include "platform/font/FakeFontBackend.h"
#include "platform/font/FontBackend.h"
#include "platform/ui/UiHost.h"
#include "platform/window/ListBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace apptest {

// What one frame showed.
struct SFrame
{
    int scene = -1;
    std::uint64_t picture = 0; // hash of the back plane after the frame
    std::uint64_t sound = 0;   // hash of the sound mixed for the frame
    int peak = 0;              // the largest sample magnitude of that sound (0: silence)
    // What the audio manager was last asked to play: music, voice, sound and
    // effect entry numbers (-1 none yet).
    int audio[4] = {-1, -1, -1, -1};
    bool operator==(const SFrame&) const = default;
};

inline void PrintTo(const SFrame& f, std::ostream* os)
{
    *os << "{scene " << f.scene << ", picture " << std::hex << f.picture << ", sound " << f.sound << std::dec
        << "}";
}

// What a run showed.
struct SRun
{
    bool setUp = false;         // set-up reached the frame loop
    int framesRun = 0;          // frames started
    bool ended = false;         // the game ended in the last frame started
    std::vector<SFrame> frames; // one per frame started
    // Every request made of the audio manager, "WHEN REQUEST NUMBERS..." with
    // WHEN "setup", the frame's number or "teardown" ("12 PlayBGM 3").
    std::vector<std::string> audio;
    std::vector<std::string> log;
    std::vector<std::string> debugLines; // the debug window's lines
    std::vector<unsigned char> saveFile; // empty when there is none
    DWORD slept = 0;                     // ms the fake clock absorbed in sleeps
    DWORD spun = 0;                      // and in busy waits
};

// Writes down the audio manager's requests, each with the part of the run it
// came in.
class AudioRequestLog : public IAudioManagerListener
{
  public:
    AudioRequestLog() { SetAudioManagerListener(this); }
    ~AudioRequestLog() override { SetAudioManagerListener(nullptr); }
    AudioRequestLog(const AudioRequestLog&) = delete;
    AudioRequestLog& operator=(const AudioRequestLog&) = delete;

    void OnAudioRequest(const char* request, std::initializer_list<int> numbers) override
    {
        std::string line = when + " " + request;
        for (int n : numbers) {
            line += ' ';
            line += std::to_string(n);
        }
        lines.push_back(line);
    }
    std::string when = "setup";
    std::vector<std::string> lines;
};

// FNV-1a over bytes.
inline std::uint64_t Hash(const void* data, std::size_t size, std::uint64_t h = 14695981039346656037ull)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

// Every row of a plane's pixel memory, with its surface type.
inline std::uint64_t PlaneHash(CFastPlane& plane)
{
    if (plane.Lock() != 0) return 0;
    const SSurfaceInfo* info = plane.GetSurfaceInfo();
    const int type = plane.GetSurfaceType();
    const std::uint64_t h = Hash(&type, sizeof type);
    const std::uint64_t result =
        Hash(info->lpBits, static_cast<std::size_t>(info->lPitch) * info->rcRect.bottom, h);
    plane.Unlock();
    return result;
}

inline std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    if (!std::filesystem::is_regular_file(path)) return {};
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The game with some scenes replaced by empty ones that draw nothing and
// stay (by default the adventure scene, 5): for the tests of the scenes that
// lead to them, which look at the game state those scenes are started with
// (the real adventure scene goes back to the title at once for a part that has
// no scenario file; the real title clears the game state).
class CAppWithStayingScenes : public CAppMain
{
  public:
    explicit CAppWithStayingScenes(std::vector<int> staying = {5}) : m_staying(std::move(staying)) {}

  protected:
    CSceneFactory* CreateSceneFactory() override
    {
        auto* factory = new Factory(m_staying);
        factory->SetOutClass(this);
        return factory;
    }

  private:
    class Factory : public CMySceneFactory
    {
      public:
        explicit Factory(const std::vector<int>& staying) : m_staying(staying) {}
        CScene* CreateScene(int number) override
        {
            if (std::find(m_staying.begin(), m_staying.end(), number) == m_staying.end())
                return CMySceneFactory::CreateScene(number);
            auto* scene = new CBaseScene;
            scene->SetOutClass(GetOutClass());
            return scene;
        }

      private:
        std::vector<int> m_staying;
    };
    std::vector<int> m_staying;
};

// Answers the game's message boxes from a queue (the default button when it
// is empty) and closes its dialogs at once.
class AnsweringUiHost : public platform::UiHost
{
  public:
    int MessageBox(HWND, const std::string&, const std::string&, UINT style) override
    {
        if (answers.empty()) return (style & platform::MB_DEFBUTTON2) ? platform::IDNO : platform::IDYES;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int> answers;

  protected:
    void RunDialog(HWND, const platform::DialogTemplate&) override {}
};

class AppHarness
{
  public:
    static constexpr DWORD kClockStart = 100000;
    static constexpr std::size_t kSoundFramesPerFrame = 44100 / 30;

    explicit AppHarness(const std::string& name)
        : m_dir(ScratchPath("app-run/" + name)),
          m_lpClock(std::make_unique<platform::FakeClock>(kClockStart)), m_savedDir(GetCurrentDir())
    {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "data" / "images");
        SetCurrentDir(platform::SystemToKitPath(m_dir.string()));
        const char* format = std::getenv("VMO_DISPLAY_FORMAT");
        if (format) m_savedFormat = format;
        m_bHadFormat = format != nullptr;
        setenv("VMO_DISPLAY_FORMAT", "565", 1);
        platform::SetClockSource(m_lpClock.get());
        platform::SetFontBackend(&m_font);
        platform::SetOutputMode(platform::OutputMode::Manual);
    }
    ~AppHarness()
    {
        platform::SetOutputMode(platform::OutputMode::Device);
        platform::SetFontBackend(nullptr);
        platform::SetClockSource(nullptr);
        if (m_bHadFormat)
            setenv("VMO_DISPLAY_FORMAT", m_savedFormat.c_str(), 1);
        else
            unsetenv("VMO_DISPLAY_FORMAT");
        SetCurrentDir(m_savedDir);
    }
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }
    // The cursor picture the game needs to start.
    void PutPointer()
    {
        std::filesystem::copy_file(FixturePath("images/bgr24.bmp"), m_dir / "data" / "images" / "pointer.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Runs on a data folder made elsewhere (the demo data): its top-level
    // entries are linked into the run folder, which keeps the save file.
    void UseDataOf(const std::filesystem::path& folder)
    {
        std::filesystem::remove_all(m_dir / "data");
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().filename() == "savedata.dat") continue;
            std::filesystem::create_symlink(std::filesystem::absolute(entry.path()),
                                            m_dir / entry.path().filename());
        }
    }
    void WriteFile(const std::string& relative, const std::string& bytes)
    {
        const auto path = m_dir / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::vector<unsigned char> SaveFileBytes() const { return ReadBytes(m_dir / "savedata.dat"); }

    // Whether each frame's back plane is hashed (a measurement of the game's
    // own time leaves it out; the frames' pictures are then 0).
    bool hashPictures = true;

    // The game object of a run (a test may give a subclass).
    std::function<std::unique_ptr<CAppMain>()> makeApp = [] { return std::make_unique<CAppMain>(); };
    // Called after set-up (whatever its result) and after every frame (with
    // the frame's number), inside the run.
    std::function<void(CAppMain&)> afterSetUp;
    // Called before every frame, after the script's lines of that frame were
    // applied (with the frame's number).
    std::function<void(CAppMain&, int)> beforeFrame;
    std::function<void(CAppMain&, int)> afterFrame;
    // Called once after the last frame run (with the run so far), before the
    // game is torn down: the back plane still shows that frame.
    std::function<void(CAppMain&, const SRun&)> afterLastFrame;

    FakeInputBackend input;
    FakeCursor cursor;
    // The clock of the last run (each run starts a new one at kClockStart).
    platform::FakeClock& Clock() { return *m_lpClock; }

    // Applies one script line now, between two frames, as the line
    // "frame WHAT ARGS" of a script would be applied before frame `frame`
    // (for a player that decides its input as the run goes, from
    // afterFrame), and writes it down in `played`: those lines replayed as a
    // script give the same run.
    void Play(int frame, const std::string& line)
    {
        const auto events = Parse(std::to_string(frame) + " " + line);
        for (const auto& e : events)
            Apply(e);
        played.push_back(std::to_string(frame) + " " + line);
    }
    // The lines given to Play in the last run, in order.
    std::vector<std::string> played;

    // Runs the game with the script for at most maxFrames frames (then the
    // harness stops stepping and tears the game down as after an end).
    SRun Run(const std::string& script, int maxFrames)
    {
        Reset();
        const auto events = Parse(script);
        LogCapture log;
        AudioRequestLog audio;
        SRun run;
        RunInApp([&] {
            std::unique_ptr<CAppMain> app = makeApp();
            app->SetApplication(CAppManager::GetApp());
            run.setUp = app->RunSetUp();
            if (afterSetUp) afterSetUp(*app);
            for (int frame = 0; run.setUp && frame < maxFrames; ++frame) {
                audio.when = std::to_string(frame);
                for (const auto& e : events)
                    if (e.frame == frame) Apply(e);
                ++run.framesRun;
                if (beforeFrame) beforeFrame(*app, frame);
                const bool goesOn = app->RunFrame();
                run.frames.push_back(Observe(*app));
                if (afterFrame) afterFrame(*app, frame);
                if (!goesOn) {
                    run.ended = true;
                    break;
                }
            }
            if (afterLastFrame && run.framesRun > 0) afterLastFrame(*app, run);
            audio.when = "teardown";
            app->RunTearDown();
            app.reset();
            if (CDebugWindow* window = CDebugWindow::GetInstance())
                run.debugLines = platform::GetListBoxLines(window->GetHWnd());
        });
        run.audio = audio.lines;
        run.log = log.Lines();
        run.saveFile = SaveFileBytes();
        if (m_bAnswering) platform::SetUiHost(nullptr);
        m_bAnswering = false;
        run.slept = m_lpClock->Slept();
        run.spun = m_lpClock->Spun();
        return run;
    }

  private:
    struct SEvent
    {
        int frame;
        std::string what;
        std::vector<std::string> args;
    };

    // Every run starts from the same states.
    void Reset()
    {
        m_lpClock = std::make_unique<platform::FakeClock>(kClockStart);
        platform::SetClockSource(m_lpClock.get());
        platform::SRand(1);
        ReleaseShuffledByteTable();
        GameObjectsReset();
        std::memset(input.keys, 0, sizeof input.keys);
        cursor.position = POINT{0, 0};
        m_nButtons = 0;
        played.clear();
        m_answers.answers.clear();
    }

    static std::vector<SEvent> Parse(const std::string& script)
    {
        std::vector<SEvent> events;
        std::istringstream in(script);
        std::string line;
        while (std::getline(in, line)) {
            if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            std::istringstream words(line);
            SEvent e;
            if (!(words >> e.frame >> e.what)) continue;
            for (std::string w; words >> w;)
                e.args.push_back(w);
            events.push_back(e);
        }
        return events;
    }

    void Apply(const SEvent& e)
    {
        const HWND hwnd = GetAppHWnd();
        const auto arg = [&](std::size_t i) { return i < e.args.size() ? e.args[i] : std::string(); };
        if (e.what == "mouse") {
            cursor.position = POINT{std::stoi(arg(0)), std::stoi(arg(1))};
        } else if (e.what == "left" || e.what == "right") {
            const bool left = e.what == "left";
            const bool down = arg(0) == "down";
            const int bit = left ? MK_LBUTTON : MK_RBUTTON;
            m_nButtons = down ? (m_nButtons | bit) : (m_nButtons & ~bit);
            const UINT msg =
                left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
            platform::SendMessage(
                hwnd, msg, static_cast<WPARAM>(m_nButtons),
                static_cast<LPARAM>((cursor.position.x & 0xFFFF) | (cursor.position.y << 16)));
        } else if (e.what == "key") {
            input.keys[std::stoi(arg(0)) & 255] = arg(1) == "down" ? 0x80 : 0;
        } else if (e.what == "command") {
            platform::PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(std::stoi(arg(0))), 0);
        } else if (e.what == "close") {
            platform::PostMessage(hwnd, WM_CLOSE, 0, 0);
        } else if (e.what == "answer") {
            // The host answers only in runs that give answers, so a test's
            // own host stays in the others.
            if (!m_bAnswering) platform::SetUiHost(&m_answers);
            m_bAnswering = true;
            m_answers.answers.push_back(arg(0) == "yes" ? platform::IDYES : platform::IDNO);
        } else {
            ADD_FAILURE() << "unknown script line at frame " << e.frame << ": " << e.what;
        }
    }

    SFrame Observe(CAppMain& app)
    {
        SFrame f;
        f.scene = app.GetSceneControl() ? app.GetSceneControl()->GetSceneNo() : -1;
        if (app.GetScreen() && hashPictures) f.picture = PlaneHash(*app.GetScreen()->GetSecondary());
        if (CAudioManager* audio = app.GetAudioManager()) {
            f.audio[0] = audio->GetCurrentBGM();
            f.audio[1] = audio->GetCurrentVoice();
            f.audio[2] = audio->GetCurrentSound();
            f.audio[3] = audio->GetCurrentSE();
        }
        std::vector<std::int16_t> sound(kSoundFramesPerFrame * 2);
        platform::SharedMixer().Render(sound.data(), kSoundFramesPerFrame);
        f.sound = Hash(sound.data(), sound.size() * sizeof(std::int16_t));
        for (const std::int16_t sample : sound)
            f.peak = std::max(f.peak, std::abs(static_cast<int>(sample)));
        return f;
    }

    std::filesystem::path m_dir;
    std::unique_ptr<platform::FakeClock> m_lpClock;
    platform::FakeFontBackend m_font;
    std::string m_savedDir;
    std::string m_savedFormat;
    bool m_bHadFormat = false;
    int m_nButtons = 0;
    AnsweringUiHost m_answers;
    bool m_bAnswering = false;
};

// The text of an input script kept beside the run tests (tests/game/app/).
inline std::string AppScript(const std::string& name)
{
    std::ifstream in(std::string(VMO_SOURCE_DIR) + "/tests/game/app/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << name;
    return text.str();
}

} // namespace apptest
