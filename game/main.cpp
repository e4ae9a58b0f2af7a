// The program's entry point: one instance per executable path; it opens the
// game window and, until the game itself exists, runs an empty frame loop at
// 30 frames per second until the window is closed or Esc is pressed.
#include "app/AppWindow.h"
#include "app/CAppMainWindow.h"
#include "app/CFrameRateTimer.h"
#include "app/CSingleApp.h"
#include "app/CSmallBlockPool.h"
#include "app/CWinHook.h"
#include "app/StartupArgs.h"
#include "app/TimeBase.h"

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

// The main application until the game's own main object takes over: an empty
// frame loop at 30 frames per second.
class CEmptyFrameLoop : public CAppMainWindow
{
  public:
    int MainThread() override
    {
        CEscapeCloses escape(this);
        AddWndProcHook(&escape);
        TimeResolutionBegin();
        CFrameRateTimer timer;
        timer.SetFPS(30);
        while (PumpMessage())
            timer.WaitFrame();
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
            CEmptyFrameLoop app;
            app.Run();
        }
    }
    return 0;
}
