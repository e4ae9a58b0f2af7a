#pragma once

#include "platform/audio/AudioFileDecoder.h"
#include "sound/IztPCMstream.h"

#include <memory>
#include <vector>

namespace zeltLib {

// The PCM reader of any sound file on disk that the system's media decoder
// opens (MP3, compressed WAVE and more): 16-bit PCM at the file's own rate.
// Files in archives are not seen (only disk files open). At the end of the
// stream a looping reader starts again from the beginning; a non-looping one
// answers 0.
class ztDirectShowAudio : public virtual IztPCMstream
{
  public:
    // A new reader, or null when the media decoder cannot be initialised.
    static ztDirectShowAudio* Create();
    ~ztDirectShowAudio() override;

    void Release() override { delete this; }
    bool Open(const char* filename) override;
    DWORD Read(BYTE* buffer, DWORD size) override;
    // The stream's duration; 0 when it is not known.
    int GetLength() override;
    // The end of the last samples read; -1 before the first read.
    int GetCurrentPos() override;
    bool SetCurrentPos(DWORD bytes) override;
    bool SetLoop(bool loop) override;
    const platform::WaveFormat* GetFormat() override;
    // The duration in whole blocks; 0 when it is not known.
    DWORD GetDataSize() override;
    DWORD SecondsToBytes(DWORD seconds) override;
    DWORD MsToBytes(DWORD ms) override;
    DWORD BytesToMs(DWORD bytes) override;

  private:
    ztDirectShowAudio() = default;
    // Reads from the decoder in any size: the decoder hands out whole sample
    // frames, the bytes of a frame that did not fit wait for the next request.
    DWORD Pull(BYTE* buffer, DWORD size);

    platform::WaveFormat m_format;
    std::unique_ptr<platform::AudioFileDecoder> m_decoder;
    std::vector<BYTE> m_frame;
    DWORD m_dwFrameLeft = 0;
    bool m_bSampled = false;
    bool m_bLoop = true;
};

// Prepares the media decoder for a reader; false when it cannot be used.
bool InitDirectShow(ztDirectShowAudio* reader);

} // namespace zeltLib
