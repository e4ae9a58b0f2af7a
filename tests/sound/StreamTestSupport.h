#pragma once

// Shared by the stream tests: WAVE files whose every frame says where it is,
// a reader factory that watches where the player writes, and a rig that plays
// the shared mixer by hand and lets the player thread catch up after each
// piece (the mixer moves only when the test renders it, so the sound's time is
// the test's to drive).
#include "SoundTestSupport.h"
#include "platform/Thread.h"
#include "platform/audio/SoundDevice.h"
#include "sound/CPCMReaderFactory.h"
#include "sound/ztDirectShowAudio.h"
#include "sound/ztLongSound.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace streamtest {

using soundtest::Kit;
using soundtest::WorkDir;

constexpr DWORD kRate = 44100;
constexpr DWORD kFrameBytes = 4;                      // 16-bit stereo
constexpr DWORD kRingBytes = 4 * kRate * kFrameBytes; // four seconds
constexpr DWORD kPrefillBytes = kRingBytes / 8 * 7;

// The frame at index i of the test files: left holds the low 16 bits of i,
// right the next bits, so no two frames of a file are alike.
inline std::int16_t LeftOf(std::size_t i)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(i & 0xFFFF));
}
inline std::int16_t RightOf(std::size_t i)
{
    return static_cast<std::int16_t>(0x1000 + (i >> 16));
}

// A 44.1 kHz 16-bit stereo WAVE file of `frames` numbered frames; its kit path.
inline std::string NumberedWave(const std::string& name, std::size_t frames)
{
    std::vector<BYTE> data(frames * kFrameBytes);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::int16_t l = LeftOf(i), r = RightOf(i);
        std::memcpy(&data[i * 4], &l, 2);
        std::memcpy(&data[i * 4 + 2], &r, 2);
    }
    const std::string path = WorkDir() + "/stream/" + name;
    soundtest::WriteBytes(path, soundtest::PcmWave(2, kRate, 16, data));
    return Kit(path);
}

// Frames of `out` (interleaved stereo) from `first` on that differ from the
// numbered frames starting at `from`, wrapping after `frames` frames when
// looping; -1 when all match, else the first differing frame of out.
inline long long FirstMismatch(const std::vector<std::int16_t>& out, std::size_t first, std::size_t from,
                               std::size_t frames, bool looping, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t i = from + k;
        if (looping) i %= frames;
        const std::size_t at = first + k;
        if (2 * at + 1 >= out.size()) return static_cast<long long>(at);
        if (out[2 * at] != LeftOf(i) || out[2 * at + 1] != RightOf(i)) return static_cast<long long>(at);
    }
    return -1;
}

// A reader that checks, before each read the player makes into its playing
// ring buffer, that the bytes it is about to fill do not reach the play
// cursor (the frames not played yet).
class CheckingReader : public zeltLib::IztPCMstream
{
  public:
    CheckingReader(zeltLib::IztPCMstream* inner, std::atomic<zeltLib::ztLongSound*>* player,
                   std::atomic<int>* checks, std::atomic<int>* violations)
        : m_inner(inner), m_player(player), m_checks(checks), m_violations(violations)
    {
    }
    ~CheckingReader() override { m_inner->Release(); }
    void Release() override { delete this; }
    bool Open(const char* filename) override { return m_inner->Open(filename); }
    DWORD Read(BYTE* buffer, DWORD size) override
    {
        Check(buffer, size);
        return m_inner->Read(buffer, size);
    }
    int GetLength() override { return m_inner->GetLength(); }
    int GetCurrentPos() override { return m_inner->GetCurrentPos(); }
    bool SetCurrentPos(DWORD bytes) override { return m_inner->SetCurrentPos(bytes); }
    bool SetLoop(bool loop) override { return m_inner->SetLoop(loop); }
    const platform::WaveFormat* GetFormat() override { return m_inner->GetFormat(); }
    DWORD GetDataSize() override { return m_inner->GetDataSize(); }
    DWORD SecondsToBytes(DWORD seconds) override { return m_inner->SecondsToBytes(seconds); }
    DWORD MsToBytes(DWORD ms) override { return m_inner->MsToBytes(ms); }
    DWORD BytesToMs(DWORD bytes) override { return m_inner->BytesToMs(bytes); }

