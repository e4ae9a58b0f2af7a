#pragma once

#include "platform/window/MessageQueue.h"
#include "platform/window/Messages.h"
#include "platform/Types.h"

#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

// Windows for the kit: window classes, windows and their placement, focus,
// cursor, text input and the desktop's size.
//
// Messages reach windows through the message queue of the thread that created
// them (platform/window/MessageQueue.h). Windows created by the main thread
// are real SDL windows, whose events become messages
// (platform/window/SdlEvents.h); windows created by other threads (SDL's video
// is not theirs to use) have no surface on screen, except top-level list
// boxes, which the main thread shows for them (platform/ui/ListBoxView.h);
// everything else works for them too. The list box class is in
// platform/window/ListBox.h, message boxes in platform/window/MessageBox.h,
// window classes' icons in platform/window/Icon.h.
namespace platform {

// ---- window classes and windows
// Registers a class name with its procedure; false for an empty name, a name
// already registered or a system class name.
bool RegisterWindowClass(const std::string& className, WNDPROC proc);
// The system classes, which exist without registration.
bool IsSystemClassName(const std::string& className);

// Where a top-level window made at CW_USEDEFAULT goes: near the desktop's
// top-left corner, where a desktop puts a new window, with room above and to
// the left for a window manager's frame. (SDL's own default is the middle of
// the screen, where the game's window is.)
constexpr int kDefaultWindowX = 32;
constexpr int kDefaultWindowY = 48;

// Creates a window of a registered or system class. caption is Shift-JIS. x
// and y may be CW_USEDEFAULT (a top-level window then goes to the default
// place above, a child window to its parent's origin). Null on failure.
HWND CreateWindow(const std::string& className, const std::string& caption, DWORD style, int x, int y,
                  int width, int height, HWND parent);
// Why the calling thread's last RegisterWindowClass or CreateWindow failed,
// in UTF-8: for a window the system could not make, the video driver's own
// message as it stood at the failure (no display, a refused connection...);
// else what was wrong with the request. Empty when that call succeeded.
std::string LastWindowError();
// Sends WM_DESTROY and WM_NCDESTROY, then the handle is gone.
bool DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Replace the window's procedure; the previous one is returned.
WNDPROC SetWindowProc(HWND hwnd, WNDPROC proc);
// The pointer-sized value a window carries for its owner.
std::intptr_t SetWindowUserData(HWND hwnd, std::intptr_t value);
std::intptr_t GetWindowUserData(HWND hwnd);
DWORD SetWindowStyle(HWND hwnd, DWORD style);
DWORD GetWindowStyle(HWND hwnd);
DWORD GetWindowThreadId(HWND hwnd);

bool ShowWindow(HWND hwnd, int command);
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);
// Moves and sizes the window's client area (flags SWP_NOMOVE, SWP_NOSIZE,
// SWP_NOZORDER); insertAfter null or HWND_NOTOPMOST.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// Client-area position and size.
bool GetWindowPlacement(HWND hwnd, RECT* rect);
// The focus window: the last one made the focus or given the input focus
// by the system; none once it lost the input focus (keys read as up then).
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Turns a client rectangle into the window rectangle: the frame is the
// desktop's, outside our rectangle, so only a menu strip adds to it.
void AdjustWindowRect(RECT* rect, DWORD style, bool hasMenu);
// Height of the menu strip over the picture (0: the game has no menu yet).
int GetMenuHeight();

// Desktop size in pixels (640 x 480 when no display can be asked).
void GetScreenSize(int* width, int* height);

// Cursor display counter: the cursor shows while it is 0 or more. Returns the
// new count.
int ShowCursor(bool show);
// Text input (the input method) on or off.
void EnableTextInput(bool enable);

// The SDL window behind a real window (null for the others), for the screen.
SDL_Window* GetSdlWindow(HWND hwnd);
// The window's renderer (main thread; made on first use). Until it is asked
// for, the platform paints the window's background black when it is exposed;
// afterwards painting is the caller's.
SDL_Renderer* GetSdlRenderer(HWND hwnd);

// Asks the process to show its first real window normally and bring it to the
// front (done by the main thread when it next looks at its queue). false when
// the process has no real window.
bool RequestActivation();

} // namespace platform
