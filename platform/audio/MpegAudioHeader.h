#pragma once

// The 4-byte header that starts every MPEG audio frame (layers 1-3 of MPEG-1,
// MPEG-2 and MPEG-2.5), read from untrusted bytes.
#include "platform/Types.h"

#include <cstddef>

namespace platform {

enum class MpegVersion { Mpeg1, Mpeg2, Mpeg25 };

struct MpegAudioHeader
{
    MpegVersion version = MpegVersion::Mpeg1;
    int layer = 0;        // 1, 2 or 3
    DWORD bitrate = 0;    // bits per second
    DWORD sampleRate = 0; // Hz
    int channels = 0;     // 1 (single channel) or 2
    bool padding = false;
    DWORD frameBytes = 0; // the whole frame, header included
    DWORD samplesPerFrame = 0;
};

// True when p[0..3] is a usable frame header: 11 sync bits, a known version,
// layer, bit rate (free format is refused) and sample rate. Needs 4 bytes.
bool ParseMpegAudioHeader(const BYTE* p, std::size_t size, MpegAudioHeader* out);

// The tables behind a header: bit rate in kbit/s of a version, layer (1-3)
// and bit-rate index (0 free format and 15 forbidden give 0), and sample rate
// of a version and rate index (3, reserved, gives 0).
DWORD MpegBitrateKbps(MpegVersion version, int layer, int index);
DWORD MpegSampleRate(MpegVersion version, int index);

// Samples per frame of a version and layer (384, 1152 or 576).
DWORD MpegSamplesPerFrame(MpegVersion version, int layer);

// The largest frame the version and layer can have at a sample rate (highest
// bit rate, padded).
DWORD MpegMaxFrameBytes(MpegVersion version, int layer, DWORD sampleRate);

} // namespace platform
