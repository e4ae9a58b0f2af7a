/*
 * Implements the window calls over the shared registry: classes and parents are checked under its
 * lock, a record is built, and only the main thread's top-level windows get an SDL window and
 * renderer; later calls on a window touch SDL only for those. Handles come from a counter and map
 * to shared records, so a caller holding a record keeps it alive while the window is destroyed.
 * Failures of registration and creation leave their reason in a per-thread string for
 * LastWindowError. Window procedures run outside the lock, after the record is in the map
 * (WM_CREATE) or while it is marked as being destroyed (WM_DESTROY, WM_NCDESTROY).
 */
#include "platform/window/Window.h"

#include "platform/Sdl.h"
#include "platform/Thread.h"
#include "platform/text/TextCodec.h"
#include "platform/ui/ListBoxView.h"
#include "platform/window/DesktopBackend.h"
#include "platform/window/Icon.h"
#include "platform/window/ListBox.h"
#include "platform/window/SdlEvents.h"
#include "platform/window/WindowRegistry.h"

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace platform {
namespace {

// Class names that CreateWindow accepts without registration and RegisterWindowClass refuses,
// matched exactly, case included; in CreateWindow LISTBOX gets the list box procedure and the rest
// get DefWindowProc, which acts only on WM_CLOSE.
const char* const kSystemClasses[] = {"BUTTON",    "COMBOBOX",  "EDIT",  "LISTBOX",
                                      "MDICLIENT", "SCROLLBAR", "STATIC"};

// The reason of the calling thread's last failed registration or creation.
thread_local std::string t_windowError;

// Stores the reason and yields the failure value, so each refusal is a single return statement.
bool RefuseClass(std::string why)
{
    t_windowError = std::move(why);
    return false;
}

HWND RefuseWindow(std::string why)
{
    t_windowError = std::move(why);
    return nullptr;
}

// SDL's message for the failure that has just happened.
std::string VideoError()
{
    const char* why = SdlError();
    // A null or empty SDL message is replaced, so LastWindowError is never empty after a failure
    // of the video driver.
    return why != nullptr && *why != '\0' ? why : "the video driver gave no reason";
}

} // namespace

// ---- classes and windows

bool IsSystemClassName(const std::string& className)
{
    for (const char* name : kSystemClasses)
        if (className == name) return true;
    return false;
}

bool RegisterWindowClass(const std::string& className, WNDPROC proc)
{
    // Cleared first so that a successful registration leaves LastWindowError empty.
    t_windowError.clear();
    if (className.empty()) return RefuseClass("a window class needs a name");
    // Built piece by piece: g++ 12 at -O2 warns of an overlap (-Wrestrict)
    // in the one-expression concatenation.
    std::string name = "\"";
    name += SjisToUtf8(className);
    name += '"';
    if (IsSystemClassName(className)) return RefuseClass("the window class " + name + " is a system class");
    std::lock_guard<std::mutex> guard(Windows().lock);
    // emplace leaves an existing entry untouched, so a second registration of a name keeps the
    // first procedure and fails.
    if (!Windows().classes.emplace(className, proc).second)
        return RefuseClass("the window class " + name + " is registered already");
    return true;
}

std::string LastWindowError()
{
    return t_windowError;
}

HWND CreateWindow(const std::string& className, const std::string& caption, DWORD style, int x, int y,
                  int width, int height, HWND parent)
{
    // Cleared first, as in RegisterWindowClass, so success reads as an empty error.
    t_windowError.clear();
    auto rec = std::make_shared<WindowRecord>();
    {
        // The procedure and the parent are checked under the lock, which is then dropped while SDL
        // works; other calls see the record only once it is put in the map further down.
        std::lock_guard<std::mutex> guard(Windows().lock);
        if (IsSystemClassName(className)) {
            rec->proc = className == "LISTBOX" ? &ListBoxProc : &DefWindowProc;
        } else {
            auto it = Windows().classes.find(className);
            if (it == Windows().classes.end())
                return RefuseWindow("no window class \"" + SjisToUtf8(className) + "\" is registered");
            rec->proc = it->second;
        }
        if (parent != nullptr && !FindLocked(parent)) return RefuseWindow("the parent window does not exist");
    }
    // The creating thread becomes the owner, so it needs its message queue before any message for
    // the window can reach it.
    EnsureMessageQueue();
    rec->owner = CurrentThreadId();
    rec->className = className;
    rec->style = style;
    rec->parent = parent;
    rec->visible = (style & WS_VISIBLE) != 0;
    const bool topLevel = parent == nullptr;
    // Example: a top-level window at CW_USEDEFAULT gets (32, 48); a child at CW_USEDEFAULT gets
    // (0, 0).
    if (x == CW_USEDEFAULT) x = topLevel ? kDefaultWindowX : 0;
    if (y == CW_USEDEFAULT) y = topLevel ? kDefaultWindowY : 0;
    // client holds left, top, width and height rather than edges: right and bottom are the size,
    // clamped at 0, and GetWindowPlacement turns them into edges.
    rec->client = RECT{x, y, std::max(width, 0), std::max(height, 0)};

    // Only the main thread's top-level windows get an SDL window; children and other threads'
    // windows exist only as records.
    if (IsMainThread() && parent == nullptr) {
        // Stops SDL from raising its quit event by itself when its last window closes.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // Each real window holds one video acquisition, given back in DestroyWindow, or just below
        // when the window cannot be made.
        if (!AcquireVideo()) return RefuseWindow(VideoError());
        // Made hidden and at least 1 by 1 pixel even when the record keeps a size of 0; it is
        // shown only after WM_CREATE.
        rec->sdl = SDL_CreateWindow(SjisToUtf8(caption).c_str(), x, y, std::max(width, 1),
                                    std::max(height, 1), SDL_WINDOW_HIDDEN);
        if (rec->sdl == nullptr) {
            // Taken before the release, whose SDL calls may replace it.
            std::string why = VideoError();
            ReleaseVideo();
            return RefuseWindow(std::move(why));
        }
        // The renderer is made while the window is hidden: SDL replaces the
        // system window when its renderer needs other window flags (OpenGL),
        // and a window replaced after it is shown flickers and changes its id.
        rec->renderer = SDL_CreateRenderer(rec->sdl, -1, 0);
        // The id lets FindWindowBySdlId map SDL's events back to this record. A failed renderer
        // does not fail the creation: GetSdlRenderer tries again.
        rec->sdlId = SDL_GetWindowID(rec->sdl);
        ShowClassIcon(className, rec->sdl);
        // The record takes SDL's actual position, which can differ from the one asked for.
        int px = 0, py = 0;
        SDL_GetWindowPosition(rec->sdl, &px, &py);
        rec->client.left = px;
        rec->client.top = py;
    }

    HWND hwnd;
    {
        std::lock_guard<std::mutex> guard(Windows().lock);
        // Handles start at 0x10000 and grow by 4 per window, so later windows sort after earlier
        // ones in the map.
        hwnd = reinterpret_cast<HWND>(Windows().nextHandle);
        Windows().nextHandle += 4;
        rec->handle = hwnd;
        Windows().windows[reinterpret_cast<std::uintptr_t>(hwnd)] = rec;
        // realWindows counts records with an SDL window; MainThreadHasRealWindows reads it.
        if (rec->sdl) ++Windows().realWindows;
    }
    // SDL's windows are the main thread's: a list box of another thread (the
    // debug window) is shown by the main thread on its behalf.
    if (!rec->sdl && parent == nullptr && rec->proc == &ListBoxProc)
        AddListBoxView(hwnd, SjisToUtf8(caption));
    // Called after the record is in the map, so the procedure can use the handle with every window
    // call; its result is ignored, so WM_CREATE cannot fail the creation.
    CallProc(hwnd, WM_CREATE, 0, 0);
    // Shown after WM_CREATE, and only when WS_VISIBLE was asked for; otherwise a later ShowWindow
    // shows it.
    if (rec->sdl && rec->visible) SDL_ShowWindow(rec->sdl);
    return hwnd;
}

bool DestroyWindow(HWND hwnd)
{
    {
        // The destroying flag, set under the lock, makes a second DestroyWindow for the same
        // handle, for example from its own WM_DESTROY, return false instead of running the
        // teardown twice.
        std::lock_guard<std::mutex> guard(Windows().lock);
        auto rec = FindLocked(hwnd);
        if (!rec || rec->destroying) return false;
        rec->destroying = true;
    }
    // The record stays in the map during both messages, so the procedure can still read its user
    // data and placement.
    CallProc(hwnd, WM_DESTROY, 0, 0);
    CallProc(hwnd, WM_NCDESTROY, 0, 0);
    std::shared_ptr<WindowRecord> rec;
    {
        std::lock_guard<std::mutex> guard(Windows().lock);
        // Looked up again: the map entry is erased here, and this shared pointer keeps the SDL
        // objects reachable for release outside the lock.
        rec = FindLocked(hwnd);
        Windows().windows.erase(reinterpret_cast<std::uintptr_t>(hwnd));
        // A destroyed focus window leaves no focus rather than a dead handle.
        if (Windows().focus == hwnd) Windows().focus = nullptr;
        if (rec && rec->sdl) --Windows().realWindows;
    }
    RemoveListBoxView(hwnd);
    // The renderer goes before its window, then the video acquisition taken in CreateWindow is
    // given back.
    if (rec && rec->sdl) {
        ForgetWindowIcon(rec->sdl);
        if (rec->renderer) SDL_DestroyRenderer(rec->renderer);
        SDL_DestroyWindow(rec->sdl);
        ReleaseVideo();
    }
    return true;
}

bool IsWindow(HWND hwnd)
{
    return FindWindow(hwnd) != nullptr;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM, LPARAM)
{
    // Only WM_CLOSE has a default action; every other message returns 0.
    if (message == WM_CLOSE) DestroyWindow(hwnd);
    return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null procedure answers 0, as CallProc does.
    return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    if (!rec) return nullptr;
    // Each setter returns the previous value, or 0 or null for an unknown handle, which a caller
    // cannot tell from a stored 0.
    WNDPROC previous = rec->proc;
    rec->proc = proc;
    return previous;
}

std::intptr_t SetWindowUserData(HWND hwnd, std::intptr_t value)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    if (!rec) return 0;
    std::intptr_t previous = rec->userData;
    rec->userData = value;
    return previous;
}

