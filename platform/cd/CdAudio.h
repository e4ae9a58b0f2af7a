#pragma once

// The compact-disc audio device, in the shape of the multimedia-command CD
// player: open a drive, read the number of tracks and the disc's and each
// track's start and length, play a range with a completion notice, stop.
//
// What the kit may rely on:
// - Positions and lengths are MSF words: minutes in the low byte, seconds in
//   the next byte, frames (75 a second) in the third.
// - OpenCdAudio(drive) opens the drive with that letter ('\0': the default CD
//   drive, the first one) and answers null when there is none or it holds no
//   readable disc. The production system plays the machine's drives by
//   reading their digital audio into the mixer's CD line
//   (platform/cd/StreamedCdDrive.h); the drives get the letters from "D:" on
//   in the order of their device paths. A test installs a system of its own
//   (FakeCdAudio.h) with SetCdAudioSystem.
// - Every open drive has its own device id, 1 or more.
// - Play(from, to, window) plays from `from` up to `to` (kToEnd: to the end of
//   the disc). When it gets there, MM_MCINOTIFY with MCI_NOTIFY_SUCCESSFUL and
//   the device id is posted to the window (null: no notice). The notice of a
//   play that another Play replaces says MCI_NOTIFY_SUPERSEDED, and Stop ends
//   it with MCI_NOTIFY_ABORTED.
// - Main thread only.
#include "platform/window/Messages.h"
#include "platform/Types.h"

#include <memory>
#include <string>

namespace platform {

constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;
constexpr WPARAM MCI_NOTIFY_FAILURE = 0x0008;

// MSF words.
constexpr DWORD MakeMsf(int minutes, int seconds, int frames)
{
    return static_cast<DWORD>(minutes & 0xFF) | static_cast<DWORD>(seconds & 0xFF) << 8 |
           static_cast<DWORD>(frames & 0xFF) << 16;
}
constexpr int MsfMinutes(DWORD msf)
{
    return static_cast<int>(msf & 0xFF);
}
constexpr int MsfSeconds(DWORD msf)
{
    return static_cast<int>((msf >> 8) & 0xFF);
}
constexpr int MsfFrames(DWORD msf)
{
    return static_cast<int>((msf >> 16) & 0xFF);
}

class CdAudioDrive
{
  public:
    static constexpr DWORD kToEnd = 0xFFFFFFFFu;

    virtual ~CdAudioDrive() = default;
    virtual UINT DeviceId() const = 0;
    // Each answers false when the disc cannot be read.
    virtual bool TrackCount(DWORD* count) = 0;
    virtual bool DiscLength(DWORD* msf) = 0;
    // Tracks are numbered from 1.
    virtual bool TrackStart(int track, DWORD* msf) = 0;
    virtual bool TrackLength(int track, DWORD* msf) = 0;
    virtual bool Play(DWORD fromMsf, DWORD toMsf, HWND notifyWindow) = 0;
    virtual bool Stop() = 0;
};

class CdAudioSystem
{
  public:
    virtual ~CdAudioSystem() = default;
    virtual std::unique_ptr<CdAudioDrive> Open(char driveLetter) = 0;
    // The letters of the CD drives, in order.
    virtual std::string DriveLetters() = 0;
    // Whether the letter (any case) names one of them; nothing is opened.
    virtual bool HasDrive(char driveLetter);
};

std::unique_ptr<CdAudioDrive> OpenCdAudio(char driveLetter);
std::string CdAudioDriveLetters();
// Whether the installed system has a CD drive of the letter (A to Z, any case).
bool IsCdAudioDrive(char driveLetter);
// Installs a system for OpenCdAudio; null restores the production one. The
// caller keeps the object alive while it is installed.
void SetCdAudioSystem(CdAudioSystem* system);

} // namespace platform
