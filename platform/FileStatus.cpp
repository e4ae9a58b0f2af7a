#include "platform/FileStatus.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>

#include <string>

namespace platform {

bool PathExists(std::string_view kitPath)
{
    std::string path;
    if (!KitToSystemPath(kitPath, &path)) return false;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) return true;
    // Only "no such entry" proves absence; a folder on the way that cannot be
    // searched leaves the file possibly there.
    return errno != ENOENT && errno != ENOTDIR;
}

} // namespace platform
