#include "platform/window/Desktop.h"

#include "platform/display/PictureViewport.h"
#include "platform/display/Presenter.h"
#include "platform/Thread.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <mutex>
#include <optional>

namespace platform {
namespace {

struct Hooks
{
    std::mutex lock;
    std::optional<POINT> cursor;
    int active = -1;
    std::vector<RECT> owned;
};

Hooks& TheHooks()
{
    static Hooks* hooks = new Hooks;
    return *hooks;
}

// Picture pixel of a window position: through the last present's viewport,
// or unchanged when nothing was presented.
POINT WindowToPicture(HWND hwnd, int x, int y)
{
    if (!GetPresentViewport(hwnd, nullptr, nullptr)) return POINT{x, y};
    return platform::WindowToPicture(GetPictureViewport(hwnd), POINT{x, y});
}

} // namespace

bool GetCursorScreenPos(POINT* pt)
{
    if (pt == nullptr) return false;
    {
        Hooks& h = TheHooks();
        std::lock_guard<std::mutex> guard(h.lock);
        if (h.cursor) {
            *pt = *h.cursor;
            return true;
        }
    }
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
    {
        Hooks& h = TheHooks();
        std::lock_guard<std::mutex> guard(h.lock);
        if (h.active >= 0) return h.active != 0;
    }
    if (hwnd == nullptr) return false;
    if (!IsMainThread() || SDL_WasInit(SDL_INIT_VIDEO) == 0) return GetFocus() == hwnd;
    SDL_Window* sdl = GetSdlWindow(hwnd);
    if (sdl == nullptr) return GetFocus() == hwnd;
    return SDL_GetKeyboardFocus() == sdl;
}

std::vector<RECT> GetOwnedWindowRects(HWND)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> guard(h.lock);
    return h.owned;
}

void SetCursorScreenPosForTest(const POINT* pt)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> guard(h.lock);
    if (pt)
        h.cursor = *pt;
    else
        h.cursor.reset();
}

void SetActiveWindowForTest(int active)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> guard(h.lock);
    h.active = active;
}

void SetOwnedWindowRectsForTest(const std::vector<RECT>& rects)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> guard(h.lock);
    h.owned = rects;
}

} // namespace platform
