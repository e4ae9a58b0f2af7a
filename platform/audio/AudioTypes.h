#pragma once

// Plain types shared by the sound output and the decoders: result codes and
// the description of a sample format. The format is our own value type; the
// kit translates it to and from the 18-byte little-endian format block that
// sound files and its readers carry (ParseWaveFormat / SerializeWaveFormat).
#include "platform/Types.h"

#include <cstddef>
#include <vector>

namespace platform {

enum class AudioResult {
    Ok = 0,
    InvalidParam,       // an argument is out of range (size, position, volume, frequency, pan...)
    BadFormat,          // the sample format is not one this operation takes
    ControlUnavailable, // the buffer was created without the capability the call needs
    BufferLost,         // the buffer is lost; Restore it, then write its contents again
    InvalidCall,        // not allowed in the current state (e.g. notifications while playing)
    OutOfMemory,
    Uninitialized, // the sound device was created but not initialised
    NoDriver,      // no sound output can be had
    NotPossible,   // a size conversion that has no answer (less than one block)
    Failed,        // any other failure (including injected test failures)
};

// Format tags the decoders know.
constexpr WORD kFormatPcm = 0x0001;
constexpr WORD kFormatMsAdpcm = 0x0002;
constexpr WORD kFormatALaw = 0x0006;
constexpr WORD kFormatMuLaw = 0x0007;
constexpr WORD kFormatImaAdpcm = 0x0011;
constexpr WORD kFormatGsm610 = 0x0031;
constexpr WORD kFormatMpeg = 0x0050;       // MPEG layer 1/2 (extra bytes: head layer first)
constexpr WORD kFormatMpegLayer3 = 0x0055; // MPEG layer 3

// A sample format: the fields of the 18-byte format block, then the bytes that
// follow it (codec parameters: ADPCM coefficients, MPEG fields...).
struct WaveFormat
{
    WORD formatTag = 0;
    WORD channels = 0;
    DWORD samplesPerSec = 0;
    DWORD avgBytesPerSec = 0;
    WORD blockAlign = 0;
    WORD bitsPerSample = 0;
    std::vector<BYTE> extra;

    bool operator==(const WaveFormat&) const = default;
};

// Size of the fixed part of a serialized format block.
constexpr std::size_t kWaveFormatHeaderBytes = 18;

// Reads a format block as files store it: 16 bytes at least (a plain PCM
// "fmt " chunk has no extra-size field); when 18 or more bytes are given, the
// extra-size field at offset 16 counts the bytes that follow, and only as many
// as the block really holds are taken. False (out unchanged) when fewer than
// 16 bytes are given.
bool ParseWaveFormat(const BYTE* block, std::size_t size, WaveFormat* out);

// Writes the 18-byte block followed by the extra bytes (extra size = their count).
std::vector<BYTE> SerializeWaveFormat(const WaveFormat& format);

// A linear PCM format: block alignment and byte rate are derived.
WaveFormat MakePcmFormat(WORD channels, DWORD samplesPerSec, WORD bitsPerSample);

// True for the PCM formats the mixer plays: tag 1, 1 or 2 channels, 8 bits
// (unsigned) or 16 bits (signed), block alignment = channels x bytes per sample,
// 100..200,000 samples per second.
bool IsMixablePcm(const WaveFormat& format);

} // namespace platform
