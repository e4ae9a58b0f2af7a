/*
 * Drive types come only from the CD layer; every other root has no root directory, and volume
 * labels are never read.
 */
#include "platform/files/Drives.h"

#include "platform/cd/CdAudio.h"

namespace platform {

UINT GetDriveType(const std::string& root)
{
    if (root.size() < 2 || root[1] != ':') return DRIVE_NO_ROOT_DIR;
    return IsCdAudioDrive(root[0]) ? DRIVE_CDROM : DRIVE_NO_ROOT_DIR;
}

bool GetVolumeLabel(const std::string&, std::string* label)
{
    if (label) label->clear();
    return false;
}

} // namespace platform
