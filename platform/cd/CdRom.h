#pragma once

// A CD-ROM drive of the machine as the CD audio player needs it: the disc's
// table of contents and its audio sectors. The machine's drives are reached
// through libcdio (reading with libcdio-paranoia's error correction); tests
// give a disc of their own (an object of this interface) to the streaming
// player (platform/cd/StreamedCdDrive.h).
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One audio sector: 1/75 s of 44.1 kHz 16-bit stereo, 588 frames.
constexpr int kCdSectorFrames = 588;
// Sectors before the first track's start that MSF positions count (2 s).
constexpr int kCdLeadInSectors = 150;

struct CdToc
{
    // Tracks numbered 1.. in order; starts[i] is the first sector of track
    // i + 1, starts.back() the lead-out (the end of the disc).
    std::vector<std::int32_t> starts;
    std::vector<bool> audio; // whether track i + 1 holds audio
    int TrackCount() const { return static_cast<int>(audio.size()); }
};

class CdRom
{
  public:
    virtual ~CdRom() = default;
    // false when there is no readable disc (none in, the tray open, the drive
    // gone).
    virtual bool ReadToc(CdToc* toc) = 0;
    // Reads `count` audio sectors from `sector` on as interleaved stereo
    // samples (2 x 588 per sector) into out; false on a read error.
    virtual bool ReadAudio(std::int32_t sector, int count, std::int16_t* out) = 0;
};

// The device paths of the machine's CD drives, sorted by name (so /dev/sr0
// comes before /dev/sr1); empty when there are none.
std::vector<std::string> CdRomDevices();
// Opens the drive at the path; null when it cannot be opened.
std::unique_ptr<CdRom> OpenCdRom(const std::string& device);

} // namespace platform
