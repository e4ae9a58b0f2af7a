#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

// A program of ours run as a process of its own, for work that must not be
// able to take the program down: a library that is not hardened against
// hostile files runs there, and whatever it does (loops, exhausts its memory,
// overflows its stack, crashes) ends that process only.
//
// The helper is started with posix_spawn (never a fork of this threaded
// program), with an empty environment, no blocked and no caught signals, its
// standard input reading the bytes it is given, its standard output read back
// through Read, its error output thrown away and no other descriptor open.
// One deadline, set when it is started, covers everything up to Finish: at the
// deadline, on any failure and at destruction a helper still running is
// killed (SIGKILL) and reaped, so none outlives its object as a process or a
// zombie, and no descriptor is left open. The helper puts its own limits on
// itself (processor time, memory, stack).
namespace platform {

// The folder of the running executable, ending in '/'; empty when the system
// cannot tell. Helpers are looked for there.
std::string ExecutableFolder();

class HelperProcess
{
  public:
    HelperProcess() = default;
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Runs the program at `path` (no arguments) on `size` bytes of input;
    // everything up to Finish must happen within timeLimitMs from now. False,
    // with *why set, when it cannot be started (no such program, out of
    // descriptors...).
    bool Start(const std::string& path, const BYTE* input, std::size_t size, int timeLimitMs,
               std::string* why);
    // The same, its input the pieces one after the other.
    bool Start(const std::string& path, std::initializer_list<std::span<const BYTE>> input, int timeLimitMs,
               std::string* why);
    // Exactly `size` bytes of the helper's output. False, with *why set and the
    // helper ended, when its output ends before them, the time runs out or the
    // output cannot be read.
    bool Read(BYTE* out, std::size_t size, std::string* why);
    // The end: the helper writes nothing more and exits with status 0 within
    // the time. Otherwise false, with *why set (an extra byte, the exit status
    // or the signal that ended it, the time) and the helper ended.
    bool Finish(std::string* why);
    // How the helper ended: its exit status, or -1 while it runs, when a
    // signal ended it or when it was killed.
    int ExitStatus() const { return m_exitStatus; }
    // Whether the deadline ended it.
    bool TimedOut() const { return m_timedOut; }

  private:
    // Milliseconds left before the deadline, at least 0.
    int RemainingMs() const;
    // Kills a helper that still runs, reaps it and closes its output.
    void End();
    // Waits until the deadline for the helper to end by itself, then ends it;
    // describes how it ended.
    std::string Reap();
    bool Fail(const std::string& reason, std::string* why);

    std::string m_name = "the helper"; // its file name, in what is said of it
    int m_pid = -1;
    int m_output = -1;
    int m_exitStatus = -1;
    bool m_timedOut = false;
    int m_timeLimitMs = 0;
    std::int64_t m_deadlineMs = 0; // on the monotonic clock
};

} // namespace platform
