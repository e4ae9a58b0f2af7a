#pragma once

#include <string>

// What a single-instance program needs from the system: its own path, a named
// lock held for the life of the process, and a way for a second start to ask
// the running copy to show its window.
namespace platform {

// The full path of the running executable ("" when it cannot be read).
std::string ExecutablePath();

// A named mutex: a lock on a file in the user's runtime folder
// ($XDG_RUNTIME_DIR, else a private folder under /tmp), named after the
// mutex. The lock is the process's while it holds it; the system drops it
// when the process ends, however it ends.
class NamedMutex
{
  public:
    NamedMutex() = default;
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    enum class Result { Created, AlreadyExists, Failed };
    // Takes the lock of that name. AlreadyExists: another holder has it (this
    // object then holds nothing). Failed: the lock file could not be made.
    Result Open(const std::string& name);
    void Close();
    bool IsHeld() const { return m_fd >= 0; }

  private:
    int m_fd = -1;
};

// The lock file used for a name (tests read the holder's process id from it).
std::string NamedMutexPath(const std::string& name);

// While started, answers activation requests for the name: the main thread
// then shows the process's first window normally and raises it.
class InstanceBeacon
{
  public:
    InstanceBeacon() = default;
    ~InstanceBeacon();
    InstanceBeacon(const InstanceBeacon&) = delete;
    InstanceBeacon& operator=(const InstanceBeacon&) = delete;

    bool Start(const std::string& name);
    void Stop();

  private:
    struct Impl;
    Impl* m_impl = nullptr;
};

// Asks the process answering for the name to show and raise its window. true
// when it answered that it has a window to show.
bool SignalInstance(const std::string& name);

} // namespace platform
