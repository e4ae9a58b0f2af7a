/*
 * Gives a program a per-user lock and an activation channel. NamedMutex takes an exclusive,
 * non-blocking flock on a file in a private runtime folder and writes its process id there. The
 * copy that gets the lock can start an InstanceBeacon, whose thread accepts Unix-socket
 * connections and answers a one-byte 'A' request with 'Y' or 'N'. A later copy that gets
 * AlreadyExists calls SignalInstance with the same name, which reaches the socket through a hash
 * of that name.
 */
#include "platform/SingleInstance.h"

#include "platform/window/Window.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

bool IsPrivateDir(const std::string& dir)
{
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0) return false;
    // Private means a real directory (lstat does not follow a symlink), owned by the calling user,
    // with no group or other permission bits.
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// The folder for lock files and sockets: the user's runtime folder, or a
// folder of our own under /tmp that nobody else can write into.
std::string RuntimeDir()
{
    const char* xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/' && IsPrivateDir(xdg)) return xdg;
    const std::string dir = "/tmp/dorvenka-" + std::to_string(getuid());
    // A failing mkdir is ignored because the folder may already exist; the check below decides,
    // and an empty result means neither folder qualifies.
    mkdir(dir.c_str(), 0700);
    return IsPrivateDir(dir) ? dir : std::string();
}

