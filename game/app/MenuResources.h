#pragma once

#include "platform/ui/Menu.h"
#include "platform/ui/UiHost.h"

#include <vector>

// The game's resources: the main window's menu "IDR_MENU", the version
// dialog (118) and the sound-settings dialog (111), with their command and
// control ids.
namespace menu {

constexpr const char* kMenuName = "IDR_MENU";

enum Command {
    kQuit = 40001,
    kWindow = 40002,
    kFullScreen8 = 40003,
    kFullScreen16 = 40004,
    kFullScreen24 = 40006,
    kFullScreen32 = 40010,
    kVersion = 40011,
    kBackToTitle = 40023,
    kSoundSettings = 40025,
    kSave = 40028,
    kLoad = 40029,
    kFirstCommand = kQuit,
    kLastCommand = kLoad,
};

enum Control {
    kVersionText = 1022,
    kVoiceMute = 1015,
    kSEMute = 1016,
    kBGMMute = 1017,
    kDriveList = 1019,
    kVoiceBar = 1023,
    kSEBar = 1024,
    kBGMBar = 1025,
};

std::vector<platform::MenuItem> MainMenu();
platform::DialogTemplate VersionDialog();
platform::DialogTemplate SoundDialog();

} // namespace menu
