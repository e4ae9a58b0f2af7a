/*
 * Tracks the mouse buttons from the window messages its hook receives, and reads the cursor
 * position on demand through the platform's picture-coordinate conversion. GetPushedButtons finds
 * push edges by comparing the live buttons with the copy it stored at its own last call.
 */
#include "input/CMouse.h"

#include "app/AppWindow.h"

#include "platform/display/PictureViewport.h"

CMouse::CMouse()
    : m_bRButton(false), m_bLButton(false), m_bPrevRButton(false), m_bPrevLButton(false),
      m_bKeepOutside(false)
{
    AddWndProcHook(this);
}

CMouse::~CMouse()
{
    RemoveWndProcHook(this);
}

LRESULT CMouse::WndProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    switch (uMsg) {
    case WM_MOUSEMOVE:
        // A move message carries the full button state, so it also corrects a button whose own
        // down or up message was missed.
        m_bLButton = (wParam & MK_LBUTTON) != 0;
        m_bRButton = (wParam & MK_RBUTTON) != 0;
        break;
    case WM_LBUTTONDOWN:
        m_bLButton = true;
        break;
    case WM_LBUTTONUP:
        m_bLButton = false;
        break;
    case WM_RBUTTONDOWN:
        m_bRButton = true;
        break;
    case WM_RBUTTONUP:
        m_bRButton = false;
        break;
    default:
        break;
    }
    return 0;
}

int CMouse::GetXY(int& x, int& y)
{
    const HWND hWnd = GetAppHWnd();
    POINT point{0, 0};
    platform::GetCursorPicturePos(hWnd, &point);
    x = point.x;
    y = point.y;
    // A cursor outside the picture clears both buttons, so a button is not left held while the
    // cursor is away; with a logical width of 640, x = 640 is already outside. A later button
    // message sets them again.
    if (!IsFullScreen() && !m_bKeepOutside) {
        const platform::PictureViewport viewport = platform::GetPictureViewport(hWnd);
        if (x < 0 || x >= viewport.logicalWidth || y < 0 || y >= viewport.logicalHeight)
            m_bRButton = m_bLButton = false;
    }
    return 0;
}

bool CMouse::IsRButton()
{
    return m_bRButton;
}

bool CMouse::IsLButton()
{
    return m_bLButton;
}

int CMouse::GetInfo(int& x, int& y, int& buttons)
{
    // The qualified call keeps CMouse's live position read even when a derived class overrides
    // GetXY; for example, both buttons down give 3.
    CMouse::GetXY(x, y);
    buttons = (m_bRButton ? 1 : 0) + (m_bLButton ? 2 : 0);
    return 0;
}

void CMouse::GetPushedButtons(bool& left, bool& right)
{
    left = m_bLButton && !m_bPrevLButton;
    right = m_bRButton && !m_bPrevRButton;
    // Storing after the comparison means each push is reported by one call only.
    m_bPrevRButton = m_bRButton;
    m_bPrevLButton = m_bLButton;
}

void CMouse::ResetPushed()
{
    m_bPrevRButton = m_bPrevLButton = false;
}

int CMouse::SetXY(int x, int y)
{
    platform::SetCursorPicturePos(GetAppHWnd(), POINT{x, y});
    return 0;
}

void CMouse::SetKeepOutside(bool keep)
{
    m_bKeepOutside = keep;
}
