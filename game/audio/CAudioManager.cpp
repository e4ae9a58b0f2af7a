/*
 * Plays music from files or CD audio, and voices, sounds and sound effects through four loaders,
 * following the options' mute flags, volumes and BGM mode. Each public request builds a CRequest,
 * which reports only the outermost call to the listener set with SetAudioManagerListener. Every
 * play call loads first, and each load sets the sound to the volume currently in the options.
 * Calls return 0 when done or skipped because that kind of sound is muted, and 1 when a sound
 * cannot be loaded, a failure that is logged where the load happens.
 */
#include "game/audio/CAudioManager.h"

#include "log/CErrorLog.h"

#include <algorithm>

namespace {

// Volumes run from 0 to 10.
constexpr int kMaxVolume = 10;
// Drive letters 1 (A) to 26 (Z).
constexpr int kLastDrive = 26;

int ClampVolume(int v)
{
    return std::clamp(v, 0, kMaxVolume);
}

// While this is null, requests are counted but not reported.
IAudioManagerListener* g_lpListener = nullptr;

} // namespace

void SetAudioManagerListener(IAudioManagerListener* listener)
{
    g_lpListener = listener;
}

class CAudioManager::CRequest
{
  public:
    CRequest(CAudioManager& manager, const char* request, std::initializer_list<int> numbers)
        : m_manager(manager)
    {
        // Only depth 0 reports, so PlayBGM reports "PlayBGM" and not the BGMLoad it calls inside.
        if (m_manager.m_nRequestDepth++ == 0 && g_lpListener) g_lpListener->OnAudioRequest(request, numbers);
    }
    // Brings the depth back down when the request goes out of scope, so the next outermost call
    // reports again.
    ~CRequest() { --m_manager.m_nRequestDepth; }
    CRequest(const CRequest&) = delete;
    CRequest& operator=(const CRequest&) = delete;

  private:
    CAudioManager& m_manager;
};

CAudioManager::CAudioManager()
    : m_lpBGMLoader(new CBGMLoader), m_lpVoiceLoader(new CBGMLoader), m_lpSoundLoader(new CSoundLoader),
      m_lpSELoader(new CSELoader)
{
}

CAudioManager::~CAudioManager() = default;

void CAudioManager::SetOptions(const SAudioOptions& options)
{
    const CRequest request(*this, "SetOptions",
                           {options.nCDDADrive, options.nBGMMode, options.bUseVoice ? 1 : 0,
                            options.bUseSE ? 1 : 0, options.nBGMVolume, options.nVoiceVolume,
                            options.nSEVolume});
    // Copies everything, then clamps the three volumes, so 14 is stored as 10 and -2 as 0.
    m_options = options;
    // Values from a save file may lie outside the range.
    m_options.nBGMVolume = ClampVolume(options.nBGMVolume);
    m_options.nVoiceVolume = ClampVolume(options.nVoiceVolume);
    m_options.nSEVolume = ClampVolume(options.nSEVolume);
}

int CAudioManager::VolumeToHundredthsDb(int v)
{
    // Volume 10 gives 0, 5 gives -1666 (truncated), and 0 gives -3333 hundredths of a decibel.
    return (ClampVolume(v) * 1000 - 10000) / 3;
}

void CAudioManager::ApplyVolume(CSoundBase* sound, int v)
{
    // Also at 10 (0 hundredths of a decibel): a sound loaded before at a
    // lower volume comes back to its own level.
    if (sound) sound->SetVolume(VolumeToHundredthsDb(v));
}

void CAudioManager::ApplyCDVolume()
{
    // The CD line's ratio is the volume in tenths: 7 gives 0.7.
    m_mixer.SetVolumeRatio(kCDLine, ClampVolume(m_options.nBGMVolume) * 0.1, 0);
}

std::string CAudioManager::DriveName() const
{
    const int drive = m_options.nCDDADrive;
    // Drive 1 gives "A" and 3 gives "C"; 0 or anything above 26 gives an empty name.
    if (drive < 1 || drive > kLastDrive) return std::string();
    return std::string(1, static_cast<char>('A' + drive - 1));
}

// ---- music

int CAudioManager::BGMLoad(int n)
{
    const CRequest request(*this, "BGMLoad", {n});
    if (IsFileMode()) {
        CSoundBase* sound = m_lpBGMLoader->GetSound(n);
        if (!sound) {
            Err.Out("CAudioManager::BGMLoadで、BGMNo(%d)の読み込みに失敗", n);
            return 1;
        }
        ApplyVolume(sound, m_options.nBGMVolume);
        return 0;
    }
    if (IsCDMode()) {
        // Entry n is track n + 2: a negative number names no track.
        if (n < 0) {
            Err.Out("CAudioManager::BGMLoadで、BGMNo(%d)の読み込みに失敗", n);
            return 1;
        }
        // The drive is opened again only when the option names a different drive from the one last
        // opened.
        if (m_options.nCDDADrive != m_nOpenedDrive) {
            m_nOpenedDrive = m_options.nCDDADrive;
            m_cdda.Open(DriveName());
        }
        ApplyCDVolume();
    }
    return 0;
}

