#include "platform/SharedLibrary.h"

#include "platform/FileSystem.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& kitPath, std::string* error)
{
    std::string path;
    if (!KitToSystemPath(kitPath, &path) || path.empty()) {
        if (error) *error = "no such drive";
        return nullptr;
    }
    // dlopen searches the library path only for names without a slash; a
    // relative system path is made explicit so that it never does.
    if (path.find('/') == std::string::npos) path = "./" + path;
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* why = dlerror();
            *error = why ? why : "cannot be loaded";
        }
        return nullptr;
    }
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary()
{
    if (m_handle) dlclose(m_handle);
}

void* SharedLibrary::Symbol(const char* name) const
{
    if (!m_handle || !name) return nullptr;
    return dlsym(m_handle, name);
}

} // namespace platform
