/*
 * Works with the X window behind an SDL window, reached through SDL's window-manager info. Both
 * requests do nothing with other video drivers. They are sent to the window manager through Xlib
 * and flushed at once.
 */
#include "platform/window/Activation.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// The X display and window behind an SDL window; false for other drivers.
bool X11WindowOf(SDL_Window* window, Display** display, Window* xwindow)
{
    if (window == nullptr) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // SDL_GetWindowWMInfo needs the version field filled in, which is why SDL_VERSION runs before
    // the call.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    *display = info.info.x11.display;
    *xwindow = info.info.x11.window;
    return *display != nullptr && *xwindow != 0;
}

// _NET_ACTIVE_WINDOW's source indication for a pager or a taskbar, that is a
// request the person made.
constexpr long kSourcePager = 2;

} // namespace

void AskNotToActivateWhenShown(SDL_Window* window)
{
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11WindowOf(window, &display, &xwindow)) return;
    // Xlib passes format-32 property data as longs, so the value is held in a long.
    const long userTime = 0;
    XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&userTime), 1);
    // The request is flushed so that it reaches the server before the window is shown, not at some
    // later flush.
    XFlush(display);
}

void ActivateWithoutRaising(SDL_Window* window)
{
    if (window == nullptr) return;
    // The SDL focus request comes first, so the keyboard focus moves even when the X request below
    // cannot be made.
    SDL_SetWindowInputFocus(window);
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11WindowOf(window, &display, &xwindow)) return;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = xwindow;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // l[0] is the source indication and l[1] the timestamp. CurrentTime stands in for a timestamp.
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    // The message goes to the root window with the substructure masks, which is where the window
    // manager listens for client requests about top-level windows.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(display);
}

} // namespace platform
