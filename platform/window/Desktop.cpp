#include "platform/window/Desktop.h"

#include "platform/window/DesktopBackend.h"

#include "platform/display/PictureViewport.h"
#include "platform/display/Presenter.h"
#include "platform/ui/Menu.h"
#include "platform/Thread.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <mutex>
#include <atomic>

namespace platform {
namespace {

// Picture pixel of a window position: through the last present's viewport,
// or unchanged when nothing was presented.
POINT WindowToPicture(HWND hwnd, int x, int y)
{
    if (!GetPresentViewport(hwnd, nullptr, nullptr)) return POINT{x, y};
    return platform::WindowToPicture(GetPictureViewport(hwnd), POINT{x, y});
}

class SdlBackend final : public DesktopBackend
{
  public:
    bool CursorScreenPos(POINT* pt) override
    {
        if (!IsMainThread() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
        // Over one of our windows the position comes from the window's own
        // events; elsewhere the desktop is asked.
        SDL_Window* focus = SDL_GetMouseFocus();
        if (focus == nullptr) {
            int gx = 0, gy = 0;
            SDL_GetGlobalMouseState(&gx, &gy);
            *pt = POINT{gx, gy};
            return true;
        }
        int x = 0, y = 0, wx = 0, wy = 0;
        SDL_GetMouseState(&x, &y);
        SDL_GetWindowPosition(focus, &wx, &wy);
        HWND hwnd = FindPresentedWindow(focus);
        const POINT p = hwnd ? WindowToPicture(hwnd, x, y) : POINT{x, y};
        *pt = POINT{wx + p.x, wy + p.y};
        return true;
    }

    bool IsActiveWindow(HWND hwnd) override
    {
        if (hwnd == nullptr) return false;
        if (!IsMainThread() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return GetFocus() == hwnd;
        SDL_Window* sdl = GetSdlWindow(hwnd);
        if (sdl == nullptr) return GetFocus() == hwnd;
        return SDL_GetKeyboardFocus() == sdl;
    }

    // The program's boxes are modal and block its thread, so there are none
    // while it draws.
    std::vector<RECT> OwnedWindowRects(HWND) override { return {}; }

    // The strip's height once the program has a menu.
    int MenuHeight() override { return MenuStripHeight(); }
};

std::atomic<DesktopBackend*> g_installed{nullptr};

} // namespace

DesktopBackend& SdlDesktopBackend()
{
    static SdlBackend backend;
    return backend;
}

DesktopBackend& GetDesktopBackend()
{
    DesktopBackend* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : SdlDesktopBackend();
}

void SetDesktopBackend(DesktopBackend* backend)
{
    g_installed.store(backend, std::memory_order_release);
}

bool GetCursorScreenPos(POINT* pt)
{
    if (pt == nullptr) return false;
    return GetDesktopBackend().CursorScreenPos(pt);
}

bool GetClientOrigin(HWND hwnd, POINT* pt)
{
    if (pt == nullptr) return false;
    if (IsMainThread()) {
        if (SDL_Window* sdl = GetSdlWindow(hwnd)) {
            int x = 0, y = 0;
            SDL_GetWindowPosition(sdl, &x, &y);
            *pt = POINT{x, y};
            return true;
        }
    }
    RECT rc;
    if (!GetWindowPlacement(hwnd, &rc)) return false;
    *pt = POINT{rc.left, rc.top};
    return true;
}

bool IsActiveWindow(HWND hwnd)
{
    return GetDesktopBackend().IsActiveWindow(hwnd);
}

std::vector<RECT> GetOwnedWindowRects(HWND hwnd)
{
    return GetDesktopBackend().OwnedWindowRects(hwnd);
}

} // namespace platform
