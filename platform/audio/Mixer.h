#pragma once

// The mixing core: sound buffers with play and write cursors that a pull-mode
// mixer renders into 16-bit stereo at one output rate. It has no output device
// of its own (SoundDevice.h connects the process's mixer to SDL); tests create
// a Mixer and call Render themselves, so everything here is deterministic.
//
// What the kit may rely on:
// - Buffers hold 8-bit unsigned or 16-bit signed PCM, mono or stereo, at any
//   rate from 100 to 200,000 Hz (IsMixablePcm); a new buffer is all silence
//   (zero bytes for 16 bits, 0x80 for 8 bits) and stopped at position 0.
// - Cursors are byte offsets, always multiples of the block alignment. The play
//   cursor is the next frame the mixer consumes; while playing, the write cursor
//   lies ahead of it by what one Render may read (the output period at the
//   buffer's playback rate, plus one frame for interpolation), modulo the size;
//   bytes from the write cursor up to the play cursor may be written at any
//   time. While stopped both cursors are equal.
// - A one-shot buffer (Play(false)) stops by itself after its last frame with
//   its play cursor equal to its size; playing it again starts at 0. A looping
//   buffer wraps to 0 without a gap.
// - Volume is in hundredths of a decibel, -10000..0: gain 10^(v/2000), and
//   -10000 contributes exact zeros. Pan -10000..10000 lowers one side the same
//   way (+-10000 silences it). Frequency 0 means the format's own rate;
//   otherwise 100..100,000 Hz, resampled linearly to the output rate (a buffer
//   at the output rate with gain 1 passes its samples through unchanged).
// - Volume, pan, frequency and notifications need the matching capability
//   flag at creation, otherwise ControlUnavailable.
// - Notifications: each entry's callback runs once every time the play cursor
//   passes its offset (the frame holding that byte is consumed), from the thread
//   that calls Render; kNotifyOnStop runs when the buffer stops (Stop while
//   playing, or the end of a one-shot). They can be set only while stopped.
//   Callbacks must be short (signal an event) and must not destroy the buffer;
//   once SetNotifications or the buffer's destructor has returned, no callback
//   of the previous entries runs any more.
// - Duplicates share the sample memory of their source; each has its own
//   cursors, state, volume, pan and frequency (copied at duplication), and no
//   notifications.
// - Lost buffers exist only through the test hooks (SetLost, LoseAllBuffers): a
//   lost buffer stops; Play and Lock answer BufferLost until Restore; Status
//   shows kStatusLost. The contents are to be written again after Restore.
// - Every operation may be called from any thread; Render is called by one
//   thread at a time (the output device's).
// - Line volumes model a sound card mixer inside the process: master, wave,
//   synthesizer and CD lines, two channels each, 0..0xFFFF (linear gain v/65535),
//   all 0xFFFF at the start. Master scales everything, wave every buffer, and
//   each AudioSource is scaled by the line it was added to.
#include "platform/audio/AudioTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

namespace audio_detail {
struct MixerCore;
struct Voice;
} // namespace audio_detail

// Capabilities asked for at creation.
constexpr DWORD kBufferCtrlFrequency = 0x01;
constexpr DWORD kBufferCtrlPan = 0x02;
constexpr DWORD kBufferCtrlVolume = 0x04;
constexpr DWORD kBufferCtrlPositionNotify = 0x08;

// Status bits.
constexpr DWORD kStatusPlaying = 0x01;
constexpr DWORD kStatusLost = 0x02;
constexpr DWORD kStatusLooping = 0x04;

// Lock flags.
constexpr DWORD kLockFromWriteCursor = 0x01; // the offset argument is ignored
constexpr DWORD kLockEntireBuffer = 0x02;    // offset and size arguments are ignored

constexpr LONG kVolumeSilent = -10000;
constexpr LONG kVolumeFull = 0;
constexpr LONG kPanLeft = -10000;
constexpr LONG kPanRight = 10000;
constexpr DWORD kFrequencyOriginal = 0;
constexpr DWORD kFrequencyMin = 100;
constexpr DWORD kFrequencyMax = 100000;
constexpr DWORD kNotifyOnStop = 0xFFFFFFFF;

struct BufferDesc
{
    DWORD bytes = 0; // at least one frame, at most 0x0FFFFFFF
    DWORD caps = 0;
    WaveFormat format;
};

