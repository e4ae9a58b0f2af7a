/*
 * Plays a long sound by streaming a PCM reader into a looping ring buffer from a player thread.
 * Open makes the reader through the factory. Play makes it again, starts the thread and blocks
 * until the thread has prefilled and started the buffer or has failed. The thread refills the ring
 * in Refill and publishes its progress through Publish under m_positionLock, so that GetCurrentPos
 * can turn bytes written minus bytes still unplayed into a position in milliseconds on any thread.
 * Close and Stop end the thread before any buffer, writer or reader is freed.
 */
#include "sound/ztLongSound.h"

#include "log/CErrorLog.h"
#include "sound/CDirectSound.h"

#include <climits>
#include <cstdint>

using platform::AudioResult;

namespace zeltLib {

namespace {

// The refill's sleep when the write cursor has not moved, the longest sleep on the notifications,
// and the poll interval while waiting for the last data to play.
constexpr DWORD kRefillWaitMs = 50;
constexpr DWORD kNotifyWaitMs = 100;
constexpr DWORD kEndWaitMs = 50;
// How near the end of the data (ms) the thread starts watching for the end,
// and how near it stops the buffer.
constexpr int kEndWatch = 200;
constexpr int kEndStop = 100;

} // namespace

IztLongSound* CreateLongSound()
{
    return new ztLongSound();
}

ztLongSound::ztLongSound()
{
    // The device reference taken here is dropped by DelRef in the destructor.
    m_factory.New();
    m_lpDevice = CDirectSound::AddRef();
}

ztLongSound::~ztLongSound()
{
    // The thread is ended before the buffer, the writer and the reader go, and the device
    // reference is dropped last.
    Stop();
    EndThread();
    ReleaseBuffer();
    if (m_lpReader) {
        m_lpReader->Release();
        m_lpReader = nullptr;
    }
    CDirectSound::DelRef();
}

bool ztLongSound::Open(const std::string& filename, bool loop)
{
    Close();
    m_bLoop = loop;
    m_strFileName = filename;
    // OpenReader answers 0 on success, 2 when there is no file name and 3 when the factory gives
    // no reader.
    if (OpenReader() == 0) return true;
    m_bOpened = false;
    return false;
}

int ztLongSound::OpenReader()
{
    if (m_strFileName.empty()) return 2;
    const std::string filename = m_strFileName;
    // Close ends any running thread and frees the current reader, so each call starts from a fresh
    // reader at the beginning of the data.
    Close();
    m_strFileName = filename;
    IztPCMstream* reader = m_factory.isNull() ? nullptr : m_factory->CreateReader(m_strFileName);
    if (!reader) return 3;
    m_lpReader = reader;
    m_lpReader->SetLoop(m_bLoop);
    const DWORD size = m_lpReader->GetDataSize();
    // An unknown size (0) is replaced by a large one because m_dwDataSize is the modulus of the
    // position in GetCurrentPos and must never be zero.
    m_dwDataSize = size == 0 ? 0xFFFFFFFE : size;
    m_nLength = m_lpReader->GetLength();
    m_lpFormat = m_lpReader->GetFormat();
    // The counters are reset under m_positionLock because GetCurrentPos reads them from other
    // threads.
    m_positionLock.Enter();
    m_dwWritten = 0;
    m_dwWriteOffset = 0;
    m_dwCarry = 0;
    m_positionLock.Leave();
    m_bOpened = true;
    return 0;
}

bool ztLongSound::Play()
{
    if (!m_bOpened) return false;
    // Reopening ends a thread that is still playing and starts from the beginning. When the reopen
    // fails, m_bOpened is false, so the thread signals at once and ends, and Play still returns
    // true.
    OpenReader();
    m_bFinished = false;
    m_startedEvent.Reset();
    if (m_thread.Start() != 0) return false;
    // The thread signals once its buffer is prefilled, or once it has failed.
    m_startedEvent.Wait(platform::INFINITE_WAIT);
    return true;
}

void ztLongSound::SignalStarted()
{
    m_startedEvent.Set();
}

void ztLongSound::EndThread()
{
    // Invalidating ends both loops of ThreadProc, and setting the notify event wakes a thread that
    // is blocked on the notifications, so Stop can then wait for it to end.
    m_thread.Invalidate();
    if (m_thread.IsRunning()) m_notifyEvent.Set();
    m_thread.Stop();
}

bool ztLongSound::Stop()
{
    if (!m_bOpened) return false;
    EndThread();
    m_notifyPositions.clear();
    return true;
}

bool ztLongSound::IsPlay()
{
    return GetCurrentPos() >= 0 && !m_bFinished && m_lpBuffer;
}

int ztLongSound::GetFrequency()
{
    if (!m_lpBuffer) return -1;
    DWORD hz = 0;
    if (m_lpBuffer->GetFrequency(&hz) != AudioResult::Ok) return -2;
    return static_cast<int>(hz);
}

int ztLongSound::SetFrequency(DWORD hz)
{
    if (!m_lpBuffer) return 1;
    // Besides kFrequencyOriginal, only rates within the platform's range are passed on; 1 means no
    // buffer and 2 a rejected rate or a failed call.
    if (hz != platform::kFrequencyOriginal && (hz < platform::kFrequencyMin || hz > platform::kFrequencyMax))
        return 2;
    return m_lpBuffer->SetFrequency(hz) == AudioResult::Ok ? 0 : 2;
}

int ztLongSound::GetLength()
{
    return m_lpReader ? m_nLength : 0;
}

int ztLongSound::GetVolume()
{
    // Without a buffer, the last volume that was set is reported; SetVolume stores it so that
    // OpenBuffer applies it to the next buffer.
    if (!m_lpBuffer) return m_nVolume;
    LONG volume = 0;
    if (m_lpBuffer->GetVolume(&volume) != AudioResult::Ok) {
        Err.Out("CStreamSound::GetVolumeに失敗");
        return 0;
    }
    return volume;
}

int ztLongSound::SetVolume(int volume)
{
    m_nVolume = volume;
    if (!m_lpBuffer) return 1;
    return static_cast<int>(m_lpBuffer->SetVolume(volume));
}

const platform::WaveFormat* ztLongSound::GetFormat()
{
    return m_lpReader ? m_lpFormat : nullptr;
}

void ztLongSound::ReleaseBuffer()
{
    if (m_lpBuffer) {
        // The notifications are cleared before the buffer is dropped because each one's callback
        // points at m_notifyEvent.
        m_lpBuffer->Stop();
        m_lpBuffer->SetNotifications({});
    }
    m_bNotifyReady = false;
    m_lpBuffer.reset();
    m_notifyPositions.clear();
    delete m_lpWriter;
    m_lpWriter = nullptr;
}

int ztLongSound::Close()
{
    Stop();
    // The thread may have ended by itself or failed before opening; it is
    // waited for in every case before its buffer and writer go.
    EndThread();
    ReleaseBuffer();
    if (m_lpReader) {
        m_lpReader->Release();
        m_lpReader = nullptr;
    }
    m_lpFormat = nullptr;
    m_nLength = 0;
    m_bFinished = false;
    m_bOpened = false;
    return 0;
}

void ztLongSound::SetPCMReaderFactory(smart_ptr<CPCMReaderFactory> factory)
{
    // A new factory takes effect only at the next OpenReader, which Play calls.
    if (factory.get() == m_factory.get()) return;
    m_factory = factory;
}

smart_ptr<CPCMReaderFactory> ztLongSound::GetPCMReaderFactory()
{
    return m_factory;
}

void ztLongSound::SetLoopPlay(bool loop)
{
    // m_lock keeps the loop change from landing in the middle of a refill.
    m_lock.Enter();
    m_bLoop = loop;
    if (m_lpReader) m_lpReader->SetLoop(loop);
    m_lock.Leave();
}

DWORD ztLongSound::GetRequestedBytes()
{
    m_positionLock.Enter();
    const DWORD requested = m_dwWritten + m_dwCarry;
    m_positionLock.Leave();
    return requested;
}

void ztLongSound::Publish(DWORD written)
{
    m_positionLock.Enter();
    m_dwWritten += written;
    m_dwWriteOffset = m_lpWriter->GetWriteOffset();
    m_dwCarry = m_lpWriter->GetCarry();
    m_positionLock.Leave();
}

DWORD ztLongSound::GetWrittenBytes()
{
    m_positionLock.Enter();
    const DWORD written = m_dwWritten;
    m_positionLock.Leave();
    return written;
}

int ztLongSound::OpenBuffer()
{
    m_lpWriter = CreateStreamSoundHelper(m_lpDevice, m_lpReader);
    // 1 means no writer and 2 no buffer; a buffer without position notification still counts as
    // success, and the thread is then paced only by Refill's own wait.
    if (!m_lpWriter) return 1;
    m_lpBuffer = m_lpWriter->CreateDirectSoundBuffer(m_nBlocks);
    if (!m_lpBuffer) return 2;

    m_lock.Enter();
    SetVolume(m_nVolume);
    m_lock.Leave();

    m_bNotifyReady = false;
    const DWORD size = m_lpWriter->GetBufferSize();
    if (!(m_lpBuffer->Caps() & platform::kBufferCtrlPositionNotify)) {
        Err.Out("SLongSound::open IdirectSoundNotify QUeryに失敗");
        return 0;
    }
    m_notifyPositions.clear();
    for (int i = 0; i < m_nBlocks; ++i)
        m_notifyPositions.push_back(static_cast<DWORD>(static_cast<std::uint64_t>(i + 1) * size / m_nBlocks));
    m_notifyPositions.back() = size - 1;
    m_notifyPositions.push_back(platform::kNotifyOnStop);
    std::vector<platform::NotifyPosition> entries;
    platform::AutoResetEvent* event = &m_notifyEvent;
    for (DWORD offset : m_notifyPositions)
        entries.push_back({offset, [event] { event->Set(); }});
    if (m_lpBuffer->SetNotifications(std::move(entries)) == AudioResult::Ok)
        m_bNotifyReady = true;
    else
        Err.Out("SLongSound::open IdirectSoundNotify Setに失敗");
    return 0;
}

int ztLongSound::Refill()
{
    m_lock.Enter();
    if (!m_lpBuffer || !m_lpWriter) {
        m_lock.Leave();
        return 1;
    }
    DWORD play = 0, write = 0;
    m_lpBuffer->GetCurrentPosition(&play, &write);
    // Nothing has been played since the last refill, so the thread sleeps outside the lock,
    // letting Stop or a loop change in.
    if (write == m_dwLastCursor) {
        m_lock.Leave();
        m_thread.WaitStop(kRefillWaitMs);
        return 0;
    }
    const DWORD size = m_lpWriter->GetBufferSize();
    // The distance the write cursor has moved, with wrap: in a 1000-byte ring, a last cursor of
    // 900 and a cursor now at 100 give 200.
    DWORD n = write > m_dwLastCursor ? write - m_dwLastCursor : size + write - m_dwLastCursor;
    // Never overwrite what has not been played.
    const DWORD offset = m_lpWriter->GetWriteOffset();
    // With the writer's offset at 300, the play cursor at 400 and n at 200, only 100 bytes are
    // written.
    if (play > offset && offset + n > play) n = play - offset;
    m_dwLastCursor = write;
    const DWORD written = m_lpWriter->UpdateDirectSound(n);
    Publish(written);
    // 1 reports the end of non-looping data to ThreadProc; looping data never reports it.
    const int result = written == 0 && !m_bLoop ? 1 : 0;
    m_lock.Leave();
    return result;
}

int ztLongSound::PositionOf(DWORD bytes) const
{
    const DWORD rate = m_lpFormat ? m_lpFormat->avgBytesPerSec : 0;
    // Without a byte rate, the start position is answered.
    if (rate == 0) return m_nStartPos;
    // bytes x 1000 / rate, rounded to the nearest.
    const std::uint64_t ms = (static_cast<std::uint64_t>(bytes) * 1000 + rate / 2) / rate;
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

int ztLongSound::GetCurrentPos()
{
    if (!m_lpBuffer || !m_lpWriter) return m_nStartPos;
    DWORD play = 0;
    m_lpBuffer->GetCurrentPosition(&play, nullptr);
    const DWORD size = m_lpWriter->GetBufferSize();
    m_positionLock.Enter();
    const DWORD offset = m_dwWriteOffset;
    const DWORD written = m_dwWritten;
    m_positionLock.Leave();
    DWORD pending;
    // The bytes pending are those written but not played yet, from the play cursor forward to the
    // writer's offset around the ring. Equal offsets mean either nothing is known yet (the start
    // position is answered) or, once finished, a whole ring.
    if (offset > play) {
        pending = offset - play;
    } else if (offset < play) {
        pending = size + offset - play;
    } else {
        if (!m_bFinished) return m_nStartPos;
        pending = size;
    }
    const DWORD start = m_lpReader ? m_lpReader->MsToBytes(static_cast<DWORD>(m_nStartPos)) : 0;
    // With a start of 0, 10000 bytes written, the offset at 200 and the play cursor at 100, the
    // position is byte 9900. The modulo wraps positions of looping data back into the data.
    const DWORD byte = (start + written - pending) % m_dwDataSize;
    return PositionOf(byte);
}

void ztLongSound::ThreadProc()
{
    // Every early exit signals the started event, or Play would wait forever.
    if (!m_bOpened) {
        SignalStarted();
        return;
    }
    if (OpenBuffer() != 0) {
        m_bOpened = false;
        SignalStarted();
        return;
    }
    const DWORD start = m_lpReader->MsToBytes(static_cast<DWORD>(m_nStartPos));
    if (m_lpBuffer && m_lpWriter) {
        m_lock.Enter();
        m_lpBuffer->SetCurrentPosition(0);
        m_dwLastCursor = 0;
        // 7/8 of the ring, rounded down to a multiple of 8 bytes, is filled from the start
        // position before the buffer plays.
        const DWORD prefill = m_lpWriter->GetBufferSize() / 8 * 7;
        m_lpWriter->Seek(start);
        DWORD written = m_lpWriter->UpdateDirectSound(prefill);
        if (written != prefill) written += m_lpWriter->UpdateDirectSound(0);
        Publish(written);
        m_lock.Leave();
    }
    // The buffer plays before Play returns: a caller that renders the mix
    // right after Play hears the stream from its first frame.
    m_lpBuffer->Play(true);
    SignalStarted();

    const int length = GetLength();
    bool endOfData = false;
    while (m_thread.IsValid()) {
        const int r = Refill();
        const int d = length - GetCurrentPos();
        // The loop ends only when Refill reports the end of the data and the position is within
        // 200 ms of the length either way.
        if (d >= -kEndWatch && d <= kEndWatch && r == 1) {
            endOfData = true;
            break;
        }
        if (m_bNotifyReady) m_notifyEvent.Wait(kNotifyWaitMs);
    }
    // At the end of the data, the buffer plays on until the position is near
    // the end (or has jumped away from it). A stop request ends the wait too.
    while (endOfData && m_thread.IsValid()) {
        const int d = length - GetCurrentPos();
        if ((d >= -kEndStop && d <= kEndStop) || d < -kEndWatch || d > kEndWatch) break;
        m_thread.WaitStop(kEndWaitMs);
    }
    // Reached after the end of the data or after a stop request; m_bFinished then lets IsPlay
    // report false, and GetCurrentPos counts the whole ring as pending.
    m_lpBuffer->Stop();
    m_bFinished = true;
}

} // namespace zeltLib
