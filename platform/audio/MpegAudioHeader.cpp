/*
 * Decodes MPEG audio frame headers and derives sizes from two lookup tables. ParseMpegAudioHeader
 * extracts the version, layer, bit-rate index and rate index, looks up the tables through TableOf,
 * and computes the frame length with FrameBytes. The public table accessors and MpegMaxFrameBytes
 * use the same tables and formula, so their answers agree with what a parsed header reports.
 */
#include "platform/audio/MpegAudioHeader.h"

namespace platform {
namespace {

// Bit rates in kbit/s by [table][index]; tables: MPEG-1 layer 1, 2, 3, then
// MPEG-2/2.5 layer 1, then MPEG-2/2.5 layers 2 and 3.
constexpr WORD kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
// Rows follow MpegVersion's order (MPEG-1, MPEG-2, MPEG-2.5); columns follow the header's rate
// index.
constexpr DWORD kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

int TableOf(MpegVersion version, int layer)
{
    // MPEG-1 has one row per layer (rows 0 to 2); MPEG-2 and 2.5 share row 3 for layer 1 and row 4
    // for layers 2 and 3.
    if (version == MpegVersion::Mpeg1) return layer - 1;
    return layer == 1 ? 3 : 4;
}

DWORD FrameBytes(MpegVersion version, int layer, DWORD bitrate, DWORD rate, bool padding)
{
    // Layer 1 counts 4-byte slots: 32 kbit/s at 32000 Hz gives (12*32000/32000)*4 = 48 bytes. The
    // others count bytes: MPEG-1 layer 3 at 128 kbit/s and 44100 Hz gives 144*128000/44100 = 417,
    // or 418 padded. Integer division drops fractions.
    if (layer == 1) return (12 * bitrate / rate + (padding ? 1 : 0)) * 4;
    const DWORD factor = (layer == 3 && version != MpegVersion::Mpeg1) ? 72 : 144;
    return factor * bitrate / rate + (padding ? 1 : 0);
}

} // namespace

DWORD MpegBitrateKbps(MpegVersion version, int layer, int index)
{
    if (layer < 1 || layer > 3 || index <= 0 || index >= 15) return 0;
    return kBitrates[TableOf(version, layer)][index];
}

DWORD MpegSampleRate(MpegVersion version, int index)
{
    if (index < 0 || index >= 3) return 0;
    return kRates[static_cast<int>(version)][index];
}

DWORD MpegSamplesPerFrame(MpegVersion version, int layer)
{
    if (layer == 1) return 384;
    if (layer == 3 && version != MpegVersion::Mpeg1) return 576;
    return 1152;
}

DWORD MpegMaxFrameBytes(MpegVersion version, int layer, DWORD sampleRate)
{
    if (layer < 1 || layer > 3 || sampleRate == 0) return 0;
    // Index 14 is the last and largest entry of every row.
    const DWORD bitrate = kBitrates[TableOf(version, layer)][14] * 1000u;
    return FrameBytes(version, layer, bitrate, sampleRate, true);
}

bool ParseMpegAudioHeader(const BYTE* p, std::size_t size, MpegAudioHeader* out)
{
    if (!p || size < 4) return false;
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    MpegAudioHeader h;
    // The version value 1 is reserved and refused.
    switch ((p[1] >> 3) & 3) {
    case 0:
        h.version = MpegVersion::Mpeg25;
        break;
    case 2:
        h.version = MpegVersion::Mpeg2;
        break;
    case 3:
        h.version = MpegVersion::Mpeg1;
        break;
    default:
        return false;
    }
    const int layerBits = (p[1] >> 1) & 3;
    if (layerBits == 0) return false;
    // The layer bits count down: 3 means layer 1, 1 means layer 3, and 0 is reserved.
    h.layer = 4 - layerBits;
    // FF FB 90 64 gives MPEG-1 layer 3, bit-rate index 9 (128 kbit/s), rate index 0 (44100 Hz), no
    // padding, 417 bytes.
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;
    h.bitrate = kBitrates[TableOf(h.version, h.layer)][bitrateIndex] * 1000u;
    h.sampleRate = kRates[static_cast<int>(h.version)][rateIndex];
    h.padding = ((p[2] >> 1) & 1) != 0;
    // Channel mode 3 is single channel; every other mode carries two channels.
    h.channels = (p[3] >> 6) == 3 ? 1 : 2;
    h.samplesPerFrame = MpegSamplesPerFrame(h.version, h.layer);
    h.frameBytes = FrameBytes(h.version, h.layer, h.bitrate, h.sampleRate, h.padding);
    // Ensures a frame is at least as long as its header, so stepping by frameBytes moves past this
    // header.
    if (h.frameBytes < 4) return false;
    // out may be null when only validity is wanted.
    if (out) *out = h;
    return true;
}

} // namespace platform
