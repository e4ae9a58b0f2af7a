/*
 * Whole-file sounds on the shared device. Load first looks through the process-wide set for a
 * living sound of the same file name and duplicates its buffer. Otherwise LoadFromReader decodes
 * the whole file through the factory's reader into a new buffer. Playback calls act directly on
 * that buffer, and positions convert between milliseconds and bytes through the average byte rate.
 * The constructor and destructor keep s_sounds and the device's reference count in step, so
 * ReleaseAll and RestoreAll reach every sound.
 */
#include "sound/CSound.h"

#include "log/CErrorLog.h"
#include "log/ErrorLogOnce.h"
#include "app/CTimer.h"
#include "platform/Clock.h"
#include "sound/CDirectSound.h"

#include <climits>
#include <cstdint>

using platform::AudioResult;

std::set<CSound*>& CSound::s_sounds = *new std::set<CSound*>();

namespace {

constexpr int kFadeMs = 25;

int ToInt(AudioResult r)
{
    return static_cast<int>(r);
}

platform::SoundDevice* SharedDevice()
{
    // Null until the shared device exists; Load then returns 1.
    CDirectSound* shared = CDirectSound::GetShared();
    return shared ? shared->GetDirectSound() : nullptr;
}

} // namespace

CSound::CSound()
{
    CDirectSound::AddRef();
    s_sounds.insert(this);
    // A default factory, so Load works without SetPCMReaderFactory.
    m_factory.New();
}

CSound::~CSound()
{
    // The buffer goes while this sound still holds its device reference.
    Release();
    s_sounds.erase(this);
    CDirectSound::DelRef();
}

int CSound::Open(const char* filename)
{
    // A null name unloads the sound like an empty one and returns 0.
    return Load(filename ? filename : "");
}

int CSound::Close()
{
    return Release();
}

int CSound::Load(std::string filename)
{
    platform::SoundDevice* device = SharedDevice();
    // Checked before Release, so without a device the sound already loaded stays loaded.
    if (!device) return 1;
    Release();
    if (filename.empty()) return 0;

    // Another sound holding the file lends its samples.
    for (CSound* other : s_sounds) {
        if (other == this || other->m_strFileName != filename) continue;
        // A lost buffer of the other sound is reloaded first, so the duplicate gets samples.
        other->Restore();
        std::shared_ptr<platform::SoundBuffer> copy;
        // The first match decides: if it has no buffer or cannot be duplicated, 1 is returned
        // without decoding the file here, and this sound is left unloaded.
        if (!other->m_lpBuffer || device->DuplicateBuffer(*other->m_lpBuffer, &copy) != AudioResult::Ok)
            return 1;
        m_lpBuffer = copy;
        m_strFileName = filename;
        m_nAvgBytesPerSec = other->m_nAvgBytesPerSec;
        // Copied because a duplicate shares the other buffer's format and data.
        m_nLength = other->m_nLength;
        return 0;
    }
    return LoadFromReader(filename);
}