unsigned long long Fnv1a(const std::string& s)
{
    unsigned long long h = 1469598103934665603ull;
    // Each byte is xored into the hash, which is then multiplied, so a name always gives the same
    // hash.
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string HashText(const std::string& name)
{
    char buffer[17];
    // %016llx always writes 16 hex digits, filling the 17-byte buffer with its terminator.
    std::snprintf(buffer, sizeof buffer, "%016llx", Fnv1a(name));
    return buffer;
}

// A file name standing for the mutex name: the name itself with any slash
// made a "+", cut and completed by a hash of the whole name when too long.
std::string FileNameFor(const std::string& name)
{
    std::string safe = name;
    for (char& c : safe)
        if (c == '/' || c == '\0') c = '+';
    // An empty name, "." or ".." would name the folder itself or its parent, so a "+" goes in
    // front.
    if (safe.empty() || safe == "." || safe == "..") safe = "+" + safe;
    // Example: a 200-character name keeps 160 characters, then "-" and the 16-digit hash of the
    // whole name, 177 before ".lock", so two long names with the same start stay apart.
    if (safe.size() > 180) safe = safe.substr(0, 160) + "-" + HashText(name);
    return safe + ".lock";
}

bool SocketAddress(const std::string& name, sockaddr_un* address)
{
    const std::string dir = RuntimeDir();
    if (dir.empty()) return false;
    // Only the hash names the socket because sun_path has a fixed size; a path that still does not
    // fit fails rather than being cut.
    const std::string path = dir + "/dorvenka-" + HashText(name) + ".sock";
    if (path.size() >= sizeof address->sun_path) return false;
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

std::string ExecutablePath()
{
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the returned length bounds the string.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string NamedMutexPath(const std::string& name)
{
    const std::string dir = RuntimeDir();
    return dir.empty() ? std::string() : dir + "/" + FileNameFor(name);
}

NamedMutex::~NamedMutex()
{
    Close();
}

NamedMutex::Result NamedMutex::Open(const std::string& name)
{
    Close();
    const std::string path = NamedMutexPath(name);
    if (path.empty()) return Result::Failed;
    // O_NOFOLLOW refuses a symlink at the lock path. The file is never removed: the lock, not the
    // file, marks the holder.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Failed;
    // With LOCK_NB a lock held elsewhere fails at once with EWOULDBLOCK, reported as
    // AlreadyExists. The lock belongs to the open file, so closing the descriptor or ending the
    // process drops it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        return error == EWOULDBLOCK ? Result::AlreadyExists : Result::Failed;
    }
    const std::string pid = std::to_string(getpid()) + "\n";
    // Emptying first keeps a shorter pid from leaving digits of an older one; a failed write still
    // leaves the lock held.
    if (ftruncate(fd, 0) == 0) {
        const ssize_t written = pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    m_fd = fd;
    return Result::Created;
}

void NamedMutex::Close()
{
    if (m_fd < 0) return;
    if (ftruncate(m_fd, 0) != 0) {
        // the file only tells who holds the lock; an old pid left in it is harmless
    }
    // The file is emptied before unlocking, so the next holder never finds this pid in it.
    flock(m_fd, LOCK_UN);
    close(m_fd);
    m_fd = -1;
}

struct InstanceBeacon::Impl
{
    int listenFd = -1;
    int wake[2] = {-1, -1};
    std::string path;
    std::thread thread;

    void Serve()
    {
        for (;;) {
            // The wake pipe is polled beside the socket so that Stop can end the blocking poll.
            pollfd fds[2] = {{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents != 0) return;
            if (!(fds[0].revents & POLLIN)) continue;
            const int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            // One-second time-outs keep a client that sends nothing from holding up later
            // requests.
            timeval timeout{1, 0};
            setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
            char request = 0;
            // Only the byte 'A' gets an answer; anything else closes the connection without reply.
            if (recv(client, &request, 1, 0) == 1 && request == 'A') {
                const char answer = RequestActivation() ? 'Y' : 'N';
                send(client, &answer, 1, MSG_NOSIGNAL);
            }
            close(client);
        }
    }
};

InstanceBeacon::~InstanceBeacon()
{
    Stop();
}

bool InstanceBeacon::Start(const std::string& name)
{
    Stop();
    sockaddr_un address;
    if (!SocketAddress(name, &address)) return false;
    auto* impl = new Impl;
    // Kept so that Stop and the failure path can remove the socket file.
    impl->path = address.sun_path;
    impl->listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Only the holder of the name's lock starts a beacon, so a socket file
    // already there was left by a copy that did not end cleanly.
    unlink(impl->path.c_str());
    if (impl->listenFd < 0 ||
        bind(impl->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(impl->listenFd, 4) != 0 || pipe2(impl->wake, O_CLOEXEC) != 0) {
        if (impl->listenFd >= 0) close(impl->listenFd);
        delete impl;
        return false;
    }
    try {
        // The thread holds the raw Impl pointer; Stop joins it before deleting Impl.
        impl->thread = std::thread([impl] { impl->Serve(); });
    } catch (...) {
        close(impl->listenFd);
        close(impl->wake[0]);
        close(impl->wake[1]);
        unlink(impl->path.c_str());
        delete impl;
        return false;
    }
    m_impl = impl;
    return true;
}

void InstanceBeacon::Stop()
{
    if (m_impl == nullptr) return;
    const char stop = 1;
    // One byte on the pipe makes Serve return; joining before closing keeps the thread off closed
    // descriptors.
    if (write(m_impl->wake[1], &stop, 1) != 1) {
        // the pipe cannot be full: the thread reads nothing else from it
    }
    m_impl->thread.join();
    close(m_impl->listenFd);
    close(m_impl->wake[0]);
    close(m_impl->wake[1]);
    unlink(m_impl->path.c_str());
    delete m_impl;
    m_impl = nullptr;
}

bool SignalInstance(const std::string& name)
{
    sockaddr_un address;
    if (!SocketAddress(name, &address)) return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // Two-second time-outs bound how long send and recv wait on a copy that is slow to answer.
    timeval timeout{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    bool shown = false;
    // A failed connect (no socket file, nobody listening) gives false, as does any answer but 'Y'.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const char request = 'A';
        char answer = 0;
        shown = send(fd, &request, 1, MSG_NOSIGNAL) == 1 && recv(fd, &answer, 1, 0) == 1 && answer == 'Y';
    }
    close(fd);
    return shown;
}

} // namespace platform
