/*
 * Shared key-table logic: any nonzero byte is a key that is down, and a push is nonzero in the
 * current buffer and zero in the previous one.
 */
#include "input/CKeyBase.h"

#include <cstring>

CKeyBase::CKeyBase() : m_nCurrent(0)
{
    ClearBuffers();
}

bool CKeyBase::IsKeyDown(int key)
{
    return IsKeyNumber(key) && CurrentBuffer()[key] != 0;
}

bool CKeyBase::IsKeyPushed(int key)
{
    return IsKeyNumber(key) && CurrentBuffer()[key] != 0 && PreviousBuffer()[key] == 0;
}

BYTE* CKeyBase::GetKeyBuffer()
{
    return CurrentBuffer();
}

void CKeyBase::ClearBuffers()
{
    std::memset(m_byKey, 0, sizeof m_byKey);
}
