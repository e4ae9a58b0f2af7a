/*
 * Feeds the movie's PCM sound into a looping buffer of four seconds on the shared device. Prefill
 * writes 7/8 of the buffer from a start frame. A refill thread then writes, at the fill position,
 * as many bytes as the write cursor has advanced, never passing the play cursor. Fill writes whole
 * frames without wrapping and carries the rest over to the next fill.
 */
#include "movie/CMovieAVIAUDIO.h"

#include "log/CErrorLog.h"
#include "movie/CMovieAVI.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundDevice.h"
#include "platform/movie/MovieFile.h"
#include "sound/CDirectSound.h"
#include "sound/PauseCount.h"

#include <cstring>

using platform::AudioResult;

namespace {

// While the write cursor stands still the thread looks again after this long.
constexpr DWORD kPollMs = 500;
constexpr DWORD kBufferSeconds = 4;

platform::SoundDevice* SharedDevice()
{
    CDirectSound* shared = CDirectSound::GetShared();
    return shared ? shared->GetDirectSound() : nullptr;
}

} // namespace

CMovieAVIAUDIO::CMovieAVIAUDIO(CMovieAVI* owner) : m_lpOwner(owner)
{
    CDirectSound::AddRef();
}

CMovieAVIAUDIO::~CMovieAVIAUDIO()
{
    Close();
    CDirectSound::DelRef();
}

int CMovieAVIAUDIO::Open()
{
    platform::MovieFile* file = m_lpOwner->GetFile();
    if (file == nullptr || !file->HasAudio()) {
        Err.Out("CMovieAVIAUDIO::OpenAudioStrema not found AudioStrema");
        return -1;
    }
    m_bOpened = true;
    return 0;
}

int CMovieAVIAUDIO::Init()
{
    platform::MovieFile* file = m_lpOwner->GetFile();
    if (!m_bOpened || file == nullptr) return -1;
    const platform::WaveFormat& format = file->AudioFormat();
    // Only PCM with a non-zero block size and rate is accepted; the block size is a divisor in
    // Fill and Produce.
    if (format.formatTag != platform::kFormatPcm || format.blockAlign == 0 || format.samplesPerSec == 0) {
        Err.Out("CMovieAVIAUDIO::InitAudio acmFormatSuggest. No such ACM? %x", 0u);
        return -1;
    }
    m_wfDest = format;
    // Example: 16-bit stereo at 44100 Hz has a blockAlign of 4, so the buffer holds 4 * 44100 * 4
    // = 705600 bytes.
    m_dwBufferSize = static_cast<DWORD>(format.blockAlign) * format.samplesPerSec * kBufferSeconds;
    platform::SoundDevice* device = SharedDevice();
    platform::BufferDesc desc;
    desc.bytes = m_dwBufferSize;
    desc.caps = platform::kBufferCtrlVolume | platform::kBufferCtrlPositionNotify;
    desc.format = m_wfDest;
    if (device == nullptr || device->CreateBuffer(desc, &m_lpBuffer) != AudioResult::Ok) {
        m_lpBuffer.reset();
        Err.Out("CMovieAVI: CreateSoundBuffer Error");
        return -1;
    }
    return 0;
}

int CMovieAVIAUDIO::Close()
{
    Stop();
    if (m_lpBuffer) m_lpBuffer->Stop();
    m_lpBuffer.reset();
    m_bOpened = false;
    return 0;
}

int CMovieAVIAUDIO::Play()
{
    Stop();
    m_nPauseCount = 0;
    m_bPlaying = true;
    if (m_lpBuffer) {
        Prefill(0);
        m_lpBuffer->Play(true);
        StartThread();
    }
    return 0;
}

int CMovieAVIAUDIO::Replay()
{
    if (m_nPauseCount == 0) return 0;
    if (--m_nPauseCount != 0 || m_bPlaying) return 0;
    m_bPlaying = true;
    if (m_lpBuffer) {
        Prefill(m_lpOwner->GetCurrentPos());
        m_lpBuffer->Play(true);
        StartThread();
    }
    return 0;
}

int CMovieAVIAUDIO::Stop()
{
    DeepenPause(m_nPauseCount);
    if (!m_bPlaying) return 0;
    m_nPauseCount = 1;
    if (m_lpBuffer) m_lpBuffer->Stop();
    m_Thread.Stop();
    m_bPlaying = false;
    return 0;
}

int CMovieAVIAUDIO::SetLoopPlay(bool loop)
{
    m_bLoop = loop;
    return 0;
}

// Pause followed by Replay refills from the owner's position, which the owner has already moved to
// ms.
int CMovieAVIAUDIO::SetCurrentPos(int)
{
    Pause();
    return Replay();
}

