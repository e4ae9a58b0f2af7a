#pragma once

#include "app/CCriticalSection.h"
#include "app/CWinHook.h"

#include <vector>

// The ordered hooks of one window and their lock, which is held while the
// hooks run (the window's own thread may enter it again from a hook).
class CWinHookList
{
  public:
    void Add(CWinHook* hook);
    // Removes every element holding the hook.
    void Remove(CWinHook* hook);
    // Hooks in order until one answers non-zero; when none does, the previous
    // window procedure (or the default one) answers. A hook may add or remove
    // hooks meanwhile: removed ones are not called any more, added ones see
    // the next message.
    LRESULT Dispatch(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, WNDPROC previous);
    int GetCount();

  private:
    std::vector<CWinHook*> m_hooks;
    CCriticalSection m_cs;
};
