#pragma once

#include "app/CMutex.h"

#include "platform/SingleInstance.h"

#include <string>

// The single-instance check of the entry point: a named mutex named after the
// executable's full path (every "\" and "/" made "+"), so a copy of the program
// in another folder runs as an instance of its own. When another copy holds
// it, that copy is asked to bring its window to the front, and IsValid is
// false; otherwise this process holds the mutex until the object is gone and
// answers such requests itself.
class CSingleApp
{
  public:
    CSingleApp();
    ~CSingleApp();
    CSingleApp(const CSingleApp&) = delete;
    CSingleApp& operator=(const CSingleApp&) = delete;

    bool IsValid() const { return m_bValid; }

    // The mutex name for an executable path.
    static std::string MutexNameOf(const std::string& path);

  private:
    CMutex m_mutex;
    bool m_bValid = false;
    platform::InstanceBeacon m_beacon;
};

// Brings the window of the running copy of the executable at path to the
// front (shown normally, restored when minimised). 0 when that copy answered
// with a window, 1 otherwise.
int ActivateProcessWindow(const std::string& path);
