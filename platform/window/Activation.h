#pragma once

struct SDL_Window;

// Which top-level window the desktop marks active: under X the window
// manager decides it (it names it in _NET_ACTIVE_WINDOW and draws its frame
// so), apart from the keyboard focus, which a program can move itself.
//
// A window of the program's own making that the person did not open (the
// debug window) should not take the activation from the game's window: the
// first call below asks for that; window managers that activate every new
// window anyway (evilwm) are answered by the second, once the new window got
// the activation.
namespace platform {

// Before the window is first shown: asks the window manager not to activate
// it when it appears (under X the convention of a user time of 0).
void AskNotToActivateWhenShown(SDL_Window* window);

// Makes the window the active one with the keyboard focus, without raising
// it over the others. Under X the request goes to the window manager as a
// pager's (source 2): a request marked as the application's own is the kind
// that a window manager refuses to keep programs from stealing the focus
// (evilwm ignores it). Without a window manager, or with another video
// driver, the window gets the keyboard focus only.
void ActivateWithoutRaising(SDL_Window* window);

} // namespace platform