std::intptr_t GetWindowUserData(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    return rec ? rec->userData : 0;
}

DWORD SetWindowStyle(HWND hwnd, DWORD style)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    if (!rec) return 0;
    DWORD previous = rec->style;
    rec->style = style;
    return previous;
}

DWORD GetWindowStyle(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    return rec ? rec->style : 0;
}

DWORD GetWindowThreadId(HWND hwnd)
{
    return WindowOwnerThread(hwnd);
}

bool ShowWindow(HWND hwnd, int command)
{
    auto rec = FindWindow(hwnd);
    if (!rec) return false;
    // Off the main thread only the record changes, even for a window that has an SDL window.
    SDL_Window* sdl = IsMainThread() ? rec->sdl : nullptr;
    bool wasVisible;
    {
        std::lock_guard<std::mutex> guard(Windows().lock);
        wasVisible = rec->visible;
        // Every command but SW_HIDE counts as visible, SW_MINIMIZE included; the old value is what
        // is returned.
        rec->visible = command != SW_HIDE;
    }
    switch (command) {
    case SW_HIDE:
        if (sdl) SDL_HideWindow(sdl);
        break;
    case SW_MINIMIZE:
        if (sdl) SDL_MinimizeWindow(sdl);
        // WM_SIZE is sent only when the minimised state really changes, so repeated SW_MINIMIZE
        // calls send it once.
        if (SetMinimised(hwnd, true)) SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        if (sdl) {
            SDL_ShowWindow(sdl);
            SDL_RestoreWindow(sdl);
        }
        // A restore reports the client size in lParam, e.g. MakeLParam(640, 480) for a 640 by 480
        // window.
        if (SetMinimised(hwnd, false)) SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, ClientSizeParam(hwnd));
        break;
    default:
        // Any other command only shows the SDL window and leaves the minimised state alone.
        if (sdl) SDL_ShowWindow(sdl);
        break;
    }
    return wasVisible;
}

