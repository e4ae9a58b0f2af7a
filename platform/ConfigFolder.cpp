#include "platform/ConfigFolder.h"

#include "platform/FileSystem.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace platform {

bool UserConfigFolder(std::string* kitPath)
{
    std::string folder;
    // A relative $XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
        folder = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        folder = std::string(home) + "/.config";
    } else {
        return false;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    *kitPath = SystemToKitPath(folder);
    return true;
}

bool CreateFolders(std::string_view kitPath)
{
    std::string path;
    if (!KitToSystemPath(kitPath, &path) || path.empty()) return false;
    // Create each component in turn; one that exists already is fine.
    for (std::size_t at = path.find('/', 1);; at = path.find('/', at + 1)) {
        const std::string prefix = at == std::string::npos ? path : path.substr(0, at);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) return false;
        if (at == std::string::npos) break;
    }
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace platform
