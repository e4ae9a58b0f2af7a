#pragma once

// A mouse and a keyboard whose state a test sets frame by frame: the kit's
// own frame snapshots (CMouseEx, CKeyBase buffers) are kept, only where the
// state comes from differs.
#include "input/CKeyBase.h"
#include "input/CMouseEx.h"

#include <cstring>

// Update takes the pointer and buttons the test set (bit 0 right, bit 1
// left) as the real mouse takes them from the window, with its guard count.
// Base is the kit's mouse or a mouse derived from it (the game's).
template <class Base> class ScriptedMouseOf : public Base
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
    void SetGuard(int n) { this->m_nGuard = n; }
    // Reports the guard time whatever the count (the pushes and releases
    // still report): a mouse whose guard lasts longer than its own count.
    void SetReportedGuard(bool on) { m_bReportedGuard = on; }
    bool IsGuardTime() override { return m_bReportedGuard || Base::IsGuardTime(); }

    int Update() override
    {
        if (this->m_nGuard > 0) --this->m_nGuard;
        this->m_bPrevRButton = this->m_bLatchedRButton;
        this->m_bPrevLButton = this->m_bLatchedLButton;
        this->m_nLatchedX = m_nX;
        this->m_nLatchedY = m_nY;
        this->m_nLatchedButtons = m_nButtons;
        this->m_bLatchedRButton = (m_nButtons & 1) != 0;
        this->m_bLatchedLButton = (m_nButtons & 2) != 0;
        return 0;
    }
    int SetXY(int x, int y) override
    {
        MoveTo(x, y);
        this->m_nLatchedX = x;
        this->m_nLatchedY = y;
        return 0;
    }

  private:
    bool m_bReportedGuard = false;
    int m_nX = 0;
    int m_nY = 0;
    int m_nButtons = 0;
};

using ScriptedMouse = ScriptedMouseOf<CMouseEx>;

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
