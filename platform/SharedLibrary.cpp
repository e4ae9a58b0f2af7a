/*
 * Loads shared objects with dlopen once a kit path becomes a system path, finds their symbols, and
 * measures or frees the malloc blocks that plug-ins hand back; SharedLibrary::Open wraps the
 * handle so that its destructor closes it.
 */
#include "platform/SharedLibrary.h"

#include "platform/files/FileSystem.h"

#include <cstdlib>
#include <dlfcn.h>
#include <malloc.h>

namespace platform {

void* OpenSharedLibrary(std::string_view kitPath, std::string* error)
{
    std::string path;
    if (!KitToSystemPath(kitPath, &path) || path.empty()) {
        if (error) *error = "not a path on this system";
        return nullptr;
    }
    // dlopen searches the library path only for names without a slash; a
    // relative path is made explicit so that it never does.
    if (path.find('/') == std::string::npos) path = "./" + path;
    // Clears any earlier error, so the dlerror after a failed dlopen gives this call's reason.
    dlerror();
    // RTLD_NOW resolves every symbol while loading, so a missing one fails here and not at its
    // first call; RTLD_LOCAL keeps the library's symbols from later loads.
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
    // The allocator's usable size, which may exceed what the plug-in asked for.
    return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}

void FreePluginBlock(void* block)
{
    std::free(block);
}

std::unique_ptr<SharedLibrary> SharedLibrary::Open(const std::string& kitPath, std::string* error)
{
    void* handle = OpenSharedLibrary(kitPath, error);
    if (!handle) return nullptr;
    return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

} // namespace platform
