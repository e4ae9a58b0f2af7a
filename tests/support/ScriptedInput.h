#pragma once

// A mouse and a keyboard whose state a test sets frame by frame: the kit's
// own frame snapshots (CMouseEx, CKeyBase buffers) are kept, only where the
// state comes from differs.
#include "input/CKeyBase.h"
#include "input/CMouseEx.h"

#include <cstring>

// Update takes the pointer and buttons the test set (bit 0 right, bit 1
// left) as the real mouse takes them from the window, with its guard count.
class ScriptedMouse : public CMouseEx
{
  public:
    void Set(int x, int y, int buttons)
    {
        m_nX = x;
        m_nY = y;
        m_nButtons = buttons;
    }
    void SetButtons(int buttons) { m_nButtons = buttons; }
    void MoveTo(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    // The guard count left (2 after construction; each update lowers it).
    void SetGuard(int n) { m_nGuard = n; }
    // Reports the guard time whatever the count (the pushes and releases
    // still report): a mouse whose guard lasts longer than its own count.
    void SetReportedGuard(bool on) { m_bReportedGuard = on; }
    bool IsGuardTime() override { return m_bReportedGuard || CMouseEx::IsGuardTime(); }

    int Update() override
    {
        if (m_nGuard > 0) --m_nGuard;
        m_bPrevRButton = m_bLatchedRButton;
        m_bPrevLButton = m_bLatchedLButton;
        m_nLatchedX = m_nX;
        m_nLatchedY = m_nY;
        m_nLatchedButtons = m_nButtons;
        m_bLatchedRButton = (m_nButtons & 1) != 0;
        m_bLatchedLButton = (m_nButtons & 2) != 0;
        return 0;
    }
    int SetXY(int x, int y) override
    {
        MoveTo(x, y);
        m_nLatchedX = x;
        m_nLatchedY = y;
        return 0;
    }

  private:
    bool m_bReportedGuard = false;
    int m_nX = 0;
    int m_nY = 0;
    int m_nButtons = 0;
};

// A key device whose keys the test presses: each poll takes the table.
class ScriptedKeyboard : public CKeyBase
{
  public:
    void Press(int key) { m_byDown[key & 255] = 0x80; }
    void Release(int key) { m_byDown[key & 255] = 0; }
    void ReleaseAll() { std::memset(m_byDown, 0, sizeof m_byDown); }
    int GetKeyState() override
    {
        SwitchBuffer();
        std::memcpy(CurrentBuffer(), m_byDown, sizeof m_byDown);
        return 0;
    }

  private:
    unsigned char m_byDown[256] = {};
};