  private:
    void Check(const BYTE* target, DWORD size)
    {
        zeltLib::ztLongSound* player = m_player->load();
        if (!player) return;
        const auto buffer = player->GetBuffer();
        if (!buffer || !(buffer->Status() & platform::kStatusPlaying)) return;
        platform::LockRegion whole;
        if (buffer->Lock(0, 0, platform::kLockEntireBuffer, &whole) != platform::AudioResult::Ok) return;
        const BYTE* base = whole.first;
        buffer->Unlock(whole);
        DWORD play = 0;
        buffer->GetCurrentPosition(&play, nullptr);
        const DWORD ring = buffer->Size();
        const DWORD offset = static_cast<DWORD>(target - base);
        // Room from the write position forward to the play cursor.
        const DWORD room = (play + ring - offset) % ring;
        ++*m_checks;
        if (offset >= ring || room < size) ++*m_violations;
    }

    zeltLib::IztPCMstream* m_inner;
    std::atomic<zeltLib::ztLongSound*>* m_player;
    std::atomic<int>* m_checks;
    std::atomic<int>* m_violations;
};

// The usual readers, each wrapped in a CheckingReader.
class CheckingFactory : public CPCMReaderFactory
{
  public:
    zeltLib::IztPCMstream* CreateReader(const std::string& filename) override
    {
        zeltLib::IztPCMstream* inner = nullptr;
        if (mediaDecoder) {
            inner = zeltLib::ztDirectShowAudio::Create();
            if (inner && !inner->Open(filename.c_str())) {
                inner->Release();
                inner = nullptr;
            }
        } else {
            inner = CPCMReaderFactory::CreateReader(filename);
        }
        return inner ? new CheckingReader(inner, &player, &checks, &violations) : nullptr;
    }
    // The media decoder's reader instead of the usual choice: at the end of
    // a looping file it answers short, and starts again at the next read.
    bool mediaDecoder = false;
    std::atomic<zeltLib::ztLongSound*> player{nullptr};
    std::atomic<int> checks{0};
    std::atomic<int> violations{0};
};

// Renders the shared mixer for a player and keeps what came out.
class StreamRig
{
  public:
    explicit StreamRig(zeltLib::ztLongSound* player) : m_player(player) {}

    // After a Play: waits until the thread has started the buffer; the next
    // render is the first frame of the new play.
    bool Started(DWORD dataBytesLeft = 0xFFFFFFFF)
    {
        m_rendered = 0;
        m_dataLeft = dataBytesLeft;
        out.clear();
        return WaitFor([&] {
            const auto b = m_player->GetBuffer();
            return b && (b->Status() & platform::kStatusPlaying);
        });
    }

    // Renders `frames` in pieces; after each piece waits until the player has
    // caught up with what the mixer consumed.
    bool Advance(std::size_t frames, std::size_t piece = kRate)
    {
        while (frames > 0) {
            const std::size_t n = std::min(frames, piece);
            std::vector<std::int16_t> part(2 * n);
            platform::SharedMixer().Render(part.data(), n);
            out.insert(out.end(), part.begin(), part.end());
            m_rendered += n;
            frames -= n;
            // The thread has taken the cursor's move into account once what it
            // wrote plus what it carries covers the frames consumed, or once
            // it has written all the data there is.
            const std::uint64_t due = kPrefillBytes + std::uint64_t{m_rendered} * kFrameBytes;
            if (!WaitFor([&] {
                    return m_player->GetRequestedBytes() >= due ||
                           m_player->GetWrittenBytes() >= m_dataLeft || !m_player->IsThreadRunning();
                }))
                return false;
        }
        return true;
    }

    // Waits (real time, at most 5 s, whatever clock the test installed)
    // until the condition holds.
    template <class F> static bool WaitFor(F condition)
    {
        platform::AutoResetEvent never;
        for (int i = 0; i < 5000; ++i) {
            if (condition()) return true;
            never.Wait(1);
        }
        return condition();
    }

    std::size_t Rendered() const { return m_rendered; }
    std::vector<std::int16_t> out;

  private:
    zeltLib::ztLongSound* m_player;
    std::size_t m_rendered = 0;
    std::uint64_t m_dataLeft = 0xFFFFFFFF;
};

} // namespace streamtest
