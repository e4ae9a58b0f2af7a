/*
 * Wraps the platform named mutex and reports whether another holder already had the name.
 */
#include "app/CMutex.h"

int CMutex::Open(const char* name)
{
    Close();
    if (name == nullptr || name[0] == '\0') return 0;
    return m_mutex.Open(name) == platform::NamedMutex::Result::AlreadyExists ? 1 : 0;
}

void CMutex::Close()
{
    m_mutex.Close();
}
