// The program's entry point: one instance per executable path; it opens the
// game window and, until the game's own scenes exist, plays the demo scenario
// of the data folder under the current directory at 30 frames per second,
// with the mouse and the keys. The program ends at the end of the scenario,
// when the window is closed or when Esc is pressed; without demo data the
// window stays black until then.
#include "app/AppWindow.h"
#include "app/CAppMainWindow.h"
#include "log/CErrorLog.h"
#include "app/CFrameRateTimer.h"
#include "app/CSingleApp.h"
#include "app/CSmallBlockPool.h"
#include "app/CWinHook.h"
#include "app/StartupArgs.h"
#include "app/TimeBase.h"
#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "draw/CMouseLayer.h"
#include "game/CDemoPlayer.h"
#include "input/CDirectInput.h"
#include "input/CMouseEx.h"
#include "input/CVirtualKey.h"
#include "platform/Sdl.h"

#include <cstddef>
#include <new>
#include <string>

// The program's global allocation goes through the small-block pool and never
// throws: a failed allocation yields null. Sanitizer builds keep the
// sanitizer's own allocator so that it can check every block.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size)
{
    return CSmallBlockPool::Global().Alloc(size);
}
void* operator new[](std::size_t size)
{
    return CSmallBlockPool::Global().Alloc(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CSmallBlockPool::Global().Alloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CSmallBlockPool::Global().Alloc(size);
}
void operator delete(void* p) noexcept
{
    CSmallBlockPool::Global().Free(p);
}
void operator delete[](void* p) noexcept
{
    CSmallBlockPool::Global().Free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    CSmallBlockPool::Global().Free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    CSmallBlockPool::Global().Free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    CSmallBlockPool::Global().Free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    CSmallBlockPool::Global().Free(p);
}
#endif

namespace {

// Esc closes the window as its close button does.
class CEscapeCloses : public CWinHook
{
  public:
    explicit CEscapeCloses(CAppBase* app) : m_lpApp(app) {}
    LRESULT WndProc(HWND, UINT uMsg, WPARAM wParam, LPARAM) override
    {
        if (uMsg != WM_KEYDOWN || wParam != VK_ESCAPE) return 0;
        m_lpApp->Close();
        return 1;
    }

  private:
    CAppBase* m_lpApp;
};

// The keys of the demo: decide (virtual key 5) on Enter, Space and Z,
// cancel (virtual key 6) on Backspace and X; the keyboard is the first device,
// which the engine asks for the Ctrl keys.
// Keys are numbered by their scan codes.
void BindKeys(CVirtualKey& keys, CKeyBase* keyboard)
{
    constexpr int kEnter = 28, kSpace = 57, kZ = 44, kBackspace = 14, kX = 45;
    keys.AddDevice(keyboard);
    for (int key : {kEnter, kSpace, kZ})
        keys.AddKey(5, keyboard, key);
    for (int key : {kBackspace, kX})
        keys.AddKey(6, keyboard, key);
}

// The main application: the screen, the mouse with its cursor, the keys and
// the demo player, one frame every 30th of a second.
class CDemoApp : public CAppMainWindow
{
  public:
    int MainThread() override
    {
        CEscapeCloses escape(this);
        AddWndProcHook(&escape);
        TimeResolutionBegin();
        {
            CFastDraw screen;
            screen.ChangeDisplay(false, 640, 480, 16);
            CFrameRateTimer timer;
            timer.SetFPS(30);

            smart_ptr<CMouseEx> mouse(new CMouseEx);
            CMouseLayer cursor;
            auto* pointer = new CFastPlane;
            if (pointer->Load("data/images/pointer.bmp", false) == 0) {
                pointer->SetColorKeyPos(1, 0);
                cursor.SetPlane(smart_ptr<CPlaneBase>(pointer), 0, 0);
            } else {
                delete pointer;
            }
            CDirectInput keyboard;
            smart_ptr<CVirtualKey> keys(new CVirtualKey);
            BindKeys(*keys, &keyboard);

            CDemoPlayer player;
            const bool playing = player.Open(mouse, keys) == 0;
            if (!playing) Err.Out("デモのデータがありません");
            while (PumpMessage()) {
                mouse->Update();
                keys->Input();
                const int ended = playing ? player.Frame(screen.GetSecondary()) : 0;
                screen.Present();
                player.StepSound();
                if (ended != 0) break;
                timer.WaitFrame();
            }
        }
        TimeResolutionEnd();
        RemoveWndProcHook(&escape);
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    TimeBaseInit();
    SetStartupArgs(nullptr, nullptr, commandLine.c_str(), SW_SHOWNORMAL);
    {
        CSingleApp single;
        if (single.IsValid()) {
            // SDL's video stays open until the process ends: the system
            // graphics libraries behind the window's renderer keep allocations
            // of their own, which would show as leaks of unloaded code if the
            // last window's release shut the video down before the exit.
            platform::AcquireVideo();
            CDemoApp app;
            app.Run();
        }
    }
    return 0;
}