int CSound::LoadFromReader(const std::string& filename)
{
    platform::SoundDevice* device = SharedDevice();
    // A null factory set through SetPCMReaderFactory is replaced by a default one.
    if (m_factory.isNull()) m_factory.New();
    zeltLib::IztPCMstream* reader = m_factory.isNull() ? nullptr : m_factory->CreateReader(filename);
    if (!reader) {
        ErrOutOnce("CSound::Load %sのファイル読み込み時のエラー", filename.c_str());
        return 1;
    }
    const DWORD size = reader->GetDataSize();
    const platform::WaveFormat* format = reader->GetFormat();
    platform::BufferDesc desc;
    desc.bytes = size;
    // Volume control is needed by the fade in Stop; frequency control by SetFrequency.
    desc.caps = platform::kBufferCtrlFrequency | platform::kBufferCtrlVolume;
    if (format) desc.format = *format;
    std::shared_ptr<platform::SoundBuffer> buffer;
    if (device->CreateBuffer(desc, &buffer) != AudioResult::Ok) {
        // Once more without frequency control.
        desc.caps = platform::kBufferCtrlVolume;
        if (device->CreateBuffer(desc, &buffer) != AudioResult::Ok) {
            Err.Out("CSound::LoadのCreateSoundBuffer()で失敗！");
            reader->Release();
            return 7;
        }
    }
    // A creation that reports success without a buffer fails all the same,
    // whichever of the two tries it was.
    if (!buffer) {
        Err.Out("CSound::LoadのCreateSoundBuffer()で失敗！[0]");
        reader->Release();
        return 7;
    }
    platform::LockRegion region;
    AudioResult r = buffer->Lock(0, size, 0, &region);
    if (r == AudioResult::BufferLost) {
        buffer->Restore();
        r = buffer->Lock(0, size, 0, &region);
    }
    if (r != AudioResult::Ok) {
        Err.Out("CSound::LoadのLock()に失敗！");
        reader->Release();
        return 8;
    }
    reader->SetLoop(false);
    reader->Read(region.first, region.firstBytes);
    reader->Release();
    if (buffer->Unlock(region) != AudioResult::Ok) {
        Err.Out("CSound::LoadのUnlock()に失敗！");
        return 10;
    }
    // The buffer is kept only after every step succeeded, so a failure leaves the sound unloaded.
    m_lpBuffer = buffer;
    const DWORD rate = buffer->Format().avgBytesPerSec;
    // A rate that does not fit an int counts as 0, which makes the length 0 and the position calls
    // return -1.
    m_nAvgBytesPerSec = rate > INT_MAX ? 0 : static_cast<int>(rate);
    m_strFileName = filename;
    // For example 441,000 bytes at 176,400 bytes/s give 2,500 ms; the 64-bit product keeps
    // 4,000,000 bytes × 1000 from overflowing.
    m_nLength = m_nAvgBytesPerSec == 0
                    ? 0
                    : static_cast<int>(std::min<std::int64_t>(
                          static_cast<std::int64_t>(size) * 1000 / m_nAvgBytesPerSec, INT_MAX));
    return 0;
}

int CSound::Release()
{
    if (!m_lpBuffer && m_strFileName.empty()) return 0;
    // Stopping fades the sound out before its buffer is dropped.
    if (IsPlay()) Stop();
    m_lpBuffer.reset();
    m_strFileName.clear();
    return 0;
}

int CSound::Restore()
{
    if (!m_strFileName.empty()) {
        // A named sound with no buffer cannot be reloaded here and gives 1; an intact buffer gives
        // 0.
        if (!m_lpBuffer) return 1;
        if (!(m_lpBuffer->Status() & platform::kStatusLost)) return 0;
    }
    m_lpBuffer.reset();
    // Copied because the Release inside Load clears m_strFileName.
    const std::string filename = m_strFileName;
    return Load(filename);
}

int CSound::Play()
{
    // Cleared even when nothing is loaded, so an earlier Pause cannot be resumed by Replay after
    // this.
    m_nPauseCount = 0;
    if (!m_lpBuffer) return 1;
    m_lpBuffer->SetCurrentPosition(0);
    // A sound already playing is stopped and rewound again, so Play always restarts from the
    // start.
    if (m_lpBuffer->Status() & platform::kStatusPlaying) {
        m_lpBuffer->Stop();
        m_lpBuffer->SetCurrentPosition(0);
    }
    if (m_lpBuffer->Play(m_bLoop) == AudioResult::BufferLost) return Restore();
    return 0;
}

int CSound::Replay()
{
    // Not paused: nothing to resume.
    if (m_nPauseCount == 0) return 0;
    // Pauses nest: after Pause, Pause the count is 2, and only the second Replay plays.
    if (--m_nPauseCount > 0) return 0;
    if (!m_lpBuffer) return 1;
    return ToInt(m_lpBuffer->Play(m_bLoop));
}

