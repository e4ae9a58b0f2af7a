#pragma once

// A CD drive for tests: a disc described by its track lengths, a play
// position that moves only when the test advances it, completion notices
// posted to the window's message queue, and failures to inject.
//
// The disc: track 1 starts at 0:02:00 (the lead-in), each further track where
// the previous one ends; the disc's length is the sum of the track lengths.
// Drives open for the letters given ('\0', the default drive, opens whenever
// any letter is given), with the disc in, device ids counting from 1.
#include "platform/cd/CdAudio.h"

#include <string>
#include <vector>

namespace platform {

class FakeCdAudio : public CdAudioSystem
{
  public:
    struct PlayCall
    {
        DWORD from;
        DWORD to;
        HWND window;
    };
    struct Faults
    {
        int failOpen = 0; // the next N opens fail
        bool failTrackCount = false;
        bool failDiscLength = false;
        int failTrackStart = 0;  // the start of this track cannot be read
        int failTrackLength = 0; // the length of this track cannot be read
        int failPlay = 0;        // the next N plays fail
    };

    FakeCdAudio(std::string driveLetters, std::vector<DWORD> trackLengthsMsf);
    ~FakeCdAudio() override;

    std::unique_ptr<CdAudioDrive> Open(char driveLetter) override;
    std::string DriveLetters() override { return m_strDrives; }
    // The letters given (any case); not the default drive '\0'.
    bool HasDrive(char driveLetter) override;

    void SetFaults(const Faults& faults) { m_faults = faults; }
    // Moves the play position on; reaching the end of the range stops the
    // play and posts its notice.
    void Advance(DWORD ms);

    DWORD TrackStartMsf(int track) const;
    DWORD DiscEndMsf() const;
    int OpenAttempts() const { return m_nOpenAttempts; }
    int OpenDrives() const { return m_nOpenDrives; }
    const std::vector<PlayCall>& PlayCalls() const { return m_plays; }
    int StopCalls() const { return m_nStops; }
    bool IsPlaying() const { return m_bPlaying; }
    // The play position, MSF.
    DWORD Position() const;

    static DWORD MsfToFrames(DWORD msf);
    static DWORD FramesToMsf(DWORD frames);

  private:
    class Drive;
    friend class Drive;

    // Ends the current play with the notice; nothing when none runs.
    void EndPlay(WPARAM how);

    std::string m_strDrives;
    std::vector<DWORD> m_lengths; // frames, index 0 = track 1
    Faults m_faults;
    int m_nOpenAttempts = 0;
    int m_nOpenDrives = 0;
    UINT m_nNextId = 1;
    std::vector<PlayCall> m_plays;
    int m_nStops = 0;
    bool m_bPlaying = false;
    DWORD m_dwPosition = 0;         // frames
    DWORD m_dwEnd = 0;              // frames
    DWORD m_dwFrameThousandths = 0; // thousandths of a frame not yet played
    HWND m_hNotify = nullptr;
    UINT m_nPlayingId = 0;
};

} // namespace platform
