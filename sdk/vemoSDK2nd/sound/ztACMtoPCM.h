#pragma once

#include "platform/audio/StreamConverter.h"
#include "sound/IztPCMstream.h"
#include "sound/IztWaveFileReader.h"

#include <memory>
#include <vector>

namespace zeltLib {

// The PCM reader of compressed files (a WAVE file of a compressed format, or
// an MP3 file described as MPEG layer-3 data): decodes the wave-file reader's
// data through the stream converter into 16-bit PCM. A request of at least one
// decoded block is decoded straight into the caller's buffer; smaller requests
// go through a buffer of one block whose remainder serves the next request.
// A non-looping reader that has run out of data delivers silence.
class ztACMtoPCM : public virtual IztPCMstream
{
  public:
    ztACMtoPCM() = default;
    ~ztACMtoPCM() override;

    void Release() override { delete this; }
    bool Open(const char* filename) override;
    DWORD Read(BYTE* buffer, DWORD size) override;
    int GetLength() override;
    // From the compressed position and the file's byte rate.
    int GetCurrentPos() override;
    bool SetCurrentPos(DWORD bytes) override;
    bool SetLoop(bool loop) override;
    const platform::WaveFormat* GetFormat() override;
    // The PCM size of the whole compressed data.
    DWORD GetDataSize() override;
    // Rounded to whole source blocks.
    DWORD SecondsToBytes(DWORD seconds) override;
    DWORD MsToBytes(DWORD ms) override;
    DWORD BytesToMs(DWORD bytes) override;

  private:
    void Free();
    // Converts whole blocks and moves the source back by the bytes not used.
    // When nothing is produced the output is filled with silence (unless told
    // not to) and its whole size answered.
    DWORD Convert(const BYTE* input, DWORD inputBytes, BYTE* output, DWORD outputBytes, bool fillSilence);
    DWORD TakeLeftover(BYTE* buffer, DWORD size);
    DWORD ReadPart(BYTE* buffer, DWORD size, bool mayWrap);
    bool Reserve(std::vector<BYTE>& block, DWORD bytes);

    const platform::WaveFormat* m_lpSrcFormat = nullptr;
    platform::WaveFormat m_pcmFormat;
    std::unique_ptr<platform::StreamConverter> m_stream;
    std::vector<BYTE> m_output;
    DWORD m_dwLeft = 0;
    DWORD m_dwReadOffset = 0;
    DWORD m_dwMinOutput = 0;
    std::vector<BYTE> m_input;
    IztWaveFileReader* m_lpSource = nullptr;
    bool m_bLoop = true;
};

} // namespace zeltLib
