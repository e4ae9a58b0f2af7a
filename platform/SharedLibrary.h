#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Shared objects loaded at run time (the image plug-ins), and the memory
// blocks they hand over.
namespace platform {

// Loads the shared object a kit path names (platform/FileSystem.h); only that
// file is loaded, never one found on a library search path. Null when it
// cannot be loaded (no such file, not a shared object of this system); error
// then receives the system's reason.
void* OpenSharedLibrary(std::string_view kitPath, std::string* error);
// The address of an exported symbol, or null.
void* FindSharedSymbol(void* library, const char* name);
void CloseSharedLibrary(void* library);

// A block a plug-in made with malloc: the bytes that may be read in it (at
// least the size asked for; 0 for null), and freeing it.
std::size_t PluginBlockSize(const void* block);
void FreePluginBlock(void* block);

} // namespace platform
