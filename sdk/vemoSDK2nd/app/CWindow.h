#pragma once

#include "app/CWinHook.h"
#include "app/CWinHookList.h"
#include "app/SWindowOption.h"

#include <atomic>
#include <string>

// One window with its hook list. Framed windows are centred on the desktop;
// in full screen the window covers it. The window is itself the first hook of
// its list: it hides on WM_DESTROY and follows minimise and restore.
class CWindow : public CWinHook
{
  public:
    CWindow() = default;
    ~CWindow() override;

    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // 0 success, 1 failure (logged, and said on standard error with the
    // reason).
    int Create(const SWindowOption& option, HWND parent = nullptr);
    // The procedure every window of the kit's class runs: the hook list.
    static LRESULT StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    // Moves a framed window (client position); 0 when moved or nothing to do.
    int SetWindowPos(int x, int y);
    void SetSize(int width, int height);
    // Follows the process-wide full-screen flag (after a display change).
    void ChangeScreen();
    void CalcWindowRect(RECT* rect, const SWindowOption& option);

    void SetCursorHidden(bool hidden);
    void ShowCursor(bool show);
    bool IsCursorShown() const { return m_bCursorShown; }
    // Whether the application has a screen (told by the registry when a screen
    // registers or goes): full screen without one, a hidden cursor stays hidden.
    void SetHasScreen(bool hasScreen) { m_bHasScreen = hasScreen; }

    static bool IsSystemClass(const std::string& className);

    HWND GetHWnd() const { return m_hWnd; }
    CWinHookList* GetHookList() { return &m_hookList; }
    bool IsMinimised() const { return m_bMinimised; }
    const SWindowOption& GetOption() const { return m_option; }

  private:
    std::atomic<HWND> m_hWnd{nullptr};
    bool m_bFullScreen = false;
    SWindowOption m_option;
    CWinHookList m_hookList;
    bool m_bCursorShown = true;
    bool m_bCursorHidden = false;
    bool m_bHasScreen = false;
    bool m_bHasMenu = false;
    bool m_bStyleDirty = false;
    WNDPROC m_pPreviousWndProc = nullptr;
    bool m_bMinimised = false;
};
