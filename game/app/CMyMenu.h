#pragma once

#include "app/CWinHook.h"

class IMenuOwner;

// The main window's menu commands, received as a window-message hook: quit,
// save, load and back to title after a Yes/No box (No the default), the
// display modes, the sound settings and the version dialog. Commands that
// affect the running game only raise the owner's requests; display and
// sound changes are made at once. Boxes and dialogs are modal: the frame
// loop stands still while one is open.
class CMyMenu : public CWinHook
{
  public:
    // Keeps the owner and adds the hook to the main window's list.
    explicit CMyMenu(IMenuOwner* owner);
    ~CMyMenu() override;
    CMyMenu(const CMyMenu&) = delete;
    CMyMenu& operator=(const CMyMenu&) = delete;

    // Handles WM_COMMAND 40001 to 40029; 0 for every message, so the other
    // hooks see it too.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // Full screen at 640 x 480, starting at the depth asked for (16, 24 or
    // 32; any other non-zero depth starts at 8) and going up to 32, then the
    // window; bpp 0: the window only. Records the display mode obtained and
    // marks it in the menu.
    void ChangeDisplayMode(int bpp);
    // The item of the mode (0, 8, 16, 24, 32) is checked and greyed, the
    // others unchecked and enabled; items the menu lacks are skipped.
    void CheckDisplayMenu(int mode);

  private:
    void OnCommand(HWND hWnd, int command);
    // A Yes/No box with No the default: true for Yes.
    bool Confirm(HWND hWnd, const char* text, const char* caption);
    void ShowVersion(HWND hWnd);
    void ShowSoundSettings(HWND hWnd);

    IMenuOwner* m_lpOwner;
};
