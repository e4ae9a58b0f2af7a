#pragma once

#include "platform/window/Messages.h"

// The message queue of the calling thread.
//
// Every thread has its own message queue, made on first use. A window belongs
// to the thread that created it: messages posted to it go to that thread's
// queue and are handed to its window procedure by DispatchMessage; a message
// sent to it from another thread waits in that thread's queue until the owner
// next looks at its queue (GetMessage, PeekMessage or a SendMessage of its
// own), and the sender waits for the answer meanwhile, answering messages sent
// to itself. When the main thread looks at its queue, SDL's waiting events
// become messages for its windows first (platform/window/SdlEvents.h).
namespace platform {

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

// Makes the calling thread's queue now (a window's owner has one from its
// creation on, so messages posted to the window are kept).
void EnsureMessageQueue();

} // namespace platform
