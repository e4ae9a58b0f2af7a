#pragma once

#include "platform/Types.h"

#include <string>

// Drive letters, as the game's drive list asks about them. Linux has none:
// every root "X:\" is undetermined (no root directory) except the letters
// the CD layer reports as CD drives (platform/cd/CdAudio.h).
namespace platform {

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

// The type of the drive whose root is given ("X:\").
UINT GetDriveType(const std::string& root);
// The volume label of the drive; false when it cannot be read (always here).
bool GetVolumeLabel(const std::string& root, std::string* label);

} // namespace platform
