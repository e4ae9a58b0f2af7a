#pragma once

#include <string>
#include <string_view>

// The user's folder for configuration files: $XDG_CONFIG_HOME when it is set
// to an absolute path, else ~/.config ($HOME/.config).
namespace platform {

// The folder's kit path (see FileSystem.h), without a trailing backslash.
// False when neither variable gives an absolute path.
bool UserConfigFolder(std::string* kitPath);

// Creates the folder a kit path names together with any missing folders above
// it. True when it exists as a folder afterwards.
bool CreateFolders(std::string_view kitPath);

} // namespace platform
