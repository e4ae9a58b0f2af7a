/*
 * Runs a helper program in a process of its own. Start writes the input into an anonymous memory
 * file that becomes the child's standard input, makes a pipe for its standard output and spawns
 * it. Read then takes exact byte counts before one deadline, and Finish checks that the output has
 * ended with exit status 0. Each failure goes through Fail, which calls End to kill and reap the
 * child and close the pipe, leaving m_pid and m_output at -1.
 */
#include "platform/HelperProcess.h"

#include "platform/Clock.h"
#include "platform/SingleInstance.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

std::string SystemError(const char* what, int error)
{
    return std::string(what) + ": " + std::strerror(error);
}

// A descriptor closed when its owner goes.
class Descriptor
{
  public:
    // Holds one descriptor, -1 meaning none; Reset closes the old one before taking the new.
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return m_fd; }
    // Gives up ownership without closing, so the caller must close it.
    int Release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void Reset(int fd = -1)
    {
        if (m_fd >= 0) close(m_fd);
        m_fd = fd;
    }

  private:
    int m_fd;
};

// The descriptor moved above the standard three (a program whose standard
// input is closed gets 0 for its next descriptor, which the child's own
// standard input would replace), close-on-exec; -1 on failure.
int AboveStandard(int fd)
{
    // -1 passes through unchanged, as does any descriptor already above 2.
    if (fd < 0 || fd > 2) return fd;
    // The copy is the lowest free descriptor from 3 up; the original is closed whether or not the
    // copy worked.
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

bool WriteAll(int fd, const BYTE* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        // An interrupted write is retried; a zero-byte write counts as failure so the loop cannot
        // spin.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// posix_spawn's file actions and attributes, destroyed with their owner.
struct SpawnSetup
{
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    // Destroy is called only on what init succeeded in making.
    bool actionsMade = false, attributesMade = false;
    ~SpawnSetup()
    {
        if (actionsMade) posix_spawn_file_actions_destroy(&actions);
        if (attributesMade) posix_spawnattr_destroy(&attributes);
    }
};

} // namespace

std::string ExecutableFolder()
{
    const std::string path = ExecutablePath();
    const std::size_t slash = path.rfind('/');
    // Keeps the trailing slash; a path with no slash gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

HelperProcess::~HelperProcess()
{
    End();
}

bool HelperProcess::Start(const std::string& path, const BYTE* input, std::size_t size, int timeLimitMs,
                          std::string* why)
{
    // Wraps the one buffer as a single piece of the list form.
    return Start(path, {std::span<const BYTE>(input, size)}, timeLimitMs, why);
}

bool HelperProcess::Start(const std::string& path, std::initializer_list<std::span<const BYTE>> input,
                          int timeLimitMs, std::string* why)
{
    // A helper from an earlier Start is killed and reaped before its state is reset.
    End();
    m_exitStatus = -1;
    m_timedOut = false;
    // rfind gives npos when there is no slash, and npos + 1 wraps to 0, so the whole path becomes
    // the name.
    m_name = path.substr(path.rfind('/') + 1);
    m_timeLimitMs = timeLimitMs;
    m_deadlineMs = MonotonicMs() + timeLimitMs;

    // The input in an anonymous file, read by the helper from its start: the
    // helper may read it at its own pace, and nothing here waits on it.
    Descriptor in(AboveStandard(memfd_create("helper-input", MFD_CLOEXEC)));
    if (in.Get() < 0) return Fail(SystemError("no input file for the helper", errno), why);
    for (const std::span<const BYTE>& piece : input)
        if (!WriteAll(in.Get(), piece.data(), piece.size()))
            return Fail(SystemError("cannot write the helper's input", errno), why);
    // The file offset is shared with the child after dup2, so it is rewound for the helper to read
    // from byte 0.
    if (lseek(in.Get(), 0, SEEK_SET) != 0)
        return Fail(SystemError("cannot write the helper's input", errno), why);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return Fail(SystemError("no pipe for the helper", errno), why);
    Descriptor out(AboveStandard(ends[0]));
    // The write end stays here only until Start returns. Once it is closed, the parent holds no
    // writer, so read sees end of file once the helper's output closes.
    Descriptor outEnd(AboveStandard(ends[1]));
    if (out.Get() < 0 || outEnd.Get() < 0) return Fail(SystemError("no pipe for the helper", errno), why);

    SpawnSetup setup;
    setup.actionsMade = posix_spawn_file_actions_init(&setup.actions) == 0;
    setup.attributesMade = posix_spawnattr_init(&setup.attributes) == 0;
    if (!setup.actionsMade || !setup.attributesMade) return Fail("cannot prepare the helper's start", why);
    // All signals except SIGKILL and SIGSTOP, which cannot be caught, are reset to their default
    // action. The mask is emptied so the helper blocks nothing.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    int failed = posix_spawn_file_actions_adddup2(&setup.actions, in.Get(), 0);
    failed |= posix_spawn_file_actions_adddup2(&setup.actions, outEnd.Get(), 1);
    failed |= posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    // Closes every descriptor from 3 up in the child, so only the three standard ones stay open.
    failed |= posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
    failed |= posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    failed |= posix_spawnattr_setsigmask(&setup.attributes, &none);
    failed |= posix_spawnattr_setsigdefault(&setup.attributes, &all);
    if (failed) return Fail("cannot prepare the helper's start", why);

    // argv needs non-const char pointers, so the path is copied into a buffer that can be
    // modified.
    std::string program = path;
    char* const arguments[] = {program.data(), nullptr};
    char* const environment[] = {nullptr};
    pid_t pid = -1;
    const int error =
        posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes, arguments, environment);
    if (error != 0) return Fail(SystemError(("cannot start " + path).c_str(), error), why);
    m_pid = pid;
    // The read end moves into the member, while `in` and `outEnd` close on return.
    m_output = out.Release();
    return true;
}

int HelperProcess::RemainingMs() const
{
    const std::int64_t left = m_deadlineMs - MonotonicMs();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool HelperProcess::Read(BYTE* out, std::size_t size, std::string* why)
{
    if (m_output < 0) return Fail(m_name + " is not running", why);
    while (size > 0) {
        pollfd p{m_output, POLLIN, 0};
        // A deadline already past gives a timeout of 0, so poll returns at once and reports the
        // time as run out.
        const int ready = poll(&p, 1, RemainingMs());
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return Fail(SystemError(("cannot wait for " + m_name).c_str(), errno), why);
        if (ready == 0) {
            m_timedOut = true;
            return Fail(m_name + " took longer than " + std::to_string(m_timeLimitMs) + " ms", why);
        }
        const ssize_t n = read(m_output, out, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) return Fail(SystemError(("cannot read the output of " + m_name).c_str(), errno), why);
        // End of file means the helper closed its output, usually by exiting. Reap gives an empty
        // reason only for exit status 0.
        if (n == 0) {
            // The helper stopped writing: say how it ended.
            const std::string ended = Reap();
            return Fail(ended.empty() ? m_name + "'s output ended early" : ended, why);
        }
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool HelperProcess::Finish(std::string* why)
{
    if (m_output < 0) return Fail(m_name + " is not running", why);
    BYTE extra = 0;
    std::string reason;
    // Success here means one more byte came, which is itself the failure.
    if (Read(&extra, 1, &reason)) return Fail(m_name + " wrote more than expected", why);
    // Read ended it; a helper that ended well wrote nothing more and exited
    // with status 0.
    if (m_exitStatus == 0) return true;
    if (why) *why = reason;
    return false;
}

std::string HelperProcess::Reap()
{
    if (m_pid < 0) return std::string();
    int status = 0;
    pid_t done = 0;
    // Polls without blocking, sleeping 1, 2, 4, 8 and then 16 ms between tries, never past the
    // deadline.
    for (int pause = 1;; pause = pause < 16 ? 2 * pause : pause) {
        done = waitpid(m_pid, &status, WNOHANG);
        // Stops once the child is reaped, or on an error other than an interrupted call.
        if (done != 0 && !(done < 0 && errno == EINTR)) break;
        const int left = RemainingMs();
        if (left == 0) break;
        poll(nullptr, 0, pause < left ? pause : left);
    }
    std::string how;
    if (done == m_pid && WIFEXITED(status)) {
        m_exitStatus = WEXITSTATUS(status);
        if (m_exitStatus != 0) how = m_name + " exited with status " + std::to_string(m_exitStatus);
    } else if (done == m_pid && WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        how = m_name + " was ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    } else if (done == 0) {
        m_timedOut = true;
        how = m_name + " took longer than " + std::to_string(m_timeLimitMs) + " ms";
    } else {
        // waitpid failed, for example with no such child, so its status is unknown.
        how = m_name + " was lost";
    }
    // Reaped, or reaped by someone else (never kill what may be another
    // process by now).
    if (done != 0) m_pid = -1;
    // Kills and reaps only if m_pid is still set, and closes the output in every case.
    End();
    return how;
}

void HelperProcess::End()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        // Waits in blocking mode after SIGKILL so no zombie is left, retrying on interruption.
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
    if (m_output >= 0) {
        close(m_output);
        m_output = -1;
    }
}

// Every failure ends the helper before reporting, so a false return never leaves a process or
// descriptor behind.
bool HelperProcess::Fail(const std::string& reason, std::string* why)
{
    End();
    if (why) *why = reason;
    return false;
}

} // namespace platform
