#pragma once

#include "platform/audio/Mixer.h"
#include "sound/CPCMReaderFactory.h"
#include "sound/CSoundBase.h"
#include "util/smart_ptr.h"

#include <memory>
#include <set>
#include <string>

// A whole-file sound: the file is decoded at load time, through a PCM reader,
// into one buffer of the shared sound device and played from memory. A second
// sound of a file that another sound holds shares its samples (a duplicated
// buffer) instead of decoding again.
//
// Load results: 0 loaded (or an empty name: nothing loaded); 1 no sound
// device, no reader for the file, or the buffer of the sound that holds the
// file could not be duplicated; 7 the buffer could not be created; 8 it could
// not be locked; 10 it could not be unlocked. A failed load leaves the sound
// unloaded.
//
// Pauses nest: Play clears the count; Pause of a playing sound stops it with
// the count 1, Pause of a paused sound raises the count; each Replay lowers it
// and the sound resumes when it reaches 0.
//
// Main thread only. Every sound is in one process-wide set, so that the device
// can release all buffers when it closes and restore lost ones when the
// application is activated.
class CSound : public CSoundBase
{
  public:
    CSound();
    ~CSound() override;

    int Open(const char* filename) override;
    int Close() override;
    // From the beginning; a lost buffer is reloaded instead (the sound then
    // starts with the next Play).
    int Play() override;
    int Replay() override;
    // Fades out over 25 ms (the caller is held meanwhile), stops, restores the
    // volume and rewinds. The pause count stays.
    int Stop() override;
    int Pause() override;
    bool IsPlay() override;
    bool IsLoopPlay() override { return m_bLoop; }
    int SetLoopPlay(bool loop) override;
    int GetCurrentPos() override;
    int SetCurrentPos(int ms) override;
    int GetLength() override { return m_nLength; }
    int SetVolume(int volume) override;
    int GetVolume() override;

    virtual int Load(std::string filename);
    virtual int Release();
    // Reloads the file when the buffer was lost; 0 when there was nothing to do.
    virtual int Restore();
    // -1 nothing loaded, -2 the buffer cannot tell.
    virtual int GetFrequency();
    // 0 the format's own rate, else 100..100,000 Hz; 1 nothing loaded, 2 refused.
    virtual int SetFrequency(DWORD hz);
    virtual void SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory);
    virtual smart_ptr<CPCMReaderFactory> GetPCMReaderFactory();

    static int ReleaseAll();
    static int RestoreAll();

    // The buffer (null while nothing is loaded) and the file it holds.
    platform::SoundBuffer* GetBuffer() const { return m_lpBuffer.get(); }
    const std::string& GetFileName() const { return m_strFileName; }

  private:
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    int LoadFromReader(const std::string& filename);

    std::shared_ptr<platform::SoundBuffer> m_lpBuffer;
    std::string m_strFileName;
    int m_nPauseCount = 0;
    bool m_bLoop = false;
    int m_nAvgBytesPerSec = 0;
    int m_nLength = 0;
    smart_ptr<CPCMReaderFactory> m_factory;

    // Every living sound, by address. Never destroyed, so that a device
    // deleted at process exit can still walk it.
    static std::set<CSound*>& s_sounds;
};
