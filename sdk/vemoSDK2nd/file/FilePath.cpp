/*
 * Keeps the kit's current directory in one mutex-guarded string and builds paths on it.
 * GetCurrentDir fills it from the process on first use, and SetCurrentDir and
 * SetCurrentDirFromProcess replace it. MakeFullPath resolves relative names against it, calling
 * GetParentDir for each leading "..\". Every scan steps over a Shift-JIS lead byte and its second
 * byte together, so only real backslashes and slashes count as separators and only single-byte
 * letters are lowered.
 */
#include "file/FilePath.h"

#include "platform/files/FileSystem.h"
#include "platform/text/ShiftJis.h"

#include <mutex>

namespace {

// Set once at start-up and read afterwards, but guarded so that a first read
// from several threads (the error log is written from any thread) is safe.
std::mutex g_currentDirLock;
// Written only by SetCurrentDirLocked, with g_currentDirLock held by its caller.
std::string g_currentDir;

bool IsLead(char c)
{
    return platform::IsSjisLeadByte(static_cast<unsigned char>(c));
}
bool IsSeparator(char c)
{
    return c == '\\' || c == '/';
}

// True when the last character (not the second byte of a two-byte one) is a
// backslash or a slash.
bool EndsWithSeparator(const std::string& path)
{
    // A two-byte character resets the flag, so a path whose last character has 0x5C as its second
    // byte does not count as ending with a separator.
    bool last = false;
    for (std::size_t i = 0; i < path.size();) {
        if (IsLead(path[i])) {
            i += 2;
            last = false;
            continue;
        }
        last = IsSeparator(path[i]);
        ++i;
    }
    return last;
}

void SetCurrentDirLocked(const std::string& path);

} // namespace

int GetParentDir(std::string& path)
{
    if (path.empty()) return 1;
    std::size_t i = 0;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        // Pass over the server name: the scan starts behind the separator
        // that follows it.
        i = 2;
        while (i < path.size() && !IsSeparator(path[i]))
            i += IsLead(path[i]) ? 2 : 1;
        // A server name with no separator behind it is a root as well.
        if (i >= path.size()) return 1;
        ++i;
    }
    std::size_t last = std::string::npos;
    std::size_t previous = std::string::npos;
    while (i < path.size()) {
        if (IsLead(path[i])) {
            i += 2;
            continue;
        }
        if (IsSeparator(path[i])) {
            previous = last;
            last = i;
        }
        ++i;
    }
    const bool endsWithSeparator = last != std::string::npos && last == path.size() - 1;
    if (!endsWithSeparator) {
        if (last == std::string::npos)
            path += '\\';
        else
            path.resize(last + 1);
        return 0;
    }
    if (previous == std::string::npos) return 1;
    path.resize(previous + 1);
    return 0;
}

namespace {

void SetCurrentDirLocked(const std::string& path)
{
    if (path.empty()) return;
    std::string dir = path;
    // Example: "C:\game\run.exe" with its quotes loses the opening quote and contains a '.', so
    // GetParentDir cuts it behind the last backslash to C:\game\, dropping the file name and the
    // closing quote.
    if (dir[0] == '"') {
        dir.erase(0, 1);
        if (dir.find('.') != std::string::npos) {
            GetParentDir(dir);
            g_currentDir = dir;
            return;
        }
    }
    if (!EndsWithSeparator(dir)) dir += '\\';
    g_currentDir = dir;
}

} // namespace

std::string GetCurrentDir()
{
    std::lock_guard<std::mutex> guard(g_currentDirLock);
    // The first reader fills the directory under the same lock, so two concurrent first reads
    // cannot both write it.
    if (g_currentDir.empty()) SetCurrentDirLocked(platform::ProcessCurrentDir());
    return g_currentDir;
}

void SetCurrentDirFromProcess()
{
    std::lock_guard<std::mutex> guard(g_currentDirLock);
    SetCurrentDirLocked(platform::ProcessCurrentDir());
}

void SetCurrentDir(const std::string& path)
{
    std::lock_guard<std::mutex> guard(g_currentDirLock);
    SetCurrentDirLocked(path);
}

std::string MakeFullPath(const std::string& name)
{
    std::string result;
    // A drive letter, or any ':', marks the name as absolute.
    if ((name.size() >= 2 && name[0] == '\\' && name[1] == '\\') || name.find(':') != std::string::npos) {
        result = name;
    } else {
        std::string dir = GetCurrentDir();
        std::size_t p = 0;
        for (;;) {
            const std::size_t left = name.size() - p;
            if (left >= 3 && name[p] == '.' && name[p + 1] == '.' && IsSeparator(name[p + 2])) {
                p += 3;
                GetParentDir(dir);
            } else if (left >= 2 && name[p] == '.' && IsSeparator(name[p + 1])) {
                p += 2;
            } else if (left >= 1 && IsLead(name[p])) {
                break;
            } else if (left >= 1 && IsSeparator(name[p])) {
                // Leading separators are dropped, so \bg.bmp also resolves against the current
                // directory.
                p += 1;
            } else {
                break;
            }
        }
        result = dir + name.substr(p);
    }
    for (std::size_t i = 0; i < result.size();) {
        if (IsLead(result[i])) {
            i += 2;
            continue;
        }
        if (result[i] == '/') result[i] = '\\';
        ++i;
    }
    return result;
}

void ToLowerMbcs(std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (IsLead(text[i])) {
            i += 2;
            continue;
        }
        // Second bytes are stepped over because their range includes A-Z (0x41-0x5A), and those
        // bytes must not be changed.
        if (text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
        ++i;
    }
}

int MakeTempFileName(std::string& name)
{
    std::string path;
    // On failure name is left unchanged.
    if (!platform::MakeTempFile(&path)) return 2;
    name = path;
    return 0;
}