bool IsWindowVisible(HWND hwnd)
{
    auto rec = FindWindow(hwnd);
    if (!rec) return false;
    std::lock_guard<std::mutex> guard(Windows().lock);
    return rec->visible;
}

bool IsIconic(HWND hwnd)
{
    auto rec = FindWindow(hwnd);
    if (!rec) return false;
    std::lock_guard<std::mutex> guard(Windows().lock);
    return rec->minimised;
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    (void)insertAfter;
    auto rec = FindWindow(hwnd);
    if (!rec) return false;
    SDL_Window* sdl = IsMainThread() ? rec->sdl : nullptr;
    {
        std::lock_guard<std::mutex> guard(Windows().lock);
        // Each flag skips its half for the record and for SDL alike; the record keeps sizes of 0,
        // while SDL gets at least 1.
        if (!(flags & SWP_NOMOVE)) {
            rec->client.left = x;
            rec->client.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            rec->client.right = std::max(width, 0);
            rec->client.bottom = std::max(height, 0);
        }
    }
    if (sdl) {
        if (!(flags & SWP_NOSIZE)) SDL_SetWindowSize(sdl, std::max(width, 1), std::max(height, 1));
        if (!(flags & SWP_NOMOVE)) SDL_SetWindowPosition(sdl, x, y);
    }
    return true;
}

