#pragma once

// The MIDI sequencer device: a Standard MIDI File (MidiFile.h) played by a
// software synthesizer (libfluidsynth with a General MIDI soundfont) that
// renders inside the process's mixer as a source on the synthesizer line, so
// the mixer line volumes apply to it and SDL_AUDIODRIVER=disk records it. It
// has the shape of a multimedia-command sequencer: open a file, play from a
// position with a completion notice, stop, seek, and position and length in
// milliseconds.
//
// What the kit may rely on:
// - MidiOutputAvailable() is the machine's MIDI-output probe: true when a
//   soundfont is found and the sound output is not missing
//   (SetOutputMode(OutputMode::Missing)). Without it, Open fails too.
// - The soundfont: the one named by SetSoundFontPath, else by the
//   VMO_SOUNDFONT environment variable, else the first General MIDI font of
//   /usr/share/sounds/sf2/ (default-GM.sf2, TimGM6mb.sf2, FluidR3_GM.sf2). A
//   named file that is not a soundfont means no soundfont (no fall-back).
// - Open reads the whole file (a UTF-8 path on disk, at most kMaxMidiFileBytes)
//   and keeps the sound output open while the device exists. It fails with a
//   reason for a missing or malformed file, no soundfont, or no sound output.
//   Each open device has its own id, 1 or more, never reused in the process.
// - Positions and the length are milliseconds from the start of the piece; the
//   length is the time of the last track's end (MidiFile.h). The position is
//   where the synthesizer has rendered to (the mixer renders ahead of the
//   loudspeaker by one output period).
// - Play(from, window) plays from `from` (kFromCurrent: from the current
//   position, and while already playing it just goes on). A start position
//   after the length fails. Before it sounds, the synthesizer is reset and the
//   controllers, programs, pitch bends, channel pressures and system exclusive
//   messages before the start are sent again in order (notes are not), so a
//   piece started in the middle sounds as if played from the start.
// - When the piece reaches its length while playing, it stops with the
//   position at the length, and when `window` was given MM_MCINOTIFY is posted
//   to it with wParam MCI_NOTIFY_SUCCESSFUL and lParam the device id (from the
//   mixer's rendering thread; the window's owner thread receives it). A start
//   at the length stops and posts at once. Stop and Seek cancel a pending
//   notice; nothing is posted for a play that did not reach its end.
// - Stop keeps the position. Seek stops and moves the position; a position
//   after the length fails.
// - Every operation may be called from any thread; the kit calls them from
//   its main thread. Notes sounding when playing stops are cut at once.
#include "platform/window/Messages.h"
#include "platform/Types.h"

#include <memory>
#include <string>

namespace platform {

// The soundfont setting: a path, or "" for the environment variable or the
// Debian General MIDI fonts.
void SetSoundFontPath(const std::string& path);
// The soundfont the synthesizer would load now; "" when there is none.
std::string FindSoundFont();
bool MidiOutputAvailable();

// Failures to inject in tests: the next N calls of each kind answer false
// (a failing Stop leaves the device playing).
struct MidiSequencerFaults
{
    int failPosition = 0; // ReadPosition
    int failStop = 0;
};
void SetMidiSequencerFaults(const MidiSequencerFaults& faults);

class MidiSequencer
{
  public:
    static constexpr DWORD kFromCurrent = 0xFFFFFFFFu;

    static std::unique_ptr<MidiSequencer> Open(const std::string& path, std::string* error);
    ~MidiSequencer();
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    UINT DeviceId() const { return m_nDeviceId; }
    bool Play(DWORD fromMs, HWND notifyWindow);
    bool Stop();
    bool Seek(DWORD ms);
    DWORD PositionMs() const;
    // PositionMs, as a status query that may fail (only through the test
    // faults here).
    bool ReadPosition(DWORD* ms) const;
    DWORD LengthMs() const;
    bool IsPlaying() const;

    struct Impl;

  private:
    MidiSequencer() = default;
    std::shared_ptr<Impl> m_impl;
    UINT m_nDeviceId = 0;
};

} // namespace platform