int CAudioManager::StartBGM(int n, bool loop)
{
    // With neither mode, nothing is loaded and the current BGM number stays unchanged.
    if (!IsFileMode() && !IsCDMode()) return 0;
    if (BGMLoad(n) != 0) return 1;
    // Recorded only after a successful load, so a failed start leaves the previous piece current.
    m_nCurrentBGM = n;
    if (IsFileMode()) {
        if (loop)
            m_lpBGMLoader->PlayLoop(n);
        else
            m_lpBGMLoader->Play(n);
        return 0;
    }
    m_cdda.SetLoopPlay(loop);
    m_cdda.PlayTrack(n + 2);
    return 0;
}

int CAudioManager::PlayBGM(int n)
{
    const CRequest request(*this, "PlayBGM", {n});
    return StartBGM(n, true);
}

int CAudioManager::PlayBGMOnce(int n)
{
    const CRequest request(*this, "PlayBGMOnce", {n});
    return StartBGM(n, false);
}

int CAudioManager::ReplayBGM()
{
    const CRequest request(*this, "ReplayBGM", {});
    if (m_nCurrentBGM == -1) return 0;
    // Replays through PlayBGM, so it always loops, even for a piece started with PlayBGMOnce.
    return PlayBGM(m_nCurrentBGM);
}

int CAudioManager::StopBGM()
{
    const CRequest request(*this, "StopBGM", {});
    // The current number is kept after stopping, which lets ReplayBGM start the same piece again.
    if (m_nCurrentBGM == -1) return 0;
    if (IsFileMode())
        m_lpBGMLoader->Stop();
    else if (IsCDMode() && m_cdda.IsOpen())
        m_cdda.Stop();
    return 0;
}

int CAudioManager::FadeOutBGM(int ms)
{
    const CRequest request(*this, "FadeOutBGM", {ms});
    if (!IsFileMode() && !IsCDMode()) return 0;
    smart_ptr<CVolumeFader> fader = m_lpBGMLoader->GetFader();
    if (!fader) return 0;
    // A negative time becomes 0; both modes use the BGM loader's fader, on the wave line or the CD
    // line.
    fader->FadeOut(IsFileMode() ? kWaveLine : kCDLine, static_cast<DWORD>(std::max(ms, 0)));
    return 0;
}

int CAudioManager::ResetBGMVolume()
{
    const CRequest request(*this, "ResetBGMVolume", {});
    if (!IsFileMode() && !IsCDMode()) return 0;
    smart_ptr<CVolumeFader> fader = m_lpBGMLoader->GetFader();
    if (!fader) return 0;
    fader->StopFade(IsFileMode() ? kWaveLine : kCDLine);
    return 0;
}

int CAudioManager::SetBGMVolume(int volume)
{
    const CRequest request(*this, "SetBGMVolume", {volume});
    // Until a piece has been started, nothing is changed.
    if (m_nCurrentBGM == -1) return 0;
    if (IsFileMode()) {
        CSoundBase* sound = m_lpBGMLoader->GetSound(m_nCurrentBGM);
        if (!sound) return 1;
        sound->SetVolume(volume);
    } else if (IsCDMode()) {
        // In CD mode the argument is not used: the line takes the BGM volume stored in the
        // options.
        ApplyCDVolume();
    }
    return 0;
}

// ---- voices

int CAudioManager::VoiceLoad(int n)
{
    const CRequest request(*this, "VoiceLoad", {n});
    if (!m_options.bUseVoice) return 0;
    CSoundBase* sound = m_lpVoiceLoader->GetSound(n);
    if (!sound) {
        Err.Out("CAudioManager::VoiceLoadで、VoiceNo(%d)の読み込みに失敗", n);
        return 1;
    }
    ApplyVolume(sound, m_options.nVoiceVolume);
    return 0;
}

int CAudioManager::PlayVoice(int n)
{
    const CRequest request(*this, "PlayVoice", {n});
    if (!m_options.bUseVoice) return 0;
    if (VoiceLoad(n) != 0) return 1;
    m_nCurrentVoice = n;
    m_lpVoiceLoader->Play(n);
    return 0;
}

int CAudioManager::StopVoice()
{
    const CRequest request(*this, "StopVoice", {});
    if (!m_options.bUseVoice) return 0;
    if (m_nCurrentVoice != -1) m_lpVoiceLoader->Stop();
    return 0;
}

