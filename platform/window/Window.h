#pragma once

#include "platform/window/Messages.h"
#include "platform/Types.h"

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

// Windows and message queues for the kit.
//
// Every thread has its own message queue, made on first use. A window belongs
// to the thread that created it: messages posted to it go to that thread's
// queue and are handed to its window procedure by DispatchMessage; a message
// sent to it from another thread waits in that thread's queue until the owner
// next looks at its queue (GetMessage, PeekMessage or a SendMessage of its
// own), and the sender waits for the answer meanwhile, answering messages sent
// to itself.
//
// Windows created by the main thread are real SDL windows; SDL's events become
// messages for them whenever the main thread looks at its queue: the close
// button (and SIGINT/SIGTERM) WM_CLOSE, focus WM_ACTIVATE and WM_ACTIVATEAPP,
// minimise and restore WM_SIZE, exposure WM_PAINT, keys WM_KEYDOWN/WM_KEYUP
// with virtual-key codes, mouse moves, buttons and the wheel. Windows created
// by other threads (SDL's video is not theirs to use) have no surface on
// screen; everything else works for them too. A list box ("LISTBOX") keeps its
// lines and echoes each added line to standard error.
namespace platform {

// ---- message queue of the calling thread
// Posts to the window's owner thread (hwnd null: the calling thread). false
// when the window does not exist or its thread has ended.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Calls the window's procedure in its owner thread and returns its result; 0
// when the window does not exist or its thread ends before answering.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Waits for a posted message: 1, or 0 when it is the quit message.
int GetMessage(MSG* msg);
// Takes (remove) or looks at the next posted message; false when there is none.
bool PeekMessage(MSG* msg, bool remove);
LRESULT DispatchMessage(const MSG* msg);
// Kept for the pump's shape: keys arrive already translated, so this does nothing.
bool TranslateMessage(const MSG* msg);
// The calling thread's next GetMessage, once its queue is empty, returns 0.
void PostQuitMessage(int exitCode);

// ---- window classes and windows
// Registers a class name with its procedure; false for an empty name, a name
// already registered or a system class name.
bool RegisterWindowClass(const std::string& className, WNDPROC proc);
// The system classes, which exist without registration.
bool IsSystemClassName(const std::string& className);

// Creates a window of a registered or system class. caption is Shift-JIS. x
// and y may be CW_USEDEFAULT. Null on failure.
HWND CreateWindow(const std::string& className, const std::string& caption, DWORD style, int x, int y,
                  int width, int height, HWND parent);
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
// Test hook: the height GetMenuHeight answers.
void SetMenuHeightForTest(int height);

// Desktop size in pixels (640 x 480 when no display can be asked).
void GetScreenSize(int* width, int* height);

// Cursor display counter: the cursor shows while it is 0 or more. Returns the
// new count.
int ShowCursor(bool show);
// Text input (the input method) on or off.
void EnableTextInput(bool enable);

// A modal message box (UTF-8 converted from Shift-JIS). Without a display the
// text goes to standard error. A test may replace the box.
void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption);
void SetMessageBoxHandler(std::function<void(const std::string& text, const std::string& caption)> handler);

// The lines of a list box.
std::vector<std::string> GetListBoxLines(HWND hwnd);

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
