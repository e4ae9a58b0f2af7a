/*
 * Latches CMouse's live state into a per-frame snapshot and finds push and release edges between
 * consecutive Updates. Here m_bPrevRButton and m_bPrevLButton hold the previous snapshot, not
 * GetPushedButtons's copy. Update reads through CMouse::GetInfo, so the live position check still
 * applies, including the clearing of buttons outside the picture.
 */
#include "input/CMouseEx.h"

CMouseEx::CMouseEx()
    : m_bLatchedRButton(false), m_bLatchedLButton(false), m_nLatchedButtons(0), m_nLatchedX(0),
      m_nLatchedY(0), m_nGuard(2)
{
}

int CMouseEx::Update()
{
    // The guard is lowered before the edges are taken: starting at 2, the first update leaves 1
    // and the second leaves 0, so edges are reported from the second update on.
    if (m_nGuard > 0) --m_nGuard;
    m_bPrevRButton = m_bLatchedRButton;
    m_bPrevLButton = m_bLatchedLButton;
    CMouse::GetInfo(m_nLatchedX, m_nLatchedY, m_nLatchedButtons);
    m_bLatchedRButton = (m_nLatchedButtons & 1) != 0;
    m_bLatchedLButton = (m_nLatchedButtons & 2) != 0;
    return 0;
}

int CMouseEx::GetXY(int& x, int& y)
{
    x = m_nLatchedX;
    y = m_nLatchedY;
    return 0;
}

bool CMouseEx::IsRButton()
{
    return m_bLatchedRButton;
}

bool CMouseEx::IsLButton()
{
    return m_bLatchedLButton;
}

int CMouseEx::GetInfo(int& x, int& y, int& buttons)
{
    x = m_nLatchedX;
    y = m_nLatchedY;
    buttons = m_nLatchedButtons;
    return 0;
}

void CMouseEx::GetPushedButtons(bool& left, bool& right)
{
    // Unlike IsLPush and IsRPush, this ignores the guard, and it stores nothing, so repeated calls
    // in one frame give the same answer.
    left = m_bLatchedLButton && !m_bPrevLButton;
    right = m_bLatchedRButton && !m_bPrevRButton;
}

void CMouseEx::ResetPushed()
{
    // Clearing both the latched and the previous buttons makes a button that is still held report
    // a push at the next Update.
    m_bLatchedRButton = m_bLatchedLButton = false;
    m_bPrevRButton = m_bPrevLButton = false;
}

int CMouseEx::SetXY(int x, int y)
{
    m_nLatchedX = x;
    m_nLatchedY = y;
    return CMouse::SetXY(x, y);
}

bool CMouseEx::IsRPush()
{
    return m_bLatchedRButton && !m_bPrevRButton && m_nGuard == 0;
}

bool CMouseEx::IsLPush()
{
    return m_bLatchedLButton && !m_bPrevLButton && m_nGuard == 0;
}

int CMouseEx::GetReleasedButtons(bool& left, bool& right)
{
    left = m_bPrevLButton && !m_bLatchedLButton;
    right = m_bPrevRButton && !m_bLatchedRButton;
    // Only the left release is returned; the right one comes back through the reference.
    return left ? 1 : 0;
}

bool CMouseEx::IsRRelease()
{
    return m_bPrevRButton && !m_bLatchedRButton && m_nGuard == 0;
}

bool CMouseEx::IsLRelease()
{
    return m_bPrevLButton && !m_bLatchedLButton && m_nGuard == 0;
}

bool CMouseEx::IsGuardTime()
{
    return m_nGuard != 0;
}

void CMouseEx::SetGuardTime(int frames)
{
    m_nGuard = frames > 0 ? frames : 0;
}
