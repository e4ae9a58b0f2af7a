#pragma once

#include "app/CWinHook.h"

// The mouse as the game sees it: the live cursor position in the game's
// picture coordinates (640 x 480 however the window is scaled) and the button
// states the application window's mouse messages carry. Buttons as a value:
// bit 0 right, bit 1 left.
class CMouse : public CWinHook
{
  public:
    // Hooks itself into the current thread's application window.
    CMouse();
    ~CMouse() override;

    // Follows the button messages; always 0.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The cursor position; 0. In a window (not full screen), unless outside
    // positions are kept, a cursor found outside the picture releases both
    // buttons.
    virtual int GetXY(int& x, int& y);
    virtual bool IsRButton();
    virtual bool IsLButton();
    // Position and button value; 0.
    virtual int GetInfo(int& x, int& y, int& buttons);
    // The buttons pushed since the last call.
    virtual void GetPushedButtons(bool& left, bool& right);
    // A button held now counts as pushed at the next query.
    virtual void ResetPushed();
    // Moves the cursor to a picture point; 0.
    virtual int SetXY(int x, int y);
    virtual void SetKeepOutside(bool keep);

  protected:
    bool m_bRButton;
    bool m_bLButton;
    bool m_bPrevRButton;
    bool m_bPrevLButton;
    bool m_bKeepOutside;
};