bool CAudioManager::IsVoicePlaying(int n)
{
    // Numbers outside the loader's size answer false without asking the loader.
    if (!m_options.bUseVoice || n < 0 || n >= m_lpVoiceLoader->GetSize()) return false;
    return m_lpVoiceLoader->IsPlay(n);
}

void CAudioManager::ReleaseVoices()
{
    const CRequest request(*this, "ReleaseVoices", {});
    m_lpVoiceLoader->ReleaseByLevel(0);
}

// ---- sounds

int CAudioManager::SoundLoad(int n)
{
    const CRequest request(*this, "SoundLoad", {n});
    if (!m_options.bUseSE) return 0;
    CSound* sound = m_lpSoundLoader->GetSound(n);
    if (!sound) {
        Err.Out("CAudioManager::SoundLoadで、SoundNo(%d)の読み込みに失敗", n);
        return 1;
    }
    ApplyVolume(sound, m_options.nSEVolume);
    return 0;
}

int CAudioManager::PlaySound(int n)
{
    const CRequest request(*this, "PlaySound", {n});
    if (!m_options.bUseSE) return 0;
    // The sound number is recorded before loading, so it changes even when the load fails.
    m_nCurrentSound = n;
    if (SoundLoad(n) != 0) return 1;
    m_lpSoundLoader->GetSound(n)->Play();
    return 0;
}

int CAudioManager::StopSound(int n)
{
    const CRequest request(*this, "StopSound", {n});
    if (!m_options.bUseSE) return 0;
    CSound* sound = m_lpSoundLoader->GetSound(n);
    if (!sound) return 1;
    sound->Stop();
    return 0;
}

bool CAudioManager::IsSoundPlaying(int n)
{
    if (!m_options.bUseSE || n < 0 || n >= m_lpSoundLoader->GetSize()) return false;
    CSound* sound = m_lpSoundLoader->GetSound(n);
    return sound && sound->IsPlay();
}

void CAudioManager::ReleaseSounds()
{
    const CRequest request(*this, "ReleaseSounds", {});
    m_lpSoundLoader->ReleaseByLevel(0);
}

// ---- sound effects

int CAudioManager::SELoad(int n)
{
    const CRequest request(*this, "SELoad", {n});
    if (!m_options.bUseSE) return 0;
    CSound* sound = m_lpSELoader->GetSound(n);
    if (!sound) {
        Err.Out("CAudioManager::SELoadで、SENo(%d)の読み込みに失敗", n);
        return 1;
    }
    ApplyVolume(sound, m_options.nSEVolume);
    return 0;
}

int CAudioManager::PlaySE(int n)
{
    const CRequest request(*this, "PlaySE", {n});
    if (!m_options.bUseSE) return 0;
    m_nCurrentSE = n;
    if (SELoad(n) != 0) return 1;
    m_lpSELoader->Play(n);
    return 0;
}

int CAudioManager::PlaySEIfStopped(int n)
{
    const CRequest request(*this, "PlaySEIfStopped", {n});
    if (!m_options.bUseSE) return 0;
    m_nCurrentSE = n;
    if (SELoad(n) != 0) return 1;
    // The object owner's PlaySE comes here, so a game object does not restart an effect that is
    // still playing.
    m_lpSELoader->PlayIfStopped(n);
    return 0;
}

int CAudioManager::PlaySELoopIfStopped(int n)
{
    const CRequest request(*this, "PlaySELoopIfStopped", {n});
    if (!m_options.bUseSE) return 0;
    m_nCurrentSE = n;
    if (SELoad(n) != 0) return 1;
    m_lpSELoader->PlayLoopIfStopped(n);
    return 0;
}

int CAudioManager::PlaySERepeat(int n, int times, int interval)
{
    const CRequest request(*this, "PlaySERepeat", {n, times, interval});
    if (!m_options.bUseSE) return 0;
    m_nCurrentSE = n;
    if (SELoad(n) != 0) return 1;
    m_lpSELoader->PlayRepeat(n, times, interval);
    return 0;
}

int CAudioManager::StopSE(int n)
{
    const CRequest request(*this, "StopSE", {n});
    if (!m_options.bUseSE) return 0;
    CSound* sound = m_lpSELoader->GetSound(n);
    if (!sound) return 1;
    sound->Stop();
    return 0;
}

void CAudioManager::FlushSE()
{
    const CRequest request(*this, "FlushSE", {});
    // Pending effects are played only while effects are in use.
    if (m_options.bUseSE) m_lpSELoader->PlayPending();
}

void CAudioManager::ReleaseSEs()
{
    const CRequest request(*this, "ReleaseSEs", {});
    m_lpSELoader->ReleaseByLevel(0);
}
