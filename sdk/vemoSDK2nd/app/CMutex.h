#pragma once

#include "platform/SingleInstance.h"

// A named mutex shared between processes (the single-instance check). Open
// takes it; it stays this process's until Close or the destructor.
class CMutex
{
  public:
    CMutex() = default;
    virtual ~CMutex() { Close(); }
    CMutex(const CMutex&) = delete;
    CMutex& operator=(const CMutex&) = delete;

    // 1 when another holder already has a mutex of that name, else 0 (also
    // when it could not be made: that counts as no other holder). A null or
    // empty name makes a private mutex, which never exists already.
    int Open(const char* name);
    void Close();

  private:
    platform::NamedMutex m_mutex;
};
