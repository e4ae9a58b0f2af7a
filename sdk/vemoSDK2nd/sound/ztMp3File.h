#pragma once

#include "sound/IztWaveFileReader.h"

#include <cstdio>

namespace zeltLib {

// An MPEG audio file on disk (never from an archive), described as MPEG
// layer-3 data from its first frame header: only headers are parsed, the
// frames are handed out as they are. An ID3v2 tag at the start and an ID3v1
// tag at the end are not part of the data. The data begins 4 bytes after the
// start of the first frame (the decoder finds the next frame by its sync).
class ztMp3File : public virtual IztWaveFileReader
{
  public:
    ztMp3File() = default;
    ~ztMp3File() override;

    bool Close() override;
    bool Open(const char* filename) override;
    DWORD Read(BYTE* buffer, DWORD size) override;
    // 0 done, -1 closed.
    int Rewind() override;
    // The new offset inside the file, -1 when closed.
    int Seek(LONG offset) override;
    int GetCurrentPos() override;
    const platform::WaveFormat* GetFormat() override;
    DWORD GetDataSize() override { return m_dwDataSize; }

    // True when an ID3v1 tag ends the file.
    bool HasTrailingTag() const { return m_bTrailingTag; }
    // Offset of the first data byte inside the file.
    DWORD GetDataStart() const { return m_dwDataStart; }

  private:
    void CloseHandle();

    bool m_bOpen = false;
    bool m_bTrailingTag = false;
    std::FILE* m_hFile = nullptr;
    platform::WaveFormat m_format;
    DWORD m_dwRemain = 0;
    DWORD m_dwDataSize = 0;
    DWORD m_dwDataStart = 0;
};

} // namespace zeltLib
