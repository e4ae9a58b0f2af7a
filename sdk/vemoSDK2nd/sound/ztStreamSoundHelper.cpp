/*
 * Fills a sound buffer as a ring from a PCM reader, one piece per call. CreateDirectSoundBuffer
 * sizes the buffer from the reader for the given seconds and fills it with silence.
 * UpdateDirectSound then writes from the write offset toward the end, and bytes it could not place
 * are carried into the next call. Reset and Seek clear the carry and the write offset; Reset also
 * zeroes the size, so updates write nothing until a buffer is created again.
 */
#include "sound/ztStreamSoundHelper.h"

#include "log/CErrorLog.h"
#include "sound/CDirectSound.h"

using platform::AudioResult;

namespace zeltLib {

namespace {

// Locks bytes of the buffer, restoring a lost buffer once.
AudioResult LockRestoring(platform::SoundBuffer& buffer, DWORD offset, DWORD bytes, DWORD flags,
                          platform::LockRegion* region)
{
    AudioResult r = buffer.Lock(offset, bytes, flags, region);
    // A second failure, lost or otherwise, goes back to the caller.
    if (r == AudioResult::BufferLost) {
        buffer.Restore();
        r = buffer.Lock(offset, bytes, flags, region);
    }
    return r;
}

} // namespace

ztStreamSoundHelper* CreateStreamSoundHelper(CDirectSound* device, IztPCMstream* reader)
{
    return new ztStreamSoundHelper(device, reader);
}

ztStreamSoundHelper::ztStreamSoundHelper(CDirectSound* device, IztPCMstream* reader)
    : m_lpDevice(device), m_lpReader(reader)
{
    // Paired with DelRef in the destructor.
    CDirectSound::AddRef();
}

ztStreamSoundHelper::~ztStreamSoundHelper()
{
    if (m_lpBuffer) {
        m_lpBuffer->Stop();
        m_lpBuffer.reset();
    }
    CDirectSound::DelRef();
}

int ztStreamSoundHelper::Reset()
{
    m_dwCarry = 0;
    m_dwWriteOffset = 0;
    m_dwBufferSize = 0;
    return 1;
}

std::shared_ptr<platform::SoundBuffer> ztStreamSoundHelper::CreateDirectSoundBuffer(int seconds)
{
    platform::SoundDevice* device = m_lpDevice ? m_lpDevice->GetDirectSound() : nullptr;
    if (!device || !m_lpReader) return nullptr;
    m_nSeconds = seconds;
    // Negative seconds are taken as 0 seconds.
    m_dwBufferSize = m_lpReader->SecondsToBytes(seconds < 0 ? 0 : static_cast<DWORD>(seconds));
    platform::BufferDesc desc;
    desc.bytes = m_dwBufferSize;
    desc.caps = platform::kBufferCtrlVolume | platform::kBufferCtrlPositionNotify;
    if (const platform::WaveFormat* format = m_lpReader->GetFormat()) desc.format = *format;
    std::shared_ptr<platform::SoundBuffer> buffer;
    const AudioResult r = device->CreateBuffer(desc, &buffer);
    if (r != AudioResult::Ok || !buffer) {
        Err.Out("ztStreamSoundHelper::CreateDirectSoundBufferのCreateSoundBuffer()で失敗！:%x",
                static_cast<int>(r));
        return nullptr;
    }
    m_lpBuffer = buffer;
    Clear();
    return m_lpBuffer;
}

int ztStreamSoundHelper::Clear()
{
    if (!m_lpBuffer) return 1;
    platform::LockRegion region;
    // Zero bytes with the entire-buffer flag locks the whole buffer, and both returned regions are
    // filled below.
    const AudioResult r = LockRestoring(*m_lpBuffer, 0, 0, platform::kLockEntireBuffer, &region);
    if (r != AudioResult::Ok) {
        m_lpBuffer->Stop();
        Err.Out("ztStreamSoundHelper::CreateDirectSoundBufferのm_lpDSBuffer->Lockに失敗！%x",
                static_cast<int>(r));
        return 1;
    }
    // Silence of the format: 0x80 for 8-bit samples, zeros for 16-bit ones.
    const BYTE silence = m_lpBuffer->Format().bitsPerSample == 8 ? 0x80 : 0x00;
    for (DWORD i = 0; i < region.firstBytes; ++i)
        region.first[i] = silence;
    for (DWORD i = 0; i < region.secondBytes; ++i)
        region.second[i] = silence;
    const AudioResult u = m_lpBuffer->Unlock(region);
    if (u != AudioResult::Ok) {
        Err.Out("ztStreamSoundHelper::CreateDirectSoundBufferのm_lpDSBuffer->Unlockに失敗！%x",
                static_cast<int>(u));
        return 2;
    }
    return 0;
}

DWORD ztStreamSoundHelper::UpdateDirectSound(DWORD bytes)
{
    DWORD want = bytes + m_dwCarry;
    m_dwCarry = 0;
    if (!m_lpBuffer || m_dwBufferSize == 0 || !m_lpReader) return 0;
    // A write never wraps: what would cross the end waits for the next call.
    const DWORD room = m_dwBufferSize - m_dwWriteOffset;
    if (want > room) {
        // Example: size 1000, offset 800 and 300 due give room 200, so 200 are asked for and 100
        // carried.
        m_dwCarry = want - room;
        want = room;
    }
    if (want == 0) return 0;
    platform::LockRegion region;
    if (LockRestoring(*m_lpBuffer, m_dwWriteOffset, want, 0, &region) != AudioResult::Ok) {
        m_lpBuffer->Stop();
        return 8;
    }
    // The locked span never wraps, so only the first region is filled.
    DWORD got = m_lpReader->Read(region.first, region.firstBytes);
    if (got > region.firstBytes) got = region.firstBytes;
    const AudioResult u = m_lpBuffer->Unlock(region);
    if (u != AudioResult::Ok) {
        Err.Out("ztStreamSoundHelper::UpdateDirectSoundのm_lpDSBuffer->Unlockに失敗！%x",
                static_cast<int>(u));
        return 10;
    }
    // got never exceeds room, so the offset reaches the buffer size at most and then wraps to 0.
    // From 800, 200 got gives 0; if the reader gave only 150, the offset becomes 950 and the carry
    // 100 + 50 = 150.
    m_dwWriteOffset = (m_dwWriteOffset + got) % m_dwBufferSize;
    // What the reader did not give is due with the next call, together with
    // what was cut at the end of the buffer.
    if (got < want) m_dwCarry += want - got;
    return got;
}

bool ztStreamSoundHelper::Seek(DWORD bytes)
{
    m_dwCarry = 0;
    m_dwWriteOffset = 0;
    // The buffer's contents are kept; only the write offset and the reader's position start over.
    return m_lpReader ? m_lpReader->SetCurrentPos(bytes) : false;
}

} // namespace zeltLib
