/*
 * Wraps one joystick implementation chosen by type, made by the first poll after construction or
 * after a type change, and passes every key query on to it. Without an implementation, keys read
 * as up, GetKeyBuffer gives null and ResetKey does nothing.
 */
#include "input/CJoyStick.h"

#include "log/CErrorLog.h"
#include "input/CDIJoyStick.h"
#include "input/CWIN32JoyStick.h"

CJoyStick::CJoyStick() : m_nButtonMax(2), m_nType(2), m_bCreateFailureLogged(false) {}

CJoyStick::~CJoyStick() = default;

int CJoyStick::CreateJoyStick()
{
    // Type 19 makes nothing and is not logged as a failure.
    if (m_nType == 19) return 2;
    IJoyStick* joyStick = nullptr;
    if (m_nType >= 0 && m_nType <= 2)
        joyStick = new CWIN32JoyStick(m_nType, m_nButtonMax);
    else if (m_nType >= 3 && m_nType <= 18)
        joyStick = new CDIJoyStick(m_nType, m_nButtonMax);
    // Types outside 0 ... 19 end up here; for example, type 25 logs once and each poll returns -1.
    if (joyStick == nullptr) {
        if (!m_bCreateFailureLogged) Err.Out("CJoyStick::GetKeyState IJoyStickの生成に失敗");
        m_bCreateFailureLogged = true;
        return 1;
    }
    m_lpJoyStick.reset(joyStick);
    // An implementation that is not present is still kept, so later polls call it directly and get
    // its own result instead of -1.
    return m_lpJoyStick->IsPresent() ? 0 : 2;
}

int CJoyStick::GetKeyState()
{
    if (!m_lpJoyStick && CreateJoyStick() != 0) return -1;
    return m_lpJoyStick->GetKeyState();
}

bool CJoyStick::IsKeyDown(int key)
{
    return m_lpJoyStick && m_lpJoyStick->IsKeyDown(key);
}

bool CJoyStick::IsKeyPushed(int key)
{
    return m_lpJoyStick && m_lpJoyStick->IsKeyPushed(key);
}

BYTE* CJoyStick::GetKeyBuffer()
{
    return m_lpJoyStick ? m_lpJoyStick->GetKeyBuffer() : nullptr;
}

void CJoyStick::ResetKey()
{
    if (m_lpJoyStick) m_lpJoyStick->ResetKey();
}

int CJoyStick::SetButtonMax(int count)
{
    if (!IJoyStick::IsButtonCount(count)) return 1;
    m_nButtonMax = count;
    // The count is stored even without an implementation, so the next one made uses it.
    return m_lpJoyStick ? m_lpJoyStick->SetButtonMax(count) : 0;
}

int CJoyStick::GetButtonMax()
{
    return m_nButtonMax;
}

int CJoyStick::SelectJoyStick(int type)
{
    m_nType = type;
    m_lpJoyStick.reset();
    m_bCreateFailureLogged = false;
    return 0;
}
