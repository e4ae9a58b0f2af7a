#pragma once

#include "app/CWinHook.h"

class CAppMain;

// The main window's menu commands. For now it only sits in the window's hook
// list and handles no command: every message goes on to the other hooks.
class CMyMenu : public CWinHook
{
  public:
    // Keeps the application object and adds the hook to the main window's list.
    explicit CMyMenu(CAppMain* app);
    ~CMyMenu() override;
    CMyMenu(const CMyMenu&) = delete;
    CMyMenu& operator=(const CMyMenu&) = delete;

    // 0 for every message.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  private:
    CAppMain* m_lpApp;
};
