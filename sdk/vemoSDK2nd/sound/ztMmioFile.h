#pragma once

#include "file/CFile.h"
#include "sound/IztWaveFileReader.h"

#include <string>

namespace zeltLib {

// A RIFF WAVE file read whole through CFile (so it may lie in an archive):
// the "fmt " chunk gives the format, the "data" chunk the sample data. Chunk
// sizes are checked against the file: a format chunk that does not fit is an
// error, a data chunk cut short by the end of the file holds what is there.
// Reads stop at the end of the data chunk.
class ztMmioFile : public virtual IztWaveFileReader
{
  public:
    ztMmioFile() = default;
    ~ztMmioFile() override;

    bool Close() override;
    bool Open(const char* filename) override;
    DWORD Read(BYTE* buffer, DWORD size) override;
    // Both answer the new offset inside the file, -1 when closed.
    int Rewind() override;
    int Seek(LONG offset) override;
    int GetCurrentPos() override;
    const platform::WaveFormat* GetFormat() override;
    DWORD GetDataSize() override { return m_dwDataSize; }

  private:
    std::string m_strFileName;
    bool m_bOpen = false;
    DWORD m_dwDataSize = 0;
    platform::WaveFormat m_format;
    DWORD m_dwDataPos = 0; // offset of the first data byte inside the file
    DWORD m_dwPos = 0;     // offset of the next byte to read
    CFile m_file;
};

} // namespace zeltLib
