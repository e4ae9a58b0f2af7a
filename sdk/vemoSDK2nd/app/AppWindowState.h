#pragma once

// The process-wide window state that needs no application object: the
// full-screen flag, the desktop size and the input method. The look-ups of the
// current thread's application window are in AppWindow.h.

// The process-wide full-screen flag, written by the screen's display change.
bool IsFullScreen();
void SetFullScreenFlag(bool fullScreen);

// Desktop size in pixels.
void GetScreenSize(int& width, int& height);

// The input method on or off (each call only when the state changes).
void EnableIME();
void DisableIME();
