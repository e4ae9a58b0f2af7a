// record: plays the game in its window, like the program, and writes what the
// player did as an input script of the run harness (tests/game/app/), so that
// a test can replay the play frame by frame:
//
//   cd demo/out && ../../build/debug/record ../../tests/game/app/my-play.txt
//
// The game starts from the states the harness starts from (the clock at the
// harness's start time, the generators' fixed seeds), and the clock moves only
// by the frame timer's waits (paced to the real clock), so frame N of the
// recording is frame N of the replay. Recorded: the cursor's picture point
// when it changed, the buttons, the keyboard's keys (scan codes), the menu's
// commands, the answers given to the game's message boxes and the window's
// close. Joysticks are not recorded; the game's dialogs (the sound settings)
// close at once while recording, as they do in the replay.
#include "app/AppWindow.h"
#include "app/CAppMainWindow.h"
#include "app/CAppManager.h"
#include "app/CSingleApp.h"
#include "app/CWinHook.h"
#include "app/StartupArgs.h"
#include "app/TimeBase.h"
#include "effect/transition/ShuffledByteTable.h"
#include "game/app/CAppMain.h"
#include "game/input/CMyKey.h"
#include "game/object/GameObjects.h"
#include "input/CKeyBase.h"
#include "platform/Clock.h"
#include "platform/Rand.h"
#include "platform/Sdl.h"
#include "platform/display/PictureViewport.h"
#include "platform/ui/UiHost.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// The harness's clock start (tests/game/app/AppHarness.h, kClockStart).
constexpr DWORD kHarnessClockStart = 100000;

// Writes one script line per change, stamped with the frame being run.
class CRecorder : public CWinHook
{
  public:
    explicit CRecorder(std::ostream& out) : m_out(out)
    {
        m_out << "# recorded by tools/record; one line per frame in which something changed\n";
    }

    // Before frame `frame` runs: the cursor's position.
    void BeginFrame(int frame)
    {
        m_frame = frame;
        NoteCursor();
    }

    // After the frame: the keyboard state the frame read.
    void EndFrame(CAppMain& app)
    {
        CMyKey* keys = app.GetKey();
        CKeyBase* keyboard = keys && keys->GetDeviceCount() > 0 ? keys->GetDevice(0) : nullptr;
        const BYTE* state = keyboard ? keyboard->GetKeyBuffer() : nullptr;
        if (!state) return;
        for (int scan = 0; scan < 256; ++scan) {
            const bool down = (state[scan] & 0x80) != 0;
            if (down == m_keys[scan]) continue;
            m_keys[scan] = down;
            Line("key " + std::to_string(scan) + (down ? " down" : " up"));
        }
    }

    // A message box of the game was answered in the frame.
    void Answer(bool yes) { Line(yes ? "answer yes" : "answer no"); }

    LRESULT WndProc(HWND, UINT msg, WPARAM wParam, LPARAM) override
    {
        switch (msg) {
        case WM_LBUTTONDOWN:
            Button("left down");
            break;
        case WM_LBUTTONUP:
            Button("left up");
            break;
        case WM_RBUTTONDOWN:
            Button("right down");
            break;
        case WM_RBUTTONUP:
            Button("right up");
            break;
        case WM_COMMAND:
            Line("command " + std::to_string(wParam & 0xFFFF));
            break;
        case WM_CLOSE:
            Line("close");
            break;
        default:
            break;
        }
        return 0; // the game handles every message as usual
    }

  private:
    void Button(const char* what)
    {
        NoteCursor();
        Line(what);
    }
    void NoteCursor()
    {
        POINT p{0, 0};
        if (!platform::GetCursorPicturePos(GetAppHWnd(), &p)) return;
        if (m_bHaveCursor && p.x == m_cursor.x && p.y == m_cursor.y) return;
        m_bHaveCursor = true;
        m_cursor = p;
        Line("mouse " + std::to_string(p.x) + " " + std::to_string(p.y));
    }
    void Line(const std::string& text)
    {
        m_out << m_frame << ' ' << text << '\n';
        m_out.flush();
    }

    std::ostream& m_out;
    int m_frame = 0;
    bool m_keys[256] = {};
    bool m_bHaveCursor = false;
    POINT m_cursor{0, 0};
};

// Shows the game's message boxes through the window's own host and writes
// the answers down; dialogs end at once.
class CAnswerRecorder : public platform::UiHost
{
  public:
    explicit CAnswerRecorder(CRecorder& recorder) : m_recorder(recorder) {}

    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT style) override
    {
        platform::SetUiHost(nullptr);
        const int answer = platform::GetUiHost().MessageBox(owner, text, caption, style);
        platform::SetUiHost(this);
        m_recorder.Answer(answer == platform::IDYES);
        return answer;
    }

  protected:
    void RunDialog(HWND, const platform::DialogTemplate&) override {}

  private:
    CRecorder& m_recorder;
};

class CRecordWindow : public CAppMainWindow
{
  public:
    explicit CRecordWindow(std::ostream& out) : m_out(out) {}

    int MainThread() override
    {
        platform::PacedClock clock(kHarnessClockStart);
        platform::SetClockSource(&clock);
        platform::SRand(1);
        ReleaseShuffledByteTable();
        GameObjectsReset();
        {
            CRecorder recorder(m_out);
            CAnswerRecorder answers(recorder);
            platform::SetUiHost(&answers);
            CAppMain game;
            game.SetApplication(CAppManager::GetApp());
            if (game.RunSetUp()) {
                AddWndProcHook(&recorder);
                for (int frame = 0;; ++frame) {
                    recorder.BeginFrame(frame);
                    const bool goesOn = game.RunFrame();
                    recorder.EndFrame(game);
                    if (!goesOn) break;
                }
                RemoveWndProcHook(&recorder);
            }
            game.RunTearDown();
            platform::SetUiHost(nullptr);
        }
        platform::SetClockSource(nullptr);
        return 0;
    }

  private:
    std::ostream& m_out;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(stderr, "usage: record SCRIPT.txt   (run in the game's data folder)\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "record: cannot write %s\n", argv[1]);
        return 1;
    }
    TimeBaseInit();
    SetStartupArgs(nullptr, nullptr, "", SW_SHOWNORMAL);
    CSingleApp single;
    if (!single.IsValid()) return 1;
    platform::AcquireVideo();
    CRecordWindow app(out);
    app.Run();
    return 0;
}
