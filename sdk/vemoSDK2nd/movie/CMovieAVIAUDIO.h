#pragma once

#include "app/CThread.h"
#include "app/CTimer.h"
#include "platform/Types.h"
#include "platform/audio/AudioTypes.h"
#include "util/smart_ptr.h"

#include <memory>

class CMovieAVI;
namespace platform {
class SoundBuffer;
}

// The sound of the AVI player: a thread that keeps a looping buffer of the
// shared sound device, about four seconds of 16-bit PCM, filled with the
// movie's sound ahead of the play cursor. Play and Replay fill 7/8 of the
// buffer from the owner's position (0 for Play) and start it; the thread then
// polls the write cursor (every 500 ms while it stands still) and refills
// what was played. After the end of the sound the buffer is filled with
// silence.
//
// The thread only refills; Stop waits for it to end before the buffer or the
// file is touched again. The thread is a member rather than a base, so that
// the sound's own Stop, Play and the rest never stand for the thread's.
class CMovieAVIAUDIO
{
  public:
    explicit CMovieAVIAUDIO(CMovieAVI* owner);
    virtual ~CMovieAVIAUDIO();
    CMovieAVIAUDIO(const CMovieAVIAUDIO&) = delete;
    CMovieAVIAUDIO& operator=(const CMovieAVIAUDIO&) = delete;

    // 0, or -1 when the file has no sound (logged).
    int Open();
    // The buffer for the sound's format: 0; -1 when the sound cannot be
    // decoded or the buffer cannot be made (logged; the movie is then
    // silent).
    int Init();
    virtual int Close();
    virtual int Play();
    virtual int Replay();
    virtual int Stop();
    virtual int Pause() { return Stop(); }
    virtual bool IsPlay() { return m_bPlaying; }
    virtual int SetLoopPlay(bool loop);
    // Pause, then Replay from the owner's position.
    virtual int SetCurrentPos(int ms);

    void SetTimer(const smart_ptr<CTimer>& timer) { m_lpTimer = timer; }
    // The buffer's: 0 or its failure; -1 without a buffer.
    int SetVolume(int volume);
    // -10000 without a buffer.
    int GetVolume();
    platform::SoundBuffer* GetBuffer() const { return m_lpBuffer.get(); }

  private:
    // The refill loop, on its own thread.
    class CRefillThread : public CThread
    {
      public:
        explicit CRefillThread(CMovieAVIAUDIO* audio) : m_lpAudio(audio) {}
        ~CRefillThread() override { Stop(); }
        void ThreadProc() override;

      private:
        CMovieAVIAUDIO* m_lpAudio;
    };

    // Starts the thread when it does not run.
    void StartThread();
    // Fills the buffer from the sound at ms: position 0, 7/8 of the buffer.
    void Prefill(int ms);
    // Writes n bytes (and the carry) at the fill position: 0, 8 the lock or
    // 10 the unlock failed.
    int Fill(DWORD bytes);
    // The sound from the current frame into the bytes, silence after its end.
    DWORD Produce(BYTE* out, DWORD bytes);
    // One look at the write cursor: what was played is refilled.
    void Refill();

    smart_ptr<CTimer> m_lpTimer;
    CMovieAVI* m_lpOwner;
    std::shared_ptr<platform::SoundBuffer> m_lpBuffer;
    platform::WaveFormat m_wfDest;
    DWORD m_dwBufferSize = 0;
    DWORD m_dwLastWrite = 0;
    DWORD m_dwFillPos = 0;
    DWORD m_dwCarry = 0;
    std::int64_t m_nCurrentFrame = 0;
    bool m_bOpened = false;
    bool m_bLoop = false;
    int m_nPauseCount = 0;
    bool m_bPlaying = false;
    CRefillThread m_Thread{this};
};
