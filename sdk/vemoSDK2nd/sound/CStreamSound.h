#pragma once

#include "sound/CPCMReaderFactory.h"
#include "sound/CSoundBase.h"
#include "sound/IztLongSound.h"
#include "util/smart_ptr.h"

#include <memory>
#include <string>

// A sound played from its file while it plays, through a stream player (a
// thread of its own keeping a four-second ring buffer filled), for music too
// long to decode whole. It keeps one paused flag: Pause remembers the position
// and ends the player; Replay (or Play) starts the player again from that
// position, in whole seconds. Pause and Replay answer 99 when they do not
// apply. Stop answers 1 when a file was open. Main thread only.
class CStreamSound : public CSoundBase
{
  public:
    CStreamSound();
    ~CStreamSound() override;

    int Open(const char* filename) override;
    int Close() override;
    int Play() override;
    int Replay() override;
    // Fades out over 25 ms (the caller is held meanwhile), ends the player and
    // rewinds to 0.
    int Stop() override;
    int Pause() override;
    // A sound that does not loop stops itself when its position comes within
    // 100 ms of its end (or its player has ended).
    bool IsPlay() override;
    bool IsLoopPlay() override { return m_bLoop; }
    int SetLoopPlay(bool loop) override;
    int GetCurrentPos() override;
    int SetCurrentPos(int ms) override;
    int GetLength() override;
    int SetVolume(int volume) override;
    int GetVolume() override;

    virtual bool IsPaused() { return m_bPaused; }
    virtual void SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory);
    virtual smart_ptr<CPCMReaderFactory> GetPCMReaderFactory();

    // The stream player (for observers).
    zeltLib::IztLongSound* GetPlayer() const { return m_player.get(); }

  private:
    CStreamSound(const CStreamSound&) = delete;
    CStreamSound& operator=(const CStreamSound&) = delete;

    std::unique_ptr<zeltLib::IztLongSound> m_player;
    smart_ptr<CPCMReaderFactory> m_factory;
    std::string m_strFileName;
    bool m_bLoop = false;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    int m_nPausedPos = 0;
    int m_nVolume = 0;
};
