#pragma once

#include <string_view>

namespace platform {

// False only when nothing (no file, folder or link) is under the kit path (see
// FileSystem.h); true when something is there, readable or not, or when a
// folder on the way cannot be searched. Tells a missing file from one that is
// there but cannot be opened.
bool PathExists(std::string_view kitPath);

} // namespace platform
