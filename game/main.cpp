// The program's entry point: one instance per executable path; it opens the
// game window and runs the game in it with the data folder under the current
// directory. The game writes "savedata.dat" and "ErrorLog.txt" there. It ends
// with 0, or 1 when its window could not be opened.
#include "app/CAppMainWindow.h"
#include "app/CAppManager.h"
#include "app/CSingleApp.h"
#include "app/CSmallBlockPool.h"
#include "app/StartupArgs.h"
#include "app/TimeBase.h"
#include "game/app/CAppMain.h"
#include "game/app/IconResources.h"
#include "game/app/MenuResources.h"
#include "platform/Sdl.h"

#include <cstddef>
#include <new>
#include <string>

// The program's global allocation goes through the small-block pool. When
// neither the pool nor the heap has memory left, the throwing forms throw
// std::bad_alloc (the standard library relies on them never giving null) and
// only the nothrow forms give null. Sanitizer builds keep the sanitizer's own
// allocator so that it can check every block.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size)
{
    return CSmallBlockPool::Global().New(size);
}
void* operator new[](std::size_t size)
{
    return CSmallBlockPool::Global().New(size);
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

// The main window, whose main routine is the game: the application object
// built on this routine's stack, given the window's application and run.
class CGameWindow : public CAppMainWindow
{
  public:
    int MainThread() override
    {
        CAppMain game;
        game.SetApplication(CAppManager::GetApp());
        game.Run();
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
    // Not 0 when the game's window could not be opened (standard error says
    // why): a person or a script that started the program sees it failed.
    int status = 0;
    {
        CSingleApp single;
        if (single.IsValid()) {
            // SDL's video stays open until the process ends: the system
            // graphics libraries behind the window's renderer keep allocations
            // of their own, which would show as leaks of unloaded code if the
            // last window's release shut the video down before the exit.
            platform::AcquireVideo();
            // The window class's menu and icon.
            platform::RegisterMenuResource(menu::kMenuName, menu::MainMenu());
            platform::RegisterIconResource(icon::kIconName, icon::MainIcon());
            CGameWindow app;
            status = app.Run();
        }
    }
    return status;
}