bool GetWindowPlacement(HWND hwnd, RECT* rect)
{
    auto rec = FindWindow(hwnd);
    if (!rec || rect == nullptr) return false;
    std::lock_guard<std::mutex> guard(Windows().lock);
    *rect = RECT{rec->client.left, rec->client.top, rec->client.left + rec->client.right,
                 rec->client.top + rec->client.bottom};
    return true;
}

HWND SetFocus(HWND hwnd)
{
    auto rec = FindWindow(hwnd);
    std::lock_guard<std::mutex> guard(Windows().lock);
    HWND previous = Windows().focus;
    // Keyboard focus belongs to each thread's own windows: a window of another
    // thread that has no system window (the debug window's list) does not take
    // it from a system window, whose keys would then read as up.
    const auto current = previous ? FindLocked(previous) : nullptr;
    // Example: the main thread's SDL window has the focus and the debug thread's list box asks for
    // it; rec has no sdl, current has one and the owners differ, so the focus stays. A null or
    // unknown hwnd changes nothing either; the previous focus is returned in every case.
    const bool keep = rec && !rec->sdl && current && current->sdl && current->owner != rec->owner;
    if (rec && !keep) Windows().focus = hwnd;
    return previous;
}

HWND GetFocus()
{
    std::lock_guard<std::mutex> guard(Windows().lock);
    return Windows().focus;
}

void AdjustWindowRect(RECT* rect, DWORD, bool hasMenu)
{
    // Only the top edge moves, up by the menu height; with no menu or a null rect nothing changes.
    if (rect != nullptr && hasMenu) rect->top -= GetMenuHeight();
}

int GetMenuHeight()
{
    return GetDesktopBackend().MenuHeight();
}

void GetScreenSize(int* width, int* height)
{
    int w = 0, h = 0;
    {
        std::lock_guard<std::mutex> guard(Windows().lock);
        w = Windows().screenWidth;
        h = Windows().screenHeight;
    }
    // A successful query is cached in the registry; a failed one leaves 0, so a later call asks
    // again, and only the main thread ever asks.
    if (w == 0 && IsMainThread() && AcquireVideo()) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            w = mode.w;
            h = mode.h;
            std::lock_guard<std::mutex> guard(Windows().lock);
            Windows().screenWidth = w;
            Windows().screenHeight = h;
        }
        ReleaseVideo();
    }
    // The 640 by 480 fallback is not cached.
    if (w == 0) {
        w = 640;
        h = 480;
    }
    if (width) *width = w;
    if (height) *height = h;
}

int ShowCursor(bool show)
{
    int count;
    {
        std::lock_guard<std::mutex> guard(Windows().lock);
        // Starts at 0: ShowCursor(false) makes it -1 and hides the cursor, ShowCursor(true) brings
        // it back to 0 and shows it. The count changes even when SDL is not told.
        count = Windows().cursorCount += show ? 1 : -1;
    }
    if (MainThreadHasRealWindows()) SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return count;
}

void EnableTextInput(bool enable)
{
    // Off the main thread, or while it has no real window, the request is dropped rather than
    // saved for later.
    if (!MainThreadHasRealWindows()) return;
    if (enable)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

SDL_Window* GetSdlWindow(HWND hwnd)
{
    // Unlike GetSdlRenderer, any thread gets the pointer.
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    return rec ? rec->sdl : nullptr;
}

SDL_Renderer* GetSdlRenderer(HWND hwnd)
{
    if (!IsMainThread()) return nullptr;
    std::lock_guard<std::mutex> guard(Windows().lock);
    auto rec = FindLocked(hwnd);
    if (!rec || !rec->sdl) return nullptr;
    // Made here when the attempt in CreateWindow failed.
    if (rec->renderer == nullptr) rec->renderer = SDL_CreateRenderer(rec->sdl, -1, 0);
    // From now on the record is flagged so that the background is no longer the platform's to
    // paint.
    if (rec->renderer) rec->rendererHandedOut = true;
    return rec->renderer;
}

bool RequestActivation()
{
    // Any thread may ask, since the check needs only the registry; the activation itself waits for
    // the main thread's next pump.
    if (RealTopLevelWindows().empty()) return false;
    RequestActivationOnPump();
    return true;
}

} // namespace platform
