#pragma once

#include "app/CCriticalSection.h"
#include "app/CThread.h"
#include "platform/Thread.h"
#include "sound/IztLongSound.h"
#include "sound/ztStreamSoundHelper.h"

#include <atomic>
#include <memory>
#include <vector>

class CDirectSound;

namespace zeltLib {

// The stream player. Play opens a fresh reader and starts the player thread,
// which makes a ring buffer of four seconds in four blocks (a notification at
// the end of each block and one when the buffer stops), prefills 7/8 of it,
// plays the buffer looping and lets Play return. Then, until it is asked to
// end, it refills the ring by as much as the buffer's write cursor has moved
// (never past the play cursor) and sleeps on the notifications for at most
// 100 ms (without notifications the refill's own 50 ms wait paces it). At the
// end of non-looping data it stops the buffer within about 100 ms of the end
// and ends by itself.
//
// The reader is made on the caller's thread and read on the player thread;
// the refill and the loop change hold the player's lock. Decoding happens only
// on the player thread, never in the audio output. Stop returns only when the
// thread has ended, so the buffer, the writer and the reader are never freed
// under it.
class ztLongSound : public virtual IztLongSound
{
  public:
    ztLongSound();
    ~ztLongSound() override;

    bool Open(const std::string& filename, bool loop) override;
    bool Play() override;
    bool Stop() override;
    bool IsPlay() override;
    int GetFrequency() override;
    int SetFrequency(DWORD hz) override;
    int GetLength() override;
    int GetVolume() override;
    int SetVolume(int volume) override;
    int GetCurrentPos() override;
    const platform::WaveFormat* GetFormat() override;
    int Close() override;
    void SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory) override;
    smart_ptr<CPCMReaderFactory> GetPCMReaderFactory() override;
    void SetStartPos(int ms) override { m_nStartPos = ms; }
    int GetStartPos() override { return m_nStartPos; }
    void SetLoopPlay(bool loop) override;
    bool IsLoopPlay() override { return m_bLoop; }

    // For observers: the ring buffer of the last Play (null before), the bytes
    // written into it since the reader was opened, those plus the bytes due
    // but not written yet (cut at the end of the ring or not given by the
    // reader), whether the player thread is running, and whether
    // notifications pace it.
    std::shared_ptr<platform::SoundBuffer> GetBuffer() const { return m_lpBuffer; }
    DWORD GetWrittenBytes();
    DWORD GetRequestedBytes();
    bool IsThreadRunning() { return m_thread.IsRunning(); }
    bool IsNotifyReady() const { return m_bNotifyReady; }

  private:
    // The player thread; its body is ThreadProc.
    class PlayerThread : public CThread
    {
      public:
        explicit PlayerThread(ztLongSound* owner) : m_lpOwner(owner) {}
        ~PlayerThread() override { CThread::Stop(); }
        void ThreadProc() override { m_lpOwner->ThreadProc(); }

      private:
        ztLongSound* m_lpOwner;
    };

    ztLongSound(const ztLongSound&) = delete;
    ztLongSound& operator=(const ztLongSound&) = delete;

    void ThreadProc();
    int OpenReader();
    int OpenBuffer();
    int Refill();
    void EndThread();
    void ReleaseBuffer();
    void SignalStarted();
    void Publish(DWORD written);
    int PositionOf(DWORD bytes) const;

    std::atomic<bool> m_bNotifyReady{false};
    std::atomic<bool> m_bLoop{true};
    std::atomic<bool> m_bOpened{false};
    std::atomic<bool> m_bFinished{false};
    std::atomic<int> m_nStartPos{0};
    platform::AutoResetEvent m_startedEvent;
    smart_ptr<CPCMReaderFactory> m_factory;
    IztPCMstream* m_lpReader = nullptr;
    std::string m_strFileName;
    CCriticalSection m_lock;
    std::atomic<int> m_nVolume{0};
    CDirectSound* m_lpDevice = nullptr;
    const int m_nBlocks = 4;
    ztStreamSoundHelper* m_lpWriter = nullptr;
    std::shared_ptr<platform::SoundBuffer> m_lpBuffer;
    std::vector<DWORD> m_notifyPositions;
    platform::AutoResetEvent m_notifyEvent;
    DWORD m_dwLastCursor = 0;
    DWORD m_dwDataSize = 0xFFFFFFFE;

    // Read by GetCurrentPos on any thread, written by the refill: the bytes
    // written since the reader was opened and the writer's offset after them.
    CCriticalSection m_positionLock;
    DWORD m_dwWritten = 0;
    DWORD m_dwWriteOffset = 0;
    DWORD m_dwCarry = 0;

    // Fixed while a reader is open.
    int m_nLength = 0;
    const platform::WaveFormat* m_lpFormat = nullptr;

    PlayerThread m_thread{this};
};

} // namespace zeltLib