struct NotifyPosition
{
    DWORD offset = 0; // byte offset inside the buffer, or kNotifyOnStop
    std::function<void()> signal;
};

// A locked region: the first part starts at the asked offset; the second part,
// when the region wraps past the end, starts at the beginning of the buffer.
struct LockRegion
{
    BYTE* first = nullptr;
    DWORD firstBytes = 0;
    BYTE* second = nullptr;
    DWORD secondBytes = 0;
};

class SoundBuffer
{
  public:
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    AudioResult Lock(DWORD offset, DWORD bytes, DWORD flags, LockRegion* region);
    AudioResult Unlock(const LockRegion& region);
    AudioResult Play(bool looping);
    AudioResult Stop();
    DWORD Status() const;
    AudioResult GetCurrentPosition(DWORD* play, DWORD* write) const;
    AudioResult SetCurrentPosition(DWORD play);
    AudioResult GetVolume(LONG* volume) const;
    AudioResult SetVolume(LONG volume);
    AudioResult GetPan(LONG* pan) const;
    AudioResult SetPan(LONG pan);
    AudioResult GetFrequency(DWORD* hz) const; // the playback rate in use
    AudioResult SetFrequency(DWORD hz);
    AudioResult SetNotifications(std::vector<NotifyPosition> positions);
    AudioResult Restore();
    const WaveFormat& Format() const;
    DWORD Size() const;
    DWORD Caps() const;

    // Test hook: the buffer becomes lost, as when the sound hardware is taken.
    void SetLost();

  private:
    friend class Mixer;
    SoundBuffer(std::shared_ptr<audio_detail::MixerCore> core, std::shared_ptr<audio_detail::Voice> voice);
    std::shared_ptr<audio_detail::MixerCore> m_core;
    std::shared_ptr<audio_detail::Voice> m_voice;
};

enum class MixerLine { Master = 0, Wave = 1, Synthesizer = 2, CompactDisc = 3 };
constexpr int kMixerLineCount = 4;

// Something that renders sound into a mixer line by itself (a MIDI synthesizer,
// a movie's sound): Render adds `frames` interleaved stereo frames at `rate` Hz
// into `stereo` (which holds the sum so far, in 16-bit sample units).
class AudioSource
{
  public:
    virtual ~AudioSource() = default;
    virtual void Render(float* stereo, std::size_t frames, DWORD rate) = 0;
};

// Failures to inject in tests: the next N calls of each kind answer Failed;
// the next emptyCreate creations answer Ok without giving a buffer.
struct MixerFaults
{
    int failCreate = 0;
    int emptyCreate = 0;
    int failDuplicate = 0;
    int failLock = 0;
    int failUnlock = 0;
    int failNotify = 0;
};

class Mixer
{
  public:
    // outputRate: frames per second of Render's output; periodFrames: the most
    // frames one Render call produces (it sets the write cursor's lead).
    explicit Mixer(DWORD outputRate = 44100, DWORD periodFrames = 1024);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    DWORD OutputRate() const;
    DWORD PeriodFrames() const;

    AudioResult CreateBuffer(const BufferDesc& desc, std::shared_ptr<SoundBuffer>* out);
    AudioResult DuplicateBuffer(const SoundBuffer& source, std::shared_ptr<SoundBuffer>* out);

    // Mixes `frames` interleaved stereo frames (any count; periods longer than
    // PeriodFrames are mixed in several steps) and runs the notifications due.
    void Render(std::int16_t* stereo, std::size_t frames);

    void SetLineVolume(MixerLine line, WORD left, WORD right);
    void GetLineVolume(MixerLine line, WORD* left, WORD* right) const;

    // Sources are rendered on the Render thread; once RemoveSource returns the
    // source is no longer called.
    void AddSource(MixerLine line, std::shared_ptr<AudioSource> source);
    void RemoveSource(const AudioSource* source);

    // Test hooks.
    void LoseAllBuffers();
    void SetFaults(const MixerFaults& faults);
    std::size_t BufferCount() const;

  private:
    std::shared_ptr<audio_detail::MixerCore> m_core;
};

// Gain of a volume in hundredths of a decibel: 10^(v/2000), exactly 0 at -10000 and below.
double VolumeToGain(LONG volume);

} // namespace platform
