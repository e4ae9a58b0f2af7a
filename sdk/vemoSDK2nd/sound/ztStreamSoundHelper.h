#pragma once

#include "sound/IztPCMstream.h"
#include "sound/IztStreamSoundHelper.h"

class CDirectSound;

namespace zeltLib {

// The ring-buffer writer of a stream player. It holds one use of the shared
// sound device while it lives and reads from a reader it does not own. Used
// by the player thread only.
class ztStreamSoundHelper : public IztStreamSoundHelper
{
  public:
    ztStreamSoundHelper(CDirectSound* device, IztPCMstream* reader);
    // Stops and releases the buffer, then the device.
    ~ztStreamSoundHelper() override;

    int Reset() override;
    std::shared_ptr<platform::SoundBuffer> CreateDirectSoundBuffer(int seconds) override;
    DWORD UpdateDirectSound(DWORD bytes) override;
    DWORD GetWriteOffset() override { return m_dwWriteOffset; }
    bool Seek(DWORD bytes) override;
    DWORD GetBufferSize() override { return m_dwBufferSize; }
    int Clear() override;

    // Bytes due but not yet written.
    DWORD GetCarry() const { return m_dwCarry; }

  private:
    ztStreamSoundHelper(const ztStreamSoundHelper&) = delete;
    ztStreamSoundHelper& operator=(const ztStreamSoundHelper&) = delete;

    CDirectSound* m_lpDevice;
    std::shared_ptr<platform::SoundBuffer> m_lpBuffer;
    IztPCMstream* m_lpReader;
    DWORD m_dwCarry = 0;
    DWORD m_dwWriteOffset = 0;
    DWORD m_dwBufferSize = 0;
    int m_nSeconds = 0;
};

// A new writer for the reader on the device.
ztStreamSoundHelper* CreateStreamSoundHelper(CDirectSound* device, IztPCMstream* reader);

} // namespace zeltLib
