/*
 * Converts the format value type to and from its little-endian block layout, assembling and
 * emitting each field byte by byte so the result does not depend on host byte order or on the
 * block's alignment. It also builds linear PCM formats and checks which formats the mixer accepts.
 */
#include "platform/audio/AudioTypes.h"

#include <algorithm>

namespace platform {
namespace {
WORD Word(const BYTE* p)
{
    // Byte 0 is the low byte. For example, bytes 0x44 0xAC give 0xAC44.
    return static_cast<WORD>(p[0] | (p[1] << 8));
}
DWORD Dword(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}
void PutWord(std::vector<BYTE>& v, WORD w)
{
    v.push_back(static_cast<BYTE>(w));
    v.push_back(static_cast<BYTE>(w >> 8));
}
void PutDword(std::vector<BYTE>& v, DWORD d)
{
    PutWord(v, static_cast<WORD>(d));
    PutWord(v, static_cast<WORD>(d >> 16));
}
} // namespace

bool ParseWaveFormat(const BYTE* block, std::size_t size, WaveFormat* out)
{
    if (!block || !out || size < 16) return false;
    WaveFormat f;
    f.formatTag = Word(block);
    f.channels = Word(block + 2);
    f.samplesPerSec = Dword(block + 4);
    f.avgBytesPerSec = Dword(block + 8);
    f.blockAlign = Word(block + 12);
    f.bitsPerSample = Word(block + 14);
    if (size >= kWaveFormatHeaderBytes) {
        std::size_t declared = Word(block + 16);
        // Only the extra bytes the block really holds are taken. For example, a declared extra
        // size of 32 in a 20-byte block keeps 2 bytes. A 16- or 17-byte block leaves extra empty.
        std::size_t held = std::min(declared, size - kWaveFormatHeaderBytes);
        f.extra.assign(block + kWaveFormatHeaderBytes, block + kWaveFormatHeaderBytes + held);
    }
    *out = std::move(f);
    return true;
}

std::vector<BYTE> SerializeWaveFormat(const WaveFormat& format)
{
    std::vector<BYTE> v;
    v.reserve(kWaveFormatHeaderBytes + format.extra.size());
    PutWord(v, format.formatTag);
    PutWord(v, format.channels);
    PutDword(v, format.samplesPerSec);
    PutDword(v, format.avgBytesPerSec);
    PutWord(v, format.blockAlign);
    PutWord(v, format.bitsPerSample);
    // The extra-size field is 16 bits wide, so extra bytes past 0xFFFF are dropped from both the
    // count and the copy, keeping the two in agreement.
    PutWord(v, static_cast<WORD>(std::min<std::size_t>(format.extra.size(), 0xFFFF)));
    v.insert(v.end(), format.extra.begin(),
             format.extra.begin() + std::min<std::size_t>(format.extra.size(), 0xFFFF));
    return v;
}

WaveFormat MakePcmFormat(WORD channels, DWORD samplesPerSec, WORD bitsPerSample)
{
    WaveFormat f;
    f.formatTag = kFormatPcm;
    f.channels = channels;
    f.samplesPerSec = samplesPerSec;
    f.bitsPerSample = bitsPerSample;
    // For example, 2 channels of 16 bits give a block of 4 bytes, and at 44100 Hz a byte rate of
    // 176400. Bit depths that are not whole bytes are truncated by the integer division.
    f.blockAlign = static_cast<WORD>(channels * bitsPerSample / 8);
    f.avgBytesPerSec = samplesPerSec * f.blockAlign;
    return f;
}

bool IsMixablePcm(const WaveFormat& f)
{
    if (f.formatTag != kFormatPcm) return false;
    if (f.channels != 1 && f.channels != 2) return false;
    if (f.bitsPerSample != 8 && f.bitsPerSample != 16) return false;
    // A block alignment that disagrees with the channel count and sample size is refused even if
    // every other field is acceptable.
    if (f.blockAlign != f.channels * f.bitsPerSample / 8) return false;
    return f.samplesPerSec >= 100 && f.samplesPerSec <= 200000;
}

} // namespace platform
