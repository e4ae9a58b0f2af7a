#pragma once

#include "platform/audio/AudioTypes.h"
#include "sound/CPCMReaderFactory.h"
#include "util/smart_ptr.h"

#include <string>

namespace zeltLib {

// A player that streams a file through a ring buffer of the sound device: a
// thread of its own keeps the buffer filled from a PCM reader while it plays.
// Positions are milliseconds, volumes hundredths of a decibel.
class IztLongSound
{
  public:
    // Opens a reader for the file (the previous file is closed first).
    virtual bool Open(const std::string& filename, bool loop) = 0;
    // Starts from the start position with a fresh reader; returns once the
    // buffer is prefilled (or the thread failed). false when nothing is open.
    virtual bool Play() = 0;
    // Ends the player thread and returns when it is gone; false when nothing is open.
    virtual bool Stop() = 0;
    virtual bool IsPlay() = 0;
    // -1 no buffer, -2 the buffer cannot tell.
    virtual int GetFrequency() = 0;
    // 0 the format's own rate, else 100..100,000 Hz; 1 no buffer, 2 refused.
    virtual int SetFrequency(DWORD hz) = 0;
    virtual int GetLength() = 0;
    virtual int GetVolume() = 0;
    // Kept for every new buffer; 1 when there is no buffer now.
    virtual int SetVolume(int volume) = 0;
    virtual int GetCurrentPos() = 0;
    virtual const platform::WaveFormat* GetFormat() = 0;
    virtual ~IztLongSound() {}
    // Stops and releases the reader, the buffer and the writer; 0.
    virtual int Close() = 0;
    virtual void SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory) = 0;
    virtual smart_ptr<CPCMReaderFactory> GetPCMReaderFactory() = 0;
    // Where the next Play starts (whole seconds of it are used).
    virtual void SetStartPos(int ms) = 0;
    virtual int GetStartPos() = 0;
    virtual void SetLoopPlay(bool loop) = 0;
    virtual bool IsLoopPlay() = 0;
};

// A new player.
IztLongSound* CreateLongSound();

} // namespace zeltLib
