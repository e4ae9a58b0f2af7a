#pragma once

#include "app/CWinHook.h"
#include "platform/Types.h"

#include <memory>
#include <string>

namespace platform {
class CdAudioDrive;
}

// Audio tracks of a compact disc, played through the CD device
// (platform/cd/CdAudio.h). Positions are the device's MSF words: minutes in
// the low byte, seconds in the next, frames (1/75 s) in the third.
//
// The player hooks the application window: the device's completion notice
// for the range it plays either plays the range again (loop flag set) or stops
// the player. Results: 0 success, a small positive number for the step that
// failed; failures are logged.
//
// Main thread only.
class CCDDA : public CWinHook
{
  public:
    CCDDA();
    ~CCDDA() override;

    // MM_MCINOTIFY, successful, for this player's device: the range ends
    // (replayed when looping, else stopped); 1. Anything else: 0.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    // The track whose start (whole seconds) lies at or before the position,
    // and the position on the disc as hours, minutes and seconds (ms 0).
    // -1 when not open, else 0.
    virtual int PosToTrackTime(DWORD pos, int& track, int& hours, int& minutes, int& seconds,
                               int& milliseconds);
    // The position of a time within a track (milliseconds ignored). -1 when
    // not open, for a track not on the disc, or a time past the track's
    // length; else 0.
    virtual int TrackTimeToPos(DWORD& pos, int track, int hours, int minutes, int seconds, int milliseconds);

    // Opens the drive (its first letter; empty: the default CD drive) and
    // reads the table of tracks. 0; 1 no drive; 2 track count, 3 disc
    // length, 4 a track's start, 5 a track's length unreadable.
    int Open(const std::string& drive = "");
    // 0 (also when not open); 1 no device.
    int Close();
    int PlayTrack(int track) { return Play(track, track); }
    // Tracks first to last, opening the drive on demand. 0; 1 the drive did
    // not open; 2 a track not on the disc; 3 the device refused to play.
    int Play(int first, int last);
    // A range of positions (to = -1: to the end of the disc); play-from is
    // kept when keepFrom is set. 0 (also when from equals to: nothing
    // played); 1 not open or no device; 2 the device refused to play.
    int PlayDW(DWORD from, DWORD to, bool keepFrom);
    // 0; 1 not open or no device; 2 not playing.
    int Stop();
    // Resumes at the saved position when the pause count returns to 0. 1 not
    // open, else 0.
    int Replay();
    void SetLoopPlay(bool loop) { m_bLoop = loop; }
    bool IsPlay() const { return m_bPlaying; }

    // Minutes x 60 + seconds of an MSF position (frames dropped).
    static int MSFToSeconds(DWORD pos);

    int GetTrackCount() const { return m_nTrackCount; }
    bool IsOpen() const { return m_bOpen; }

  private:
    CCDDA(const CCDDA&) = delete;
    CCDDA& operator=(const CCDDA&) = delete;

    // Reads the disc's tables: 0 or the result of Open.
    int ReadTables();

    static constexpr int kTableSize = 100;
    static constexpr DWORD kToEnd = 0xFFFFFFFFu;

    int m_nTrackCount = 0;
    DWORD m_dwLength[kTableSize] = {};
    DWORD m_dwStart[kTableSize] = {};
    HWND m_hWnd = nullptr;
    int m_nDeviceID = -1;
    bool m_bOpen = false;
    bool m_bLoop = false;
    DWORD m_dwPlayFrom = 0;
    DWORD m_dwPlayTo = kToEnd;
    DWORD m_dwSavedPos = 0;
    int m_nPauseCount = 0;
    bool m_bPlaying = false;
    std::string m_strDrive;
    std::unique_ptr<platform::CdAudioDrive> m_lpDrive;
};
