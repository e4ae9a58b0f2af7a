/*
 * On the main thread only, PumpSdlEvents drains SDL's event queue and turns each event into
 * messages posted to the window whose SDL id it carries. List box views, then the UI layer, get
 * each event first. Window events also update registry state (focus, the minimised flag, the
 * client origin) before posting. An activation requested from any thread through an atomic flag is
 * carried out on the main thread at the next pump.
 */
#include "platform/window/SdlEvents.h"

#include "platform/ui/ImGuiHost.h"
#include "platform/ui/ListBoxView.h"

#include "platform/Thread.h"
#include "platform/input/KeyScanCodes.h"
#include "platform/input/UiKeys.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/Window.h"
#include "platform/window/WindowRegistry.h"

#include <SDL.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// exchange reads and clears in one step, so each request activates at most once.
std::atomic<bool> g_activationRequested{false};

// Builds the MK_ bits from the live button and modifier state, with buttons filtered through
// DropUiMouseButtons.
WPARAM MouseKeyState()
{
    const Uint32 buttons = DropUiMouseButtons(SDL_GetMouseState(nullptr, nullptr));
    const SDL_Keymod mods = SDL_GetModState();
    WPARAM state = 0;
    if (buttons & SDL_BUTTON_LMASK) state |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) state |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) state |= MK_MBUTTON;
    if (mods & KMOD_SHIFT) state |= MK_SHIFT;
    if (mods & KMOD_CTRL) state |= MK_CONTROL;
    return state;
}

void Activate(HWND hwnd)
{
    SDL_Window* sdl = GetSdlWindow(hwnd);
    if (!sdl) return;
    SDL_ShowWindow(sdl);
    SDL_RestoreWindow(sdl);
    SDL_RaiseWindow(sdl);
    {
        std::lock_guard<std::mutex> guard(Windows().lock);
        if (auto rec = FindLocked(hwnd)) rec->visible = true;
    }
    // WM_SIZE is posted only when SetMinimised returns true, with the current client size.
    if (SetMinimised(hwnd, false)) PostMessage(hwnd, WM_SIZE, SIZE_RESTORED, ClientSizeParam(hwnd));
}

// The class background (black) of a window that nothing presents to yet.
void PaintBackground(const std::shared_ptr<WindowRecord>& rec)
{
    SDL_Renderer* renderer = nullptr;
    {
        std::lock_guard<std::mutex> guard(Windows().lock);
        // Nothing is painted once the renderer has been handed out or the window is being
        // destroyed; otherwise the renderer is made once and kept in the record.
        if (rec->rendererHandedOut || rec->destroying) return;
        if (rec->renderer == nullptr) rec->renderer = SDL_CreateRenderer(rec->sdl, -1, 0);
        renderer = rec->renderer;
    }
    if (renderer == nullptr) return;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
}

