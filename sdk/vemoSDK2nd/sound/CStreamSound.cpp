/*
 * Wraps a stream player and keeps the playing and paused flags itself. While stopped, the player's
 * start position is the position; while paused, m_nPausedPos is. Play, Replay, Pause and Stop keep
 * the flags and the start position in step. A sound that does not loop only notices its end when
 * IsPlay is polled. The volume is kept in m_nVolume and applied again after every start of the
 * player.
 */
#include "sound/CStreamSound.h"

#include "app/CTimer.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {
// Length of the fade-out in Stop.
constexpr int kFadeMs = 25;
// Distance from the end, in ms on either side, that IsPlay treats as the end.
constexpr int kEndWindow = 100;
} // namespace

CStreamSound::CStreamSound()
{
    m_factory.New();
    m_player.reset(zeltLib::CreateLongSound());
    m_player->SetPCMReaderFactory(m_factory);
}

CStreamSound::~CStreamSound()
{
    Stop();
    m_strFileName.clear();
    m_player->Close();
    m_player.reset();
    m_factory.Release();
}

int CStreamSound::Open(const char* filename)
{
    Stop();
    const std::string name = filename ? filename : "";
    // The loop flag is given at open. The name is stored even when the open fails; a later Play
    // then fails in the player and answers 1.
    const bool opened = m_player->Open(name, IsLoopPlay());
    m_strFileName = name;
    // Not paused after Stop, so this rewinds the player's start position to 0.
    SetCurrentPos(0);
    return opened ? 0 : 1;
}

int CStreamSound::Close()
{
    Stop();
    m_strFileName.clear();
    return m_player->Close();
}

int CStreamSound::Play()
{
    if (m_strFileName.empty()) return 2;
    if (m_bPaused) return Replay();
    if (m_bPlaying) Stop();
    // A sound that IsPlay stopped at its end has its start position at the length, so Play starts
    // it again from 0.
    if (GetCurrentPos() == GetLength()) m_player->SetStartPos(0);
    m_bPlaying = m_player->Play();
    // Applied after Play because the new buffer may not carry the last volume.
    m_player->SetVolume(m_nVolume);
    m_bPaused = false;
    m_nPausedPos = 0;
    return m_bPlaying ? 0 : 1;
}

int CStreamSound::Replay()
{
    // 99 while playing or when there is no pause to resume.
    if (m_bPlaying || !m_bPaused) return 99;
    m_player->Stop();
    // The player resumes from the paused position, rounded down to whole seconds.
    m_player->SetStartPos(m_nPausedPos);
    m_bPlaying = m_player->Play();
    m_player->SetVolume(m_nVolume);
    m_bPaused = false;
    m_nPausedPos = 0;
    return m_bPlaying ? 0 : 1;
}

int CStreamSound::Stop()
{
    const int volume = GetVolume();
    // Attenuation added per elapsed ms so that the volume reaches -10000 at 25 ms. For example,
    // volume 0 gives step 400, and volume -2000 gives step 320. A volume above -9975 is needed for
    // a nonzero step, since the division is an integer one.
    const int step = (volume + 10000) / kFadeMs;
    CTimer timer;
    DWORD elapsed = 0;
    for (;;) {
        m_player->SetVolume(volume - step * static_cast<int>(elapsed));
        elapsed = timer.Get();
        if (elapsed >= static_cast<DWORD>(kFadeMs)) break;
        // The fade polls without sleeping; a test clock moves here.
        platform::SpinWait();
    }
    // Silent before the player ends, whatever the last fade step left.
    m_player->SetVolume(-10000);
    const bool stopped = m_player->Stop();
    // The volume before the fade comes back, so the next Play is heard at it.
    m_player->SetVolume(volume);
    m_bPlaying = false;
    m_bPaused = false;
    m_player->SetStartPos(0);
    return stopped ? 1 : 0;
}

int CStreamSound::Pause()
{
    if (!m_bPlaying || m_bPaused) return 99;
    // The position is read before the player is ended; afterwards it is gone.
    m_nPausedPos = m_player->GetCurrentPos();
    const bool stopped = m_player->Stop();
    m_player->SetStartPos(m_nPausedPos);
    m_bPlaying = false;
    m_bPaused = true;
    return stopped ? 0 : 1;
}

bool CStreamSound::IsPlay()
{
    // A looping sound is never ended here; only Stop or Pause clears the flag.
    if (m_bLoop) return m_bPlaying;
    if (!m_bPlaying) return false;
    const int length = GetLength();
    // For example, length 60000 and position 59950 give left 50, which lies inside the window, so
    // the sound is stopped.
    const int left = length - m_player->GetCurrentPos();
    // Near the end, or the player has ended by itself elsewhere (its thread
    // missed the window, or it could not play at all): the sound is over.
    if ((left >= -kEndWindow && left <= kEndWindow) || !m_player->IsPlay()) {
        Stop();
        // The start position is left at the end, so GetCurrentPos reports the length and the next
        // Play rewinds to 0.
        m_player->SetStartPos(length);
    }
    return m_bPlaying;
}

int CStreamSound::SetLoopPlay(bool loop)
{
    m_bLoop = loop;
    m_player->SetLoopPlay(loop);
    return 0;
}

int CStreamSound::GetCurrentPos()
{
    if (m_bPlaying) return m_player->GetCurrentPos();
    if (m_bPaused) return m_nPausedPos;
    return m_player->GetStartPos();
}

int CStreamSound::SetCurrentPos(int ms)
{
    // A negative length (no file) narrows the range to 0..0.
    ms = std::clamp(ms, 0, std::max(GetLength(), 0));
    if (m_bPaused) {
        // While paused only the resume point moves; Replay starts from it.
        m_nPausedPos = ms;
        return 0;
    }
    // IsPlay may itself stop a sound that has reached its end; such a sound is then not restarted.
    const bool playing = IsPlay();
    Stop();
    m_player->SetStartPos(ms);
    // A sound that was playing restarts from the new start position.
    return playing ? Play() : 0;
}

int CStreamSound::GetLength()
{
    return m_player->GetLength();
}

int CStreamSound::SetVolume(int volume)
{
    m_nVolume = volume;
    return m_player->SetVolume(volume);
}

int CStreamSound::GetVolume()
{
    return m_player->GetVolume();
}

void CStreamSound::SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory)
{
    // The same factory is not handed to the player again.
    if (factory.get() == m_factory.get()) return;
    m_factory = factory;
    m_player->SetPCMReaderFactory(m_factory);
}

smart_ptr<CPCMReaderFactory> CStreamSound::GetPCMReaderFactory()
{
    return m_factory;
}