int CMovieAVIAUDIO::SetVolume(int volume)
{
    if (!m_lpBuffer) return -1;
    return static_cast<int>(m_lpBuffer->SetVolume(volume));
}

int CMovieAVIAUDIO::GetVolume()
{
    LONG volume = platform::kVolumeSilent;
    if (!m_lpBuffer || m_lpBuffer->GetVolume(&volume) != AudioResult::Ok) return platform::kVolumeSilent;
    return static_cast<int>(volume);
}

void CMovieAVIAUDIO::Prefill(int ms)
{
    m_lpBuffer->SetCurrentPosition(0);
    m_dwFillPos = 0;
    m_dwLastWrite = 0;
    m_dwCarry = 0;
    // The product is taken in 64 bits so that long positions do not overflow; ms 2500 at 44100 Hz
    // starts at frame 110250.
    m_nCurrentFrame = ms > 0 ? static_cast<std::int64_t>(ms) * m_wfDest.samplesPerSec / 1000 : 0;
    // A 705600-byte buffer is prefilled with 617400 bytes, which leaves 1/8 free ahead of the
    // first refill.
    Fill(m_dwBufferSize / 8 * 7);
}

int CMovieAVIAUDIO::Fill(DWORD bytes)
{
    DWORD n = bytes + m_dwCarry;
    m_dwCarry = 0;
    // A fill never wraps: what lies past the end waits for the next one.
    if (m_dwFillPos + n > m_dwBufferSize) {
        // Example: with a buffer of 1000, a fill position of 900 and 200 bytes requested, 100 are
        // written now and 100 carried.
        m_dwCarry = m_dwFillPos + n - m_dwBufferSize;
        n = m_dwBufferSize - m_dwFillPos;
    }
    n -= n % m_wfDest.blockAlign;
    if (n == 0) return 0;
    platform::LockRegion region;
    AudioResult r = m_lpBuffer->Lock(m_dwFillPos, n, 0, &region);
    if (r == AudioResult::BufferLost) {
        m_lpBuffer->Restore();
        r = m_lpBuffer->Lock(m_dwFillPos, n, 0, &region);
    }
    if (r != AudioResult::Ok) {
        Err.Out("Lock Fail");
        m_lpBuffer->Stop();
        return 8;
    }
    const DWORD produced = Produce(region.first, region.firstBytes);
    r = m_lpBuffer->Unlock(region);
    if (r != AudioResult::Ok) {
        Err.Out("CSound::LoadWaveのUnlock()に失敗！%x", static_cast<unsigned>(r));
        return 10;
    }
    // Produce always returns the bytes it was given, so the carry grows only when the first locked
    // region is shorter than n.
    m_dwFillPos = (m_dwFillPos + produced) % m_dwBufferSize;
    m_dwCarry += n - produced;
    return 0;
}

DWORD CMovieAVIAUDIO::Produce(BYTE* out, DWORD bytes)
{
    platform::MovieFile* file = m_lpOwner->GetFile();
    DWORD got = file ? file->ReadAudio(m_nCurrentFrame, out, bytes) : 0;
    got -= got % m_wfDest.blockAlign;
    m_nCurrentFrame += got / m_wfDest.blockAlign;
    // After the end of the sound: silence.
    std::memset(out + got, m_wfDest.bitsPerSample == 8 ? 0x80 : 0, bytes - got);
    return bytes;
}

void CMovieAVIAUDIO::Refill()
{
    DWORD play = 0, write = 0;
    if (m_lpBuffer->GetCurrentPosition(&play, &write) != AudioResult::Ok || write == m_dwLastWrite) {
        // A write cursor that has not moved, or a failed read of it, means nothing was played, so
        // the thread waits before looking again.
        m_Thread.WaitStop(kPollMs);
        return;
    }
    // Example: with a buffer of 1000, a last write of 900 and a write of 100, the cursor advanced
    // (100 + 1000 - 900) % 1000 = 200 bytes.
    DWORD advance = (write + m_dwBufferSize - m_dwLastWrite) % m_dwBufferSize;
    // Never write over what the play cursor has still to play.
    const DWORD toPlay = (play + m_dwBufferSize - m_dwFillPos) % m_dwBufferSize;
    // toPlay is the distance from the fill position forward to the play cursor; at 0 the two meet
    // and no limit is applied.
    if (toPlay > 0 && toPlay < advance) advance = toPlay;
    Fill(advance);
    m_dwLastWrite = write;
}

void CMovieAVIAUDIO::StartThread()
{
    if (!m_Thread.IsRunning()) m_Thread.Start();
}

void CMovieAVIAUDIO::CRefillThread::ThreadProc()
{
    while (IsValid())
        m_lpAudio->Refill();
}
