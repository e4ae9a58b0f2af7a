#pragma once

#include "app/CWinHook.h"
#include "file/CFile.h"
#include "sound/CSoundBase.h"

#include <memory>

namespace platform {
class MidiSequencer;
}

// A MIDI file played by the sequencer device (platform/midi/MidiSequencer.h).
// Open reads the file through CFile, so it may come from an archive; the
// device can only open files on disk, so such data is first written to a
// temporary file (deleted by Close). The device itself is opened by the first
// Play or Replay.
//
// Stop and Pause save the position and leave the pause count at 1, so that
// Replay resumes there; Play starts over from 0. The device's completion
// notice, which reaches the application window's hook list, plays the piece
// again from 0 when the loop flag is set and stops it otherwise. Positions and
// the length are milliseconds. The volume cannot be set (SetVolume -1,
// GetVolume 0).
//
// Main thread only.
class CMIDIOutputMCI : public CSoundBase, public CWinHook
{
  public:
    CMIDIOutputMCI();
    ~CMIDIOutputMCI() override;

    // 0; 1 the file is neither on disk nor in an archive; 2 the temporary
    // copy could not be made.
    int Open(const char* filename) override;
    // 0; 1 the device could not be closed.
    int Close() override;
    // 0; 1 the device could not be opened; 2 it refused to play.
    int Play() override;
    // 0 (also while paused more than once or already playing); 1 no device;
    // 2 the device refused to play.
    int Replay() override;
    // 0 (also when not playing); 1 no device; 2 the device did not stop, or
    // its position could not be read (the position saved is then 0).
    int Stop() override;
    int Pause() override { return Stop(); }
    bool IsPlay() override { return m_bPlaying; }
    bool IsLoopPlay() override { return m_bLoop; }
    int SetLoopPlay(bool loop) override;
    // -1 without a device or when the device cannot tell.
    int GetCurrentPos() override;
    // 0; -1 no device or a position past the end; 2 the device refused to
    // play on from there.
    int SetCurrentPos(int ms) override;
    int GetLength() override;
    int SetVolume(int volume) override;
    int GetVolume() override;

    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

    // The sequencer's device id, -1 while it is not open.
    int GetDeviceID() const;
    // The name the device opens (a temporary copy for data from an archive).
    std::string GetFileName() { return m_File.GetName(); }

  private:
    CMIDIOutputMCI(const CMIDIOutputMCI&) = delete;
    CMIDIOutputMCI& operator=(const CMIDIOutputMCI&) = delete;

    // Opens the device on the file when none is open: 0, or 1 (logged).
    int OpenDevice();

    CFile m_File;
    int m_nSavedPos = 0;
    std::unique_ptr<platform::MidiSequencer> m_lpDevice;
    int m_nPauseCount = 0;
    bool m_bLoop = false;
    bool m_bPlaying = false;
};
