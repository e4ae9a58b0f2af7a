#pragma once

// The player's sound options as the audio manager takes them (from the save
// file at start-up and from the sound-settings dialog).
struct SAudioOptions
{
    int nCDDADrive = 0;    // 0 the default CD drive, n the drive letter n (1 = A)
    int nBGMMode = 0;      // 0 music files, 1 CD-audio tracks, any other value no music
    bool bUseVoice = true; // voices play
    bool bUseSE = true;    // sounds and sound effects play
    int nBGMVolume = 10;   // 0 to 10 each
    int nVoiceVolume = 10;
    int nSEVolume = 10;
};
