#pragma once

// Sizes and times of a PCM format, as every PCM reader computes them. Byte
// rates come from files, so a rate of 0 gives 0 instead of a division, and
// results that do not fit 32 bits are cut to the largest value.
#include "platform/Types.h"

#include <algorithm>
#include <cstdint>

namespace zeltLib {

inline DWORD ClampToDword(std::uint64_t value)
{
    return static_cast<DWORD>(std::min<std::uint64_t>(value, 0xFFFFFFFFu));
}

// block alignment x samples per second x seconds.
inline DWORD PcmSecondsToBytes(DWORD blockAlign, DWORD samplesPerSec, DWORD seconds)
{
    return ClampToDword(static_cast<std::uint64_t>(blockAlign) * samplesPerSec * seconds);
}

// Whole seconds only: 1999 ms give the bytes of one second.
inline DWORD PcmMsToBytes(DWORD avgBytesPerSec, DWORD ms)
{
    return ClampToDword(static_cast<std::uint64_t>(ms / 1000) * avgBytesPerSec);
}

inline DWORD PcmBytesToMs(DWORD avgBytesPerSec, DWORD bytes)
{
    if (avgBytesPerSec == 0) return 0;
    return ClampToDword(static_cast<std::uint64_t>(bytes) * 1000 / avgBytesPerSec);
}

} // namespace zeltLib
