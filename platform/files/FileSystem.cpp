/*
 * Maps the kit's Shift-JIS paths onto Linux paths. Resolve splits a path, converts each part to
 * UTF-8 and, where a part does not exist as written, looks for a case-insensitive match in the
 * directory reached so far. Every function that takes a kit path goes through Resolve, while
 * SystemToKitPath goes the other way. OpenFile uses open and fstat so it can refuse non-regular
 * files before truncating anything. ReplaceFile uses fsync and rename to make a durable swap, and
 * MakeTempFile uses mkostemps to get a unique name.
 */
#include "platform/files/FileSystem.h"

#include "platform/text/ShiftJis.h"
#include "platform/text/TextCodec.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

char FoldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// Splits a Shift-JIS path at its separators; a trail byte is never one.
std::vector<std::string_view> SplitComponents(std::string_view path)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < path.size()) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        // Skipping the trail byte together with its lead byte keeps a trail byte of 0x5C from
        // counting as a separator. A lead byte in the last position moves i past the end, which
        // ends the loop.
        if (IsSjisLeadByte(c)) {
            i += 2;
            continue;
        }
        if (IsSeparator(path[i])) {
            // Empty components from doubled or leading separators are dropped: "a//b" gives "a"
            // and "b".
            if (i > start) parts.push_back(path.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    if (start < path.size()) parts.push_back(path.substr(start));
    return parts;
}

std::string Join(const std::string& dir, const std::string& name)
{
    if (dir.empty()) return name;
    // This keeps the root "/" from producing "//name".
    if (dir.back() == '/') return dir + name;
    return dir + "/" + name;
}

bool Exists(const std::string& path)
{
    struct stat st;
    // lstat counts a symbolic link as existing even when its target does not.
    return ::lstat(path.c_str(), &st) == 0;
}

// The first name in dir (in byte order) equal to name but for ASCII case.
bool FindIgnoringCase(const std::string& dir, const std::string& name, std::string* found)
{
    // An empty dir means the working directory, as for the first part of a relative path.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (d == nullptr) return false;
    bool any = false;
    while (const dirent* e = ::readdir(d)) {
        std::string_view entry(e->d_name);
        if (!EqualIgnoringAsciiCase(entry, name)) continue;
        // readdir's order is arbitrary, so keeping the smallest match in byte order makes the
        // result stable: "Data" and "data" both match "DATA", and "Data" wins because 'D' < 'd'.
        if (!any || entry < std::string_view(*found)) *found = std::string(entry);
        any = true;
    }
    ::closedir(d);
    return any;
}

// The resolved path and whether it could be mapped at all.
bool Resolve(std::string_view kitPath, std::string* out)
{
    std::string_view rest = kitPath;
    std::string current;
    const bool hasDrive = rest.size() >= 2 && rest[1] == ':' &&
                          ((rest[0] >= 'A' && rest[0] <= 'Z') || (rest[0] >= 'a' && rest[0] <= 'z'));
    if (hasDrive) {
        // Only the root drive letter, in either case, is accepted: "z:\x" becomes "/x" and "C:\x"
        // fails. After a drive the path is taken from "/" even when no separator follows.
        if (FoldAscii(rest[0]) != FoldAscii(kRootDrive[0])) return false;
        rest.remove_prefix(2);
        current = "/";
    } else if (rest.size() >= 2 && IsSeparator(rest[0]) && IsSeparator(rest[1])) {
        return false; // a network share
    } else if (!rest.empty() && IsSeparator(rest[0])) {
        current = "/"; // the root of the current (only) drive
    }
    // Once a part is missing, nothing under it can exist, so the later parts are joined as written
    // with no directory search.
    bool missing = false;
    for (std::string_view part : SplitComponents(rest)) {
        const std::string name = SjisToUtf8(part);
        std::string next = Join(current, name);
        // "." and ".." are joined literally, leaving their meaning to the OS, and they get no case
        // search.
        if (!missing && name != "." && name != "..") {
            if (!Exists(next)) {
                std::string found;
                if (FindIgnoringCase(current, name, &found))
                    next = Join(current, found);
                else
                    missing = true;
            }
        }
        current = std::move(next);
    }
    // A path with no components is the current folder. (Assigning "." to the
    // emptied string itself makes g++ 12 warn of a memcpy overlap that cannot
    // happen, -Wrestrict; a fresh string does not.)
    *out = current.empty() ? std::string(1, '.') : std::move(current);
    return true;
}

} // namespace