void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    auto rec = FindWindowBySdlId(e.windowID);
    if (!rec) return;
    HWND hwnd = rec->handle;
    switch (e.event) {
    // The close button only posts WM_CLOSE; the window stays until its procedure acts.
    case SDL_WINDOWEVENT_CLOSE:
        PostMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: {
        std::lock_guard<std::mutex> guard(Windows().lock);
        // Focus is recorded before the messages are posted: WM_ACTIVATEAPP then WM_ACTIVATE on
        // gain, the reverse order on loss.
        Windows().focus = hwnd;
    }
        PostMessage(hwnd, WM_ACTIVATEAPP, 1, 0);
        PostMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST: {
        // No window of the process has the focus until one gains it again.
        std::lock_guard<std::mutex> guard(Windows().lock);
        // Clearing only when this window still holds the focus keeps a gain already recorded for
        // another window.
        if (Windows().focus == hwnd) Windows().focus = nullptr;
    }
        PostMessage(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
        PostMessage(hwnd, WM_ACTIVATEAPP, 0, 0);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        if (SetMinimised(hwnd, true)) PostMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
        if (SetMinimised(hwnd, false)) PostMessage(hwnd, WM_SIZE, SIZE_RESTORED, ClientSizeParam(hwnd));
        break;
    case SDL_WINDOWEVENT_MOVED: {
        std::lock_guard<std::mutex> guard(Windows().lock);
        if (auto r = FindLocked(hwnd)) {
            // Only the origin is updated from the move.
            r->client.left = e.data1;
            r->client.top = e.data2;
        }
        break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
        // The window is cleared to black at once, and its procedure then gets WM_PAINT.
        PaintBackground(rec);
        PostMessage(hwnd, WM_PAINT, 0, 0);
        break;
    default:
        break;
    }
}

HWND WindowOfSdlId(Uint32 id)
{
    auto rec = FindWindowBySdlId(id);
    // Null for an unknown SDL id, and the event is then dropped.
    return rec ? rec->handle : nullptr;
}

void TranslateEvent(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT:
        // SIGINT/SIGTERM: ask every real window to close, as its close button would.
        for (HWND hwnd : RealTopLevelWindows())
            PostMessage(hwnd, WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT:
        TranslateWindowEvent(e.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        HWND hwnd = WindowOfSdlId(e.key.windowID);
        const WPARAM vk = VirtualKeyOfKeycode(e.key.keysym.sym);
        // Keys with no virtual-key code post nothing.
        if (!hwnd || vk == 0) break;
        const bool down = e.type == SDL_KEYDOWN;
        // A repeated key-down gives 0x40000001; a key-up gives 0xC0000001.
        DWORD flags = 1; // repeat count
        if (down && e.key.repeat) flags |= 1u << 30;
        if (!down) flags |= (1u << 30) | (1u << 31);
        PostMessage(hwnd, down ? WM_KEYDOWN : WM_KEYUP, vk, static_cast<LPARAM>(flags));
        break;
    }
    case SDL_MOUSEMOTION: {
        HWND hwnd = WindowOfSdlId(e.motion.windowID);
        if (hwnd) PostMessage(hwnd, WM_MOUSEMOVE, MouseKeyState(), MakeLParam(e.motion.x, e.motion.y));
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        HWND hwnd = WindowOfSdlId(e.button.windowID);
        if (!hwnd) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        if (e.button.button == SDL_BUTTON_LEFT) message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        if (e.button.button == SDL_BUTTON_RIGHT) message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        // Buttons other than left, right and middle post nothing.
        if (e.button.button == SDL_BUTTON_MIDDLE) message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        if (message) PostMessage(hwnd, message, MouseKeyState(), MakeLParam(e.button.x, e.button.y));
        break;
    }
    case SDL_MOUSEWHEEL: {
        HWND hwnd = WindowOfSdlId(e.wheel.windowID);
        if (!hwnd) break;
        int x = 0, y = 0;
        // The wheel event's position is not used; the current mouse position is taken instead.
        SDL_GetMouseState(&x, &y);
        const WPARAM wParam =
            MouseKeyState() | (static_cast<WPARAM>(static_cast<WORD>(e.wheel.y * WHEEL_DELTA)) << 16);
        PostMessage(hwnd, WM_MOUSEWHEEL, wParam, MakeLParam(x, y));
        break;
    }
    default:
        break;
    }
}

} // namespace

void PumpSdlEvents()
{
    if (!IsMainThread()) return;
    UpdateListBoxViews();
    // With neither real windows nor list box views on screen, SDL is not polled and activation
    // waits.
    if (!MainThreadHasRealWindows() && !ListBoxViewsOnScreen()) return;
    if (g_activationRequested.exchange(false)) {
        auto windows = RealTopLevelWindows();
        // The first entry of RealTopLevelWindows is the one activated.
        if (!windows.empty()) Activate(windows.front());
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The events of list boxes shown for other threads are theirs. What the
        // menu strip or an open menu uses is no message of the window; a key or
        // button it took stays away from the game until released.
        if (ListBoxViewTakesEvent(e)) continue;
        const bool taken = UiTakesEvent(e);
        // NoteUiInput sees every event the list box views left, and whether the UI took it.
        NoteUiInput(e, taken);
        if (!taken) TranslateEvent(e);
    }
    // The open menu runs once per pump, after the queue is drained.
    RunOpenMenu();
}

void RequestActivationOnPump()
{
    g_activationRequested = true;
}

} // namespace platform
