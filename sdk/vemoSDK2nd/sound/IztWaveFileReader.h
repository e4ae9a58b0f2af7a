#pragma once

#include "platform/audio/AudioTypes.h"

namespace zeltLib {

// The sample data of one sound file in the file's own format (which may be
// compressed). Positions are bytes counted from the first byte of the sample
// data.
class IztWaveFileReader
{
  public:
    // False when nothing was open.
    virtual bool Close() = 0;
    // Opens and parses the file; true when it is of this reader's kind.
    virtual bool Open(const char* filename) = 0;
    virtual ~IztWaveFileReader() {}
    // Reads sample data from the current position; never past the data.
    virtual DWORD Read(BYTE* buffer, DWORD size) = 0;
    // Back to the first byte of the sample data.
    virtual int Rewind() = 0;
    // Moves by a signed number of bytes, within the sample data.
    virtual int Seek(LONG offset) = 0;
    virtual int GetCurrentPos() = 0;
    // The file's format with its extra bytes; null when closed.
    virtual const platform::WaveFormat* GetFormat() = 0;
    virtual DWORD GetDataSize() = 0;
};

// A reader for the file: a RIFF WAVE file first, else an MPEG audio file;
// null when it is neither. The caller owns the reader.
IztWaveFileReader* CreateWaveFileReader(const char* filename);

} // namespace zeltLib
