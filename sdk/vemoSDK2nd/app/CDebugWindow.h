#pragma once

#include "app/CAppBase.h"

// A list-box window of its own thread that shows lines of debug output (on
// this system the lines also go to standard error). It opens on the first
// output and is stopped and deleted when the main application ends; closed by
// its close box, its thread ends and later output opens no other window. It
// appears where the desktop puts a new window, toward the screen's top-left,
// clear of the middle of the game's centred picture, and the game's window
// stays the active one with the keys.
class CDebugWindow : public CAppBase
{
  public:
    ~CDebugWindow() override;
    int OnPreCreate(SWindowOption& option) override;

    // Adds one line (one trailing newline dropped) and scrolls to it; nothing
    // when the window has no handle.
    static void Out(CDebugWindow* window, const char* text);

    // The process's debug window, null until opened.
    static CDebugWindow* GetInstance();
    // Deletes the debug window (waiting for its thread).
    static void DeleteInstance();
};

// Opens the debug window when it is not open. It needs the main application:
// without one nothing is opened.
void OpenDebugWindow();
// printf-style output to the debug window (511 characters at most) and to
// standard error; without a window (no main application, or the window was
// closed) to standard error only.
void DebugWindowOut(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
