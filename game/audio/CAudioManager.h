#pragma once

#include "game/audio/IAudioManagerListener.h"
#include "game/audio/SAudioOptions.h"
#include "sound/CAudioMixer.h"
#include "sound/CBGMLoader.h"
#include "sound/CCDDA.h"
#include "sound/CSELoader.h"
#include "sound/CSoundLoader.h"
#include "util/smart_ptr.h"

// Every sound of the game by entry number of its definition list: music
// (from files or CD-audio tracks), voices, sounds and sound effects, under
// the player's options.
//
// - Music mode 0 plays entry n of the music list, mode 1 CD track n + 2, any
//   other mode nothing (the calls answer 0). Voices play while the voice
//   switch is on; sounds and sound effects while the sound switch is on
//   (otherwise the calls answer 0, or false).
// - Volumes 0 to 10 (values outside are taken as the nearest end) reach a
//   sound when it is loaded, and every play loads first: volume v sets
//   (v x 1000 - 10000) / 3 hundredths of a decibel (truncated); 10 sets 0,
//   the sound's own level, so music turned down and back up to 10 plays at
//   full level again. CD audio has no sound object: its mixer line (3) gets
//   v / 10 of its volume (all of it at 10).
// - An entry that does not load, or a number outside its list, logs the
//   manager's line and answers 1 with nothing played.
//
// The loaders' lists are loaded by the owner (its start-up), which also sets
// the music loader's streaming switch and the effect loader's request mark.
// Every request is told to the installed listener (IAudioManagerListener.h).
// Main thread only. The calls the sound settings make are virtual, so a
// test can watch them.
class CAudioManager
{
  public:
    static constexpr const char* kBGMList = "data/interface/bgm_define.txt";
    static constexpr const char* kVoiceList = "data/interface/voice_define.txt";
    static constexpr const char* kSoundList = "data/interface/sound_define.txt";
    static constexpr const char* kSEList = "data/interface/se_define.txt";
    // The mixer lines of the music fades.
    static constexpr int kWaveLine = 1;
    static constexpr int kCDLine = 3;

    CAudioManager();
    virtual ~CAudioManager();

    void SetOptions(const SAudioOptions& options);
    SAudioOptions GetOptions() const { return m_options; }

    // ---- music
    int BGMLoad(int n);
    int PlayBGM(int n);
    int PlayBGMOnce(int n);
    // Plays the last music started again (nothing before the first).
    virtual int ReplayBGM();
    virtual int StopBGM();
    // Fades the music's mixer line (the wave output, which carries every
    // sound, or the CD line) out over ms until ResetBGMVolume.
    int FadeOutBGM(int ms);
    int ResetBGMVolume();
    // Sets the current music's sound to volume (hundredths of a decibel);
    // in CD mode the line gets the music volume option instead.
    virtual int SetBGMVolume(int volume);

    // ---- voices
    int VoiceLoad(int n);
    int PlayVoice(int n);
    int StopVoice();
    bool IsVoicePlaying(int n);
    // Releases the loaded voices of level 0 or below, so that they load again
    // (with the present volume) on next use.
    virtual void ReleaseVoices();

    // ---- sounds
    int SoundLoad(int n);
    int PlaySound(int n);
    int StopSound(int n);
    bool IsSoundPlaying(int n);
    virtual void ReleaseSounds();

    // ---- sound effects (they start at the effect loader's next step)
    int SELoad(int n);
    int PlaySE(int n);
    int PlaySEIfStopped(int n);
    int PlaySELoopIfStopped(int n);
    int PlaySERepeat(int n, int times, int interval);
    int StopSE(int n);
    // Starts every requested effect now.
    void FlushSE();
    virtual void ReleaseSEs();

    CCDDA& GetCDDA() { return m_cdda; }
    smart_ptr<CBGMLoader> GetBGMLoader() { return m_lpBGMLoader; }
    smart_ptr<CBGMLoader> GetVoiceLoader() { return m_lpVoiceLoader; }
    smart_ptr<CSoundLoader> GetSoundLoader() { return m_lpSoundLoader; }
    smart_ptr<CSELoader> GetSELoader() { return m_lpSELoader; }

    int GetCurrentBGM() const { return m_nCurrentBGM; }
    int GetCurrentVoice() const { return m_nCurrentVoice; }
    int GetCurrentSound() const { return m_nCurrentSound; }
    int GetCurrentSE() const { return m_nCurrentSE; }

    // Hundredths of a decibel of volume v (taken into 0 to 10).
    static int VolumeToHundredthsDb(int v);

  private:
    // Tells the listener of an outside request for its lifetime's scope; the
    // requests made while it lives are the manager's own and are not told.
    class CRequest;

    CAudioManager(const CAudioManager&) = delete;
    CAudioManager& operator=(const CAudioManager&) = delete;

    bool IsFileMode() const { return m_options.nBGMMode == 0; }
    bool IsCDMode() const { return m_options.nBGMMode == 1; }
    int StartBGM(int n, bool loop);
    void ApplyVolume(CSoundBase* sound, int v);
    void ApplyCDVolume();
    // The drive name of the CD drive option: one letter, or empty.
    std::string DriveName() const;

    CAudioMixer m_mixer;
    smart_ptr<CBGMLoader> m_lpBGMLoader;
    smart_ptr<CBGMLoader> m_lpVoiceLoader;
    CCDDA m_cdda;
    smart_ptr<CSoundLoader> m_lpSoundLoader;
    smart_ptr<CSELoader> m_lpSELoader;

    int m_nCurrentBGM = -1;
    int m_nCurrentVoice = -1;
    int m_nCurrentSound = -1;
    int m_nCurrentSE = -1;
    int m_nOpenedDrive = 0;
    int m_nRequestDepth = 0;
    SAudioOptions m_options;
};