int CSound::Stop()
{
    if (!IsPlay()) return 0;
    const int volume = GetVolume();
    // From volume 0 the step is 400 per millisecond, so at 10 ms elapsed the volume is -4,000.
    const int step = (volume + 10000) / kFadeMs;
    CTimer timer;
    DWORD elapsed = 0;
    for (;;) {
        // The first pass, at 0 ms, sets the volume read above.
        SetVolume(volume - step * static_cast<int>(elapsed));
        elapsed = timer.Get();
        if (elapsed >= static_cast<DWORD>(kFadeMs)) break;
        // The fade polls without sleeping; a test clock moves here.
        platform::SpinWait();
    }
    SetVolume(platform::kVolumeSilent);
    m_lpBuffer->Stop();
    // The old volume is put back after the stop, so the next Play is not silent.
    SetVolume(volume);
    m_lpBuffer->SetCurrentPosition(0);
    return 0;
}

int CSound::Pause()
{
    if (m_nPauseCount > 0) ++m_nPauseCount;
    if (!IsPlay()) return 0;
    // Stopping a playing sound sets the count to 1 even if it was higher; there is no fade or
    // rewind here, unlike Stop.
    m_nPauseCount = 1;
    return ToInt(m_lpBuffer->Stop());
}

bool CSound::IsPlay()
{
    return m_lpBuffer && (m_lpBuffer->Status() & platform::kStatusPlaying) != 0;
}

int CSound::SetLoopPlay(bool loop)
{
    // Only stored: it takes effect at the next Play or Replay, not on a sound already playing.
    m_bLoop = loop;
    return 0;
}

int CSound::GetCurrentPos()
{
    if (!m_lpBuffer || m_nAvgBytesPerSec == 0) return -1;
    DWORD play = 0;
    if (m_lpBuffer->GetCurrentPosition(&play, nullptr) != AudioResult::Ok) return -1;
    // For example a play cursor of 88,200 bytes at 176,400 bytes/s gives 500 ms.
    return static_cast<int>(static_cast<std::int64_t>(play) * 1000 / m_nAvgBytesPerSec);
}

int CSound::SetCurrentPos(int ms)
{
    if (!m_lpBuffer || m_nAvgBytesPerSec == 0) return -1;
    // 500 ms at 176,400 bytes/s gives 88,200 bytes; a negative position or one past 32 bits is
    // refused.
    const std::int64_t bytes = static_cast<std::int64_t>(ms) * m_nAvgBytesPerSec / 1000;
    if (bytes < 0 || bytes > 0xFFFFFFFF) return ToInt(AudioResult::InvalidParam);
    return ToInt(m_lpBuffer->SetCurrentPosition(static_cast<DWORD>(bytes)));
}

int CSound::SetVolume(int volume)
{
    if (!m_lpBuffer) return 1;
    return ToInt(m_lpBuffer->SetVolume(volume));
}

int CSound::GetVolume()
{
    if (!m_lpBuffer) return 1;
    LONG volume = 0;
    if (m_lpBuffer->GetVolume(&volume) != AudioResult::Ok) {
        Err.Out("CSound::GetVolumeに失敗");
        return 0;
    }
    return volume;
}

int CSound::GetFrequency()
{
    if (!m_lpBuffer) return -1;
    DWORD hz = 0;
    if (m_lpBuffer->GetFrequency(&hz) != AudioResult::Ok) return -2;
    return static_cast<int>(hz);
}

int CSound::SetFrequency(DWORD hz)
{
    if (!m_lpBuffer) return 1;
    if (hz != platform::kFrequencyOriginal && (hz < platform::kFrequencyMin || hz > platform::kFrequencyMax))
        return 2;
    return m_lpBuffer->SetFrequency(hz) == AudioResult::Ok ? 0 : 2;
}

void CSound::SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory)
{
    if (factory.get() == m_factory.get()) return;
    // Used only by the next load; the loaded buffer is unaffected.
    m_factory = factory;
}

smart_ptr<CPCMReaderFactory> CSound::GetPCMReaderFactory()
{
    return m_factory;
}

int CSound::ReleaseAll()
{
    for (CSound* sound : s_sounds)
        sound->Release();
    return 0;
}

int CSound::RestoreAll()
{
    for (CSound* sound : s_sounds)
        sound->Restore();
    return 0;
}
