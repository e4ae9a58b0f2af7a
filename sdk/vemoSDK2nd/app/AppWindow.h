#pragma once

#include "platform/window/Messages.h"

#include <string>

class CWinHook;

// Window services of the current thread's application.

// Adds a hook to (removes it from) the hook list of the current thread's
// application window; nothing when the thread has no application.
void AddWndProcHook(CWinHook* hook);
void RemoveWndProcHook(CWinHook* hook);
// The current thread's application window, null when the thread has none.
HWND GetAppHWnd();

// The process-wide full-screen flag, written by the screen's display change.
bool IsFullScreen();
void SetFullScreenFlag(bool fullScreen);

// Desktop size in pixels.
void GetScreenSize(int& width, int& height);

// The input method on or off (each call only when the state changes).
void EnableIME();
void DisableIME();

// A modal message box over the application window (Shift-JIS texts), with the
// cursor shown while it is open unless the window keeps it hidden.
void ShowMessageBox(std::string caption, std::string text);
