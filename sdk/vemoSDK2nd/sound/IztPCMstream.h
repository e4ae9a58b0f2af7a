#pragma once

#include "platform/audio/AudioTypes.h"

namespace zeltLib {

// A source of plain PCM: opens a file by name and hands out its samples in the
// format it reports. Readers are created by CPCMReaderFactory (or a plug-in)
// and disposed of with Release, never with delete by their users.
//
// The order of the operations is the layout a reader plug-in presents, so it
// does not change.
class IztPCMstream
{
  public:
    virtual ~IztPCMstream() {}
    // Destroys the reader.
    virtual void Release() = 0;
    // Opens the file and prepares the PCM format; false when this reader
    // cannot read it.
    virtual bool Open(const char* filename) = 0;
    // Fills the buffer with PCM and answers the bytes written. At the end of
    // the data a looping reader starts again from the beginning; a
    // non-looping one answers fewer bytes (0 once exhausted), or silence where
    // the reader says so.
    virtual DWORD Read(BYTE* buffer, DWORD size) = 0;
    // Length of the whole data, ms.
    virtual int GetLength() = 0;
    // Position of the next byte to be read, ms; -1 when there is none.
    virtual int GetCurrentPos() = 0;
    // Moves the read position to a byte offset into the PCM data.
    virtual bool SetCurrentPos(DWORD bytes) = 0;
    // Sets the loop flag (set in a new reader) and answers the previous one.
    virtual bool SetLoop(bool loop) = 0;
    // The PCM format, owned by the reader; null when nothing is open.
    virtual const platform::WaveFormat* GetFormat() = 0;
    // Bytes of the whole PCM data.
    virtual DWORD GetDataSize() = 0;
    virtual DWORD SecondsToBytes(DWORD seconds) = 0;
    // Whole seconds only: (ms / 1000) x the average bytes per second.
    virtual DWORD MsToBytes(DWORD ms) = 0;
    // bytes x 1000 / the average bytes per second (0 without a byte rate).
    virtual DWORD BytesToMs(DWORD bytes) = 0;
};

} // namespace zeltLib
