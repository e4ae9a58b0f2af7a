#include "game/input/CMyMouse.h"

int CMyMouse::GetXY(int& x, int& y)
{
    if (!m_bOverride) return CMouseEx::GetXY(x, y);
    x = m_nOverrideX;
    y = m_nOverrideY;
    return 0;
}

bool CMyMouse::IsRButton()
{
    return m_bOverride ? m_bOverrideRButton : CMouseEx::IsRButton();
}

int CMyMouse::Update()
{
    const int result = CMouseEx::Update();
    if (!m_bLatchedLButton) m_bLPushTaken = false;
    return result;
}

bool CMyMouse::IsLButton()
{
    if (m_bOverride) return m_bOverrideLButton;
    // Up, or down anew since the last snapshot: another press than the one
    // whose push was taken (for a mouse whose snapshots skip Update above).
    if (!m_bLatchedLButton || !m_bPrevLButton) m_bLPushTaken = false;
    return CMouseEx::IsLButton() && !m_bLPushTaken;
}

void CMyMouse::GetPushedButtons(bool& left, bool& right)
{
    if (!m_bOverride) {
        CMouseEx::GetPushedButtons(left, right);
        return;
    }
    left = m_bOverrideLButton;
    right = m_bOverrideRButton;
}

void CMyMouse::ResetPushed()
{
    CMouseEx::ResetPushed();
    if (m_bOverride) m_bOverrideLButton = m_bOverrideRButton = false;
}

int CMyMouse::SetXY(int x, int y)
{
    if (!m_bOverride) return CMouseEx::SetXY(x, y);
    m_nOverrideX = x;
    m_nOverrideY = y;
    return 0;
}

int CMyMouse::SetOverrideButtons(bool left, bool right)
{
    m_bOverrideLButton = left;
    m_bOverrideRButton = right;
    return 0;
}

void CMyMouse::TakePush()
{
    // The push is the button down now and up in the previous snapshot: the
    // previous snapshot takes the button's present state.
    m_bPrevLButton = m_bLatchedLButton;
    m_bLPushTaken = m_bLatchedLButton;
}
