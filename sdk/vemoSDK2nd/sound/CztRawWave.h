#pragma once

#include "sound/IztPCMstream.h"
#include "sound/IztWaveFileReader.h"

namespace zeltLib {

// The PCM reader of files whose data is already PCM (format tag 1): the
// samples of a WAVE file as they are. Other formats are declined without a
// log line, for the decoding readers to take.
class CztRawWave : public virtual IztPCMstream
{
  public:
    CztRawWave() = default;
    ~CztRawWave() override;

    void Release() override { delete this; }
    bool Open(const char* filename) override;
    // At most one wrap per call when looping.
    DWORD Read(BYTE* buffer, DWORD size) override;
    int GetLength() override;
    int GetCurrentPos() override;
    bool SetCurrentPos(DWORD bytes) override;
    bool SetLoop(bool loop) override;
    const platform::WaveFormat* GetFormat() override;
    DWORD GetDataSize() override;
    DWORD SecondsToBytes(DWORD seconds) override;
    DWORD MsToBytes(DWORD ms) override;
    DWORD BytesToMs(DWORD bytes) override;

  private:
    void Free();

    const platform::WaveFormat* m_lpFormat = nullptr;
    IztWaveFileReader* m_lpReader = nullptr;
    bool m_bLoop = true;
};

} // namespace zeltLib
