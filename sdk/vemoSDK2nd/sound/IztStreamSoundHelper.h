#pragma once

#include "platform/audio/Mixer.h"
#include "platform/Types.h"

#include <memory>

namespace zeltLib {

// Writes a PCM reader's bytes into a looping ring buffer of the sound device,
// one contiguous piece at a time.
class IztStreamSoundHelper
{
  public:
    virtual ~IztStreamSoundHelper() {}
    // Forgets the carry, the write offset and the size; 1.
    virtual int Reset() = 0;
    // Makes a ring buffer of the given seconds of the reader's format (volume
    // control and position notifications) and clears it; null when it cannot.
    virtual std::shared_ptr<platform::SoundBuffer> CreateDirectSoundBuffer(int seconds) = 0;
    // Writes the given bytes plus the carry at the write offset; a piece that
    // would cross the end of the buffer is cut there and the rest carried.
    // Answers the bytes written, or 8 when the buffer could not be locked, 10
    // when it could not be unlocked.
    virtual DWORD UpdateDirectSound(DWORD bytes) = 0;
    virtual DWORD GetWriteOffset() = 0;
    // Restarts the writing at offset 0 with the reader moved to the given byte.
    virtual bool Seek(DWORD bytes) = 0;
    virtual DWORD GetBufferSize() = 0;
    // Zeroes the whole buffer; 0, 1 lock failed, 2 unlock failed.
    virtual int Clear() = 0;
};

} // namespace zeltLib