std::string SystemToKitPath(std::string_view systemPath)
{
    std::string utf8(systemPath);
    for (char& c : utf8)
        if (c == '/') c = '\\';
    // Only an absolute path gains the drive: "/home/x" becomes "Z:\home\x", while a relative path
    // stays relative.
    if (!utf8.empty() && utf8[0] == '\\') utf8.insert(0, kRootDrive);
    return Utf8ToSjis(utf8);
}

bool KitToSystemPath(std::string_view kitPath, std::string* systemPath)
{
    return Resolve(kitPath, systemPath);
}

std::string ProcessCurrentDir()
{
    std::vector<char> buffer(512);
    // The buffer doubles on ERANGE (512, 1024, ...), and any other error falls back to the root,
    // "Z:\".
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return SystemToKitPath("/");
        buffer.resize(buffer.size() * 2);
    }
    return SystemToKitPath(buffer.data());
}

std::FILE* OpenFile(std::string_view kitPath, std::string_view mode)
{
    if (mode.empty()) return nullptr;
    const char kind = mode[0];
    if (kind != 'r' && kind != 'w' && kind != 'a') return nullptr;
    const bool update = mode.find('+') != std::string_view::npos;
    std::string path;
    if (!Resolve(kitPath, &path)) return nullptr;

    // O_NONBLOCK keeps open from waiting on a FIFO without a writer, and it is cleared again once
    // the file is known to be regular.
    int flags = O_CLOEXEC | O_NONBLOCK; // never wait on a pipe or device
    if (kind == 'r')
        flags |= update ? O_RDWR : O_RDONLY;
    else
        flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | (kind == 'a' ? O_APPEND : 0);
    const int fd = ::open(path.c_str(), flags, 0666);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    // Truncate only once the file is known to be a plain file.
    if (kind == 'w' && ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The fdopen mode is rebuilt from the letter and '+' alone, so "rb+" becomes "r+" and other
    // mode characters are dropped.
    char fdMode[3] = {kind, update ? '+' : '\0', '\0'};
    std::FILE* f = ::fdopen(fd, fdMode);
    if (f == nullptr) ::close(fd);
    return f;
}

bool GetFileSize(std::FILE* file, std::uint64_t* size)
{
    struct stat st;
    if (file == nullptr || ::fstat(::fileno(file), &st) != 0 || st.st_size < 0) return false;
    *size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool RemoveFile(std::string_view kitPath)
{
    std::string path;
    return Resolve(kitPath, &path) && ::unlink(path.c_str()) == 0;
}

bool ReplaceFile(std::string_view fromKitPath, std::string_view toKitPath)
{
    std::string from, to;
    if (!Resolve(fromKitPath, &from) || !Resolve(toKitPath, &to)) return false;
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // The contents of 'from' are flushed to disk before the rename, so the new name never points
    // at unwritten data.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(from.c_str(), to.c_str()) != 0) return false;
    // Make the rename itself durable.
    const std::size_t slash = to.rfind('/');
    // This is the directory of 'to': "/a/b" gives "/a", "/a" gives "/" and "a" gives ".". A
    // failure to sync the directory does not fail the call.
    const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
    const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

bool MakeTempFile(std::string* kitPath)
{
    const char* env = std::getenv("TMPDIR");
    // TMPDIR counts only when it is absolute, and trailing slashes are trimmed: "/tmp//" becomes
    // "/tmp" while "/" stays as it is.
    std::string dir = (env != nullptr && env[0] == '/') ? env : "/tmp";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    std::string name = Join(dir, "VMOXXXXXX.tmp");
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    // The suffix length 4 keeps ".tmp" after the six replaced X's. The file is created and then
    // closed, so only its name is returned.
    const int fd = ::mkostemps(buffer.data(), 4, O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    *kitPath = SystemToKitPath(buffer.data());
    return true;
}

} // namespace platform
