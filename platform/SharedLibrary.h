#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// Shared objects loaded at run time (the stand-in for plug-in DLLs: image and
// audio-reader plug-ins), and the memory blocks they hand over. Only the file
// a path names is loaded: a name is never looked up in the system's library
// search path.
namespace platform {

// Loads the shared object a kit path names (platform/files/FileSystem.h). Null when
// it cannot be loaded (no such file, not a shared object of this system);
// error then receives the system's reason.
void* OpenSharedLibrary(std::string_view kitPath, std::string* error);
// The address of an exported symbol, or null.
void* FindSharedSymbol(void* library, const char* name);
void CloseSharedLibrary(void* library);

// A block a plug-in made with malloc: the bytes that may be read in it (at
// least the size asked for; 0 for null), and freeing it.
std::size_t PluginBlockSize(const void* block);
void FreePluginBlock(void* block);

// The same as an object that keeps the library loaded until it is destroyed.
class SharedLibrary
{
  public:
    static std::unique_ptr<SharedLibrary> Open(const std::string& kitPath, std::string* error);
    ~SharedLibrary() { CloseSharedLibrary(m_handle); }
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of an exported symbol; null when it is not exported.
    void* Symbol(const char* name) const { return name ? FindSharedSymbol(m_handle, name) : nullptr; }

  private:
    explicit SharedLibrary(void* handle) : m_handle(handle) {}
    void* m_handle;
};

} // namespace platform
