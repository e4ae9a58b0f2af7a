#pragma once

// A shared object loaded into the process (the stand-in for a plug-in DLL).
// Only a path on disk is loaded: a name without a directory is never looked up
// in the system's library search path. The library stays loaded until the
// object is destroyed.
#include <memory>
#include <string>

namespace platform {

class SharedLibrary
{
  public:
    // Loads the library that a kit path names (platform/FileSystem.h); null,
    // with the system's reason in *error, when it cannot be loaded (missing
    // file, a file that is not a shared object of this machine...).
    static std::unique_ptr<SharedLibrary> Open(const std::string& kitPath, std::string* error);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The address of an exported symbol; null when it is not exported.
    void* Symbol(const char* name) const;

  private:
    explicit SharedLibrary(void* handle) : m_handle(handle) {}
    void* m_handle;
};

} // namespace platform
