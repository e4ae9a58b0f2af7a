#pragma once

#include "sound/CSoundBase.h"

// A sound that plays nothing: the stand-in for MIDI on a machine without MIDI
// output. Every operation succeeds and does nothing; it keeps only its loop
// flag. It has no position or length (-1) and is silent (volume -10000).
class CSoundNullDevice : public CSoundBase
{
  public:
    CSoundNullDevice() = default;
    ~CSoundNullDevice() override = default;

    int Open(const char* filename) override;
    int Close() override { return 0; }
    int Play() override { return 0; }
    int Replay() override { return 0; }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    bool IsPlay() override { return false; }
    bool IsLoopPlay() override { return m_bLoop; }
    int SetLoopPlay(bool loop) override;
    int GetCurrentPos() override { return -1; }
    int SetCurrentPos(int ms) override;
    int GetLength() override { return -1; }
    int SetVolume(int volume) override;
    int GetVolume() override { return -10000; }

  private:
    bool m_bLoop = false;
};
