/*
 * Keeps two 256-byte key buffers, the current one and the previous one: a key counts as pushed
 * when it is down now but was up before.
 */
#include "input/IJoyStick.h"

#include <cstring>

IJoyStick::IJoyStick() : m_nCurrent(0)
{
    ClearBuffers();
}

bool IJoyStick::IsKeyDown(int key)
{
    return key >= 0 && key < 256 && m_byKey[m_nCurrent][key] != 0;
}

bool IJoyStick::IsKeyPushed(int key)
{
    return key >= 0 && key < 256 && m_byKey[m_nCurrent][key] != 0 && m_byKey[m_nCurrent ^ 1][key] == 0;
}

BYTE* IJoyStick::GetKeyBuffer()
{
    return m_byKey[m_nCurrent];
}

void IJoyStick::ClearBuffers()
{
    std::memset(m_byKey, 0, sizeof m_byKey);
}
