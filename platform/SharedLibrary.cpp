#include "platform/SharedLibrary.h"

#include "platform/FileSystem.h"

#include <cstdlib>
#include <dlfcn.h>
#include <malloc.h>

namespace platform {

void* OpenSharedLibrary(std::string_view kitPath, std::string* error)
{
    std::string path;
    if (!KitToSystemPath(kitPath, &path) || path.empty() || path.front() != '/') {
        if (error) *error = "not a path on this system";
        return nullptr;
    }
    // An absolute path: dlopen loads that file and searches nowhere else.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library && error) {
        const char* reason = dlerror();
        *error = reason ? reason : "cannot be loaded";
    }
    return library;
}

void* FindSharedSymbol(void* library, const char* name)
{
    return library ? dlsym(library, name) : nullptr;
}

void CloseSharedLibrary(void* library)
{
    if (library) dlclose(library);
}

std::size_t PluginBlockSize(const void* block)
{
    return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}

void FreePluginBlock(void* block)
{
    std::free(block);
}

} // namespace platform
