#pragma once

// A CD audio drive that plays by reading the disc's digital audio: a reader
// thread takes the sectors of the range from the drive (platform/cd/CdRom.h)
// into a buffer of about a second, and the mixer's CD line
// (platform/audio/Mixer.h, MixerLine::CompactDisc) renders it, so the CD
// volume of the process's mixer applies and the system's mixer is never
// touched.
//
// - Positions are MSF words counting the 2-second lead-in: the disc's first
//   sector is 0:02:00.
// - Play refuses (false) a range that is empty, lies outside the disc or
//   starts in a track without audio, and a disc that can no longer be read.
//   A range that reaches into a data track plays up to that track's start.
// - The notice (MM_MCINOTIFY, lParam the device id) is posted when the last
//   sample of the range has been rendered (successful), when another Play
//   replaces the range (superseded), when Stop ends it (aborted), and when a
//   sector cannot be read, as when the drive is gone (failure; what was read
//   is still heard first).
// - Main thread only, like the other drives; the reader thread and the
//   mixer's render thread only touch the buffer.
#include "platform/cd/CdAudio.h"
#include "platform/cd/CdRom.h"

#include <memory>

namespace platform {

class StreamedCdDrive final : public CdAudioDrive
{
  public:
    // null when the drive holds no readable disc.
    static std::unique_ptr<StreamedCdDrive> Open(std::unique_ptr<CdRom> rom, UINT deviceId);
    ~StreamedCdDrive() override;

    UINT DeviceId() const override { return m_nId; }
    bool TrackCount(DWORD* count) override;
    bool DiscLength(DWORD* msf) override;
    bool TrackStart(int track, DWORD* msf) override;
    bool TrackLength(int track, DWORD* msf) override;
    bool Play(DWORD fromMsf, DWORD toMsf, HWND notifyWindow) override;
    bool Stop() override;

    // Waits until the play under way has read its range to the end (or
    // failed) or filled its buffer; false when nothing plays or ms pass
    // first. For callers that render the mixer themselves.
    bool WaitBuffered(DWORD ms);

    // Sectors to an MSF word with the lead-in counted, and back.
    static DWORD SectorToMsf(std::int32_t sector);
    static std::int32_t MsfToSector(DWORD msf);

    struct Stream;

  private:
    StreamedCdDrive(std::shared_ptr<CdRom> rom, CdToc toc, UINT deviceId);
    // Ends the play under way (nothing when none) with the notice `how`
    // (0: none).
    void EndPlay(WPARAM how);

    std::shared_ptr<CdRom> m_lpRom;
    CdToc m_toc;
    UINT m_nId;
    std::shared_ptr<Stream> m_lpStream;
};

} // namespace platform
