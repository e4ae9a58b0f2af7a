#pragma once

#include "platform/window/Messages.h"

// A window-message hook. A window hands each message to its hooks in the order
// they were added; the first non-zero result ends the dispatch and becomes the
// window's answer, 0 lets the next hook see the message.
class CWinHook
{
  public:
    virtual ~CWinHook() = default;
    virtual LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) = 0;
};
