#pragma once

#include "platform/window/Messages.h"
#include "app/AppWindowState.h"
#include "platform/window/Messages.h"

#include <string>

class CWinHook;

// Window services of the current thread's application, found through the
// registry (the state that needs no application is in AppWindowState.h).

// Adds a hook to (removes it from) the hook list of the current thread's
// application window; nothing when the thread has no application.
void AddWndProcHook(CWinHook* hook);
void RemoveWndProcHook(CWinHook* hook);
// The current thread's application window, null when the thread has none.
HWND GetAppHWnd();

// A modal message box over the application window (Shift-JIS texts), with the
// cursor shown while it is open unless the window keeps it hidden.
void ShowMessageBox(std::string caption, std::string text);
