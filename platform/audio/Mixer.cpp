/*
 * Mixes sound buffers in software into 16-bit stereo. Each SoundBuffer owns a Voice that is also
 * listed in the shared MixerCore. Render works through the output in periods: it resamples every
 * playing voice linearly into a float accumulator, adds registered AudioSources at their line
 * volumes, applies the master line, then rounds and clips. The core lock guards voices, lines and
 * fault counters; renderLock serialises Render; sourceLock guards the source list. Notifications
 * are only collected under the core lock and are run by Fire after that lock is released, so a
 * callback may call buffer methods.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

namespace platform {
namespace audio_detail {

// A set of notification positions; `active` is cleared (under the callback
// lock) when the set is replaced or its buffer goes away, so that callbacks
// collected by a Render in flight are dropped instead of run late.
struct NotifySet
{
    // Each entry is a byte offset in the buffer, or kNotifyOnStop.
    std::vector<NotifyPosition> entries;
    bool active = true;
};

// The shared_ptr keeps the set alive even when the buffer replaces it or goes away before Fire
// runs.
struct Fired
{
    std::shared_ptr<NotifySet> set;
    std::size_t index;
};

struct Voice
{
    // Sample bytes are shared by a buffer and its duplicates.
    std::shared_ptr<std::vector<BYTE>> data;
    WaveFormat format;
    DWORD size = 0;
    // Whole blocks in the buffer (size / align). A frame equal to this count means the voice has
    // reached its end.
    DWORD frames = 0;
    DWORD caps = 0;
    WORD align = 1;
    bool playing = false;
    bool looping = false;
    bool lost = false;
    // Position: frame index plus rem/rate of a frame (rate = the output
    // rate). Exact rational steps keep cursors free of drift over any length.
    DWORD frame = 0;
    // Kept in [0, rate) by MixVoice and AdvanceSilently.
    DWORD rem = 0;
    LONG volume = 0;
    LONG pan = 0;
    DWORD frequency = 0; // 0: the format's own rate
    std::shared_ptr<NotifySet> notes;
};

struct MixerCore
{
    DWORD rate = 44100;
    DWORD period = 1024;
    mutable std::mutex lock; // voices, their state, lines, faults
    std::vector<std::shared_ptr<Voice>> voices;
    // Left and right volume per line, linear from 0 to 0xFFFF. Render uses row 0 as master and row
    // 1 for the buffers.
    WORD lines[kMixerLineCount][2];
    // Counters read through Take. Each positive counter makes one later call of its operation
    // fail.
    MixerFaults faults;
    // Recursive, so a callback that calls Stop, SetLost or SetNotifications on the same thread can
    // enter Fire or Deactivate again without deadlock.
    std::recursive_mutex callbackLock;
    std::mutex sourceLock;
    std::vector<std::pair<MixerLine, std::shared_ptr<AudioSource>>> sources;
    std::mutex renderLock;
    // Scratch storage for Render, used only under renderLock.
    std::vector<float> acc;
    std::vector<float> scratch;
    std::vector<Fired> fired;

    static DWORD Hz(const Voice& v) { return v.frequency ? v.frequency : v.format.samplesPerSec; }
    // The write cursor's lead is one period of output converted to source frames, rounded up, plus
    // one frame. For example, period 1024, hz 22050 and rate 44100 give 512+1 = 513 frames, which
    // at align 4 is 2052 bytes.
    DWORD LeadBytes(const Voice& v) const
    {
        std::uint64_t frames = (static_cast<std::uint64_t>(period) * Hz(v) + rate - 1) / rate + 1;
        return static_cast<DWORD>(std::min<std::uint64_t>(frames * v.align, 0xFFFFFFFFu));
    }
    static void CollectStop(const Voice& v, std::vector<Fired>& out)
    {
        if (!v.notes) return;
        for (std::size_t i = 0; i < v.notes->entries.size(); ++i)
            if (v.notes->entries[i].offset == kNotifyOnStop) out.push_back({v.notes, i});
    }
    // The active flag is checked under callbackLock, so a set deactivated after collection is
    // skipped.
    void Fire(const std::vector<Fired>& list)
    {
        if (list.empty()) return;
        std::lock_guard<std::recursive_mutex> guard(callbackLock);
        for (const Fired& f : list)
            if (f.set->active && f.set->entries[f.index].signal) f.set->entries[f.index].signal();
    }
    void Deactivate(const std::shared_ptr<NotifySet>& set)
    {
        if (!set) return;
        std::lock_guard<std::recursive_mutex> guard(callbackLock);
        set->active = false;
    }
    static bool Take(int& counter)
    {
        if (counter <= 0) return false;
        --counter;
        return true;
    }
};

namespace {

// The 8-bit unsigned range is scaled to the 16-bit signed range.
template <int Bits> inline float Sample(const BYTE* p)
{
    if constexpr (Bits == 8) {
        return (static_cast<float>(p[0]) - 128.0f) * 256.0f;
    } else {
        std::int16_t s;
        std::memcpy(&s, p, 2);
        return static_cast<float>(s);
    }
}

struct MixResult
{
    std::uint64_t frame; // unwrapped: may pass the end while wrapping
    DWORD rem;
    bool ended;
};

// Mixes n output frames of one voice into acc, resampling linearly. Each
// output frame advances the position by hz/rate source frames. The frame after
// the last is frame 0 for a looping voice and the last frame again for a
// one-shot one. The returned frame index is not wrapped.
template <int Bits, int Channels>
MixResult MixVoice(const Voice& v, float* acc, std::size_t n, DWORD hz, DWORD rate, float gl, float gr)
{
    // For example, hz 22050 and rate 44100 give whole 0 and part 22050. rem then alternates 0,
    // 22050, 0, and each return to 0 carries one frame, so the voice moves half a frame per output
    // frame.
    constexpr int kBytes = Bits / 8;
    const BYTE* base = v.data->data();
    const DWORD frames = v.frames;
    const DWORD last = frames - 1;
    const WORD align = v.align;
    const DWORD whole = hz / rate;
    const DWORD part = hz % rate;
    const float toFrac = 1.0f / static_cast<float>(rate);
    std::uint64_t wrapped = 0; // frames added back by wrapping
    DWORD f = v.frame;
    DWORD rem = v.rem;
    // The fast path needs an exact rate match and no fractional offset.
    if (hz == rate && rem == 0) {
        // At the output rate: a plain copy with gain, in runs up to the end.
        std::size_t i = 0;
        while (i < n) {
            if (f >= frames) {
                // A one-shot voice that ends mid-period leaves the rest of its output frames
                // untouched, so they stay silent.
                if (!v.looping) return {f, 0, true};
                f = 0;
                wrapped += frames;
            }
            // Each run stops at the end of the buffer, so the wrap check runs between runs.
            const std::size_t run = std::min<std::size_t>(n - i, frames - f);
            const BYTE* p = base + static_cast<std::size_t>(f) * align;
            float* a = acc + 2 * i;
            for (std::size_t k = 0; k < run; ++k, p += align) {
                const float l = Sample<Bits>(p);
                const float r = Channels == 2 ? Sample<Bits>(p + kBytes) : l;
                a[2 * k] += l * gl;
                a[2 * k + 1] += r * gr;
            }
            i += run;
            f += static_cast<DWORD>(run);
        }
        return {wrapped + f, 0, !v.looping && f >= frames};
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (f >= frames) {
            if (!v.looping) return {f, rem, true};
            // A step of whole can exceed a short buffer, so several buffer lengths may need
            // removing.
            do {
                f -= frames;
                wrapped += frames;
            } while (f >= frames);
        }
        const BYTE* p0 = base + static_cast<std::size_t>(f) * align;
        float l = Sample<Bits>(p0);
        float r = Channels == 2 ? Sample<Bits>(p0 + kBytes) : l;
        if (rem != 0) {
            // The interpolation partner is the next frame. Past the last frame it is frame 0 when
            // looping, or the last frame again for a one-shot voice.
            const DWORD g = f < last ? f + 1 : (v.looping ? 0 : last);
            const float frac = static_cast<float>(rem) * toFrac;
            const BYTE* p1 = base + static_cast<std::size_t>(g) * align;
            const float l1 = Sample<Bits>(p1);
            const float r1 = Channels == 2 ? Sample<Bits>(p1 + kBytes) : l1;
            l += (l1 - l) * frac;
            r += (r1 - r) * frac;
        }
        acc[2 * i] += l * gl;
        acc[2 * i + 1] += r * gr;
        f += whole;
        rem += part;
        // part < rate, so one subtraction keeps rem below rate.
        if (rem >= rate) {
            rem -= rate;
            ++f;
        }
    }
    return {wrapped + f, rem, !v.looping && f >= frames};
}

// Reaches the same position as MixVoice in one 64-bit step without reading samples. For example,
// rem 0, hz 22050, n 1024 and rate 44100 advance 512 frames with rem 0. The result is unwrapped,
// as from MixVoice.
MixResult AdvanceSilently(const Voice& v, std::size_t n, DWORD hz, DWORD rate)
{
    const std::uint64_t total = static_cast<std::uint64_t>(v.rem) + static_cast<std::uint64_t>(hz) * n;
    const std::uint64_t frame = v.frame + total / rate;
    return {frame, static_cast<DWORD>(total % rate), !v.looping && frame >= v.frames};
}

float LineGain(WORD value)
{
    return static_cast<float>(value) / 65535.0f;
}

} // namespace
} // namespace audio_detail

using audio_detail::Fired;
using audio_detail::MixerCore;
using audio_detail::NotifySet;
using audio_detail::Voice;

// The volume is taken as hundredths of a decibel. For example, -2000 gives 10^-1 = 0.1, while 0 or
// more gives full gain.
double VolumeToGain(LONG volume)
{
    if (volume <= kVolumeSilent) return 0.0;
    if (volume >= 0) return 1.0;
    return std::pow(10.0, static_cast<double>(volume) / 2000.0);
}

// ---------------------------------------------------------------- SoundBuffer

SoundBuffer::SoundBuffer(std::shared_ptr<MixerCore> core, std::shared_ptr<Voice> voice)
    : m_core(std::move(core)), m_voice(std::move(voice))
{
}

// Removing the voice from the core list stops Render mixing it. The sample data lives on for any
// duplicates. Deactivate runs after the core lock is released; it waits for a Fire running on
// another thread, and later Fires skip the set.
SoundBuffer::~SoundBuffer()
{
    std::shared_ptr<NotifySet> notes;
    {
        std::lock_guard<std::mutex> guard(m_core->lock);
        auto& list = m_core->voices;
        list.erase(std::remove(list.begin(), list.end(), m_voice), list.end());
        notes = m_voice->notes;
    }
    m_core->Deactivate(notes);
}

AudioResult SoundBuffer::Lock(DWORD offset, DWORD bytes, DWORD flags, LockRegion* region)
{
    if (!region) return AudioResult::InvalidParam;
    *region = LockRegion{};
    std::lock_guard<std::mutex> guard(m_core->lock);
    Voice& v = *m_voice;
    if (MixerCore::Take(m_core->faults.failLock)) return AudioResult::Failed;
    if (v.lost) return AudioResult::BufferLost;
    if (flags & kLockEntireBuffer) {
        offset = 0;
        bytes = v.size;
    } else if (flags & kLockFromWriteCursor) {
        // While playing, the write cursor is the play cursor plus LeadBytes, modulo the size. When
        // stopped it is the play cursor, or 0 once the voice sits at its end.
        DWORD play = v.frame * v.align;
        offset = v.playing
                     ? static_cast<DWORD>((static_cast<std::uint64_t>(play) + m_core->LeadBytes(v)) % v.size)
                     : (play >= v.size ? 0 : play);
    }
    // A region may wrap. For example, size 1000, offset 900 and 300 bytes give 100 bytes at 900
    // and 200 at 0.
    if (bytes == 0 || bytes > v.size || offset >= v.size) return AudioResult::InvalidParam;
    BYTE* base = v.data->data();
    region->first = base + offset;
    region->firstBytes = std::min(bytes, v.size - offset);
    if (region->firstBytes < bytes) {
        region->second = base;
        region->secondBytes = bytes - region->firstBytes;
    }
    return AudioResult::Ok;
}

AudioResult SoundBuffer::Unlock(const LockRegion& region)
{
    // Taking the lock also publishes the caller's writes to the mixing thread.
    std::lock_guard<std::mutex> guard(m_core->lock);
    if (MixerCore::Take(m_core->faults.failUnlock)) return AudioResult::Failed;
    const Voice& v = *m_voice;
    const BYTE* base = v.data->data();
    // A null pointer is accepted only with a zero count, and the span must lie wholly inside the
    // buffer.
    auto inside = [&](const BYTE* p, DWORD n) {
        if (!p) return n == 0;
        return p >= base && p <= base + v.size && n <= static_cast<DWORD>(base + v.size - p);
    };
    if (!inside(region.first, region.firstBytes) || !inside(region.second, region.secondBytes))
        return AudioResult::InvalidParam;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::Play(bool looping)
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    Voice& v = *m_voice;
    if (v.lost) return AudioResult::BufferLost;
    // A voice that played to its end restarts from frame 0; any other voice resumes where it is.
    if (v.frame >= v.frames) {
        v.frame = 0;
        v.rem = 0;
    }
    v.looping = looping;
    v.playing = true;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::Stop()
{
    std::vector<Fired> fired;
    {
        std::lock_guard<std::mutex> guard(m_core->lock);
        Voice& v = *m_voice;
        // Stop notifications fire only when the voice was actually playing, and only after the
        // lock is released.
        if (v.playing) {
            v.playing = false;
            MixerCore::CollectStop(v, fired);
        }
    }
    m_core->Fire(fired);
    return AudioResult::Ok;
}

DWORD SoundBuffer::Status() const
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    const Voice& v = *m_voice;
    DWORD s = 0;
    // The looping flag is reported only while playing.
    if (v.playing) s |= kStatusPlaying | (v.looping ? kStatusLooping : 0);
    if (v.lost) s |= kStatusLost;
    return s;
}

AudioResult SoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) const
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    const Voice& v = *m_voice;
    // A voice at its end reports play = frames*align.
    DWORD p = v.frame * v.align;
    DWORD w = p;
    if (v.playing) w = static_cast<DWORD>((static_cast<std::uint64_t>(p) + m_core->LeadBytes(v)) % v.size);
    if (play) *play = p;
    if (write) *write = w;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::SetCurrentPosition(DWORD play)
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    Voice& v = *m_voice;
    if (play >= v.size) return AudioResult::InvalidParam;
    // The position is rounded down to a block. The clamp matters when the size is not a multiple
    // of align: size 10, align 4 and play 9 give frame 2, which is the end.
    DWORD frame = std::min<DWORD>(play / v.align, v.frames);
    v.frame = frame;
    v.rem = 0;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::GetVolume(LONG* volume) const
{
    if (!volume) return AudioResult::InvalidParam;
    std::lock_guard<std::mutex> guard(m_core->lock);
    if (!(m_voice->caps & kBufferCtrlVolume)) return AudioResult::ControlUnavailable;
    *volume = m_voice->volume;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::SetVolume(LONG volume)
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    if (!(m_voice->caps & kBufferCtrlVolume)) return AudioResult::ControlUnavailable;
    if (volume < kVolumeSilent || volume > kVolumeFull) return AudioResult::InvalidParam;
    m_voice->volume = volume;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::GetPan(LONG* pan) const
{
    if (!pan) return AudioResult::InvalidParam;
    std::lock_guard<std::mutex> guard(m_core->lock);
    if (!(m_voice->caps & kBufferCtrlPan)) return AudioResult::ControlUnavailable;
    *pan = m_voice->pan;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::SetPan(LONG pan)
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    if (!(m_voice->caps & kBufferCtrlPan)) return AudioResult::ControlUnavailable;
    if (pan < kPanLeft || pan > kPanRight) return AudioResult::InvalidParam;
    m_voice->pan = pan;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::GetFrequency(DWORD* hz) const
{
    if (!hz) return AudioResult::InvalidParam;
    std::lock_guard<std::mutex> guard(m_core->lock);
    if (!(m_voice->caps & kBufferCtrlFrequency)) return AudioResult::ControlUnavailable;
    *hz = m_voice->frequency ? m_voice->frequency : m_voice->format.samplesPerSec;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::SetFrequency(DWORD hz)
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    if (!(m_voice->caps & kBufferCtrlFrequency)) return AudioResult::ControlUnavailable;
    if (hz != kFrequencyOriginal && (hz < kFrequencyMin || hz > kFrequencyMax))
        return AudioResult::InvalidParam;
    m_voice->frequency = hz;
    return AudioResult::Ok;
}

AudioResult SoundBuffer::SetNotifications(std::vector<NotifyPosition> positions)
{
    std::shared_ptr<NotifySet> old;
    {
        std::lock_guard<std::mutex> guard(m_core->lock);
        Voice& v = *m_voice;
        if (!(v.caps & kBufferCtrlPositionNotify)) return AudioResult::ControlUnavailable;
        if (MixerCore::Take(m_core->faults.failNotify)) return AudioResult::Failed;
        // The set can only change while stopped.
        if (v.playing) return AudioResult::InvalidCall;
        for (const NotifyPosition& p : positions)
            if (p.offset != kNotifyOnStop && p.offset >= v.size) return AudioResult::InvalidParam;
        old = v.notes;
        // An empty list leaves the voice without notifications.
        v.notes.reset();
        if (!positions.empty()) {
            auto set = std::make_shared<NotifySet>();
            set->entries = std::move(positions);
            v.notes = std::move(set);
        }
    }
    // The old set is deactivated outside the core lock, which drops callbacks a Render has already
    // collected from it.
    m_core->Deactivate(old);
    return AudioResult::Ok;
}

AudioResult SoundBuffer::Restore()
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    // Only the flag is cleared; the data and the position are kept as they were.
    m_voice->lost = false;
    return AudioResult::Ok;
}

const WaveFormat& SoundBuffer::Format() const
{
    return m_voice->format;
}
DWORD SoundBuffer::Size() const
{
    return m_voice->size;
}
DWORD SoundBuffer::Caps() const
{
    return m_voice->caps;
}

// Behaves like Stop as well as marking the buffer lost, so stop notifications fire here too.
void SoundBuffer::SetLost()
{
    std::vector<Fired> fired;
    {
        std::lock_guard<std::mutex> guard(m_core->lock);
        Voice& v = *m_voice;
        v.lost = true;
        if (v.playing) {
            v.playing = false;
            MixerCore::CollectStop(v, fired);
        }
    }
    m_core->Fire(fired);
}

// ---------------------------------------------------------------------- Mixer

Mixer::Mixer(DWORD outputRate, DWORD periodFrames) : m_core(std::make_shared<MixerCore>())
{
    // Zero arguments fall back to the defaults.
    m_core->rate = outputRate ? outputRate : 44100;
    m_core->period = periodFrames ? periodFrames : 1024;
    // All lines start at full volume.
    for (auto& line : m_core->lines)
        line[0] = line[1] = 0xFFFF;
}

Mixer::~Mixer() = default;

DWORD Mixer::OutputRate() const
{
    return m_core->rate;
}
DWORD Mixer::PeriodFrames() const
{
    return m_core->period;
}

AudioResult Mixer::CreateBuffer(const BufferDesc& desc, std::shared_ptr<SoundBuffer>* out)
{
    if (!out) return AudioResult::InvalidParam;
    out->reset();
    {
        std::lock_guard<std::mutex> guard(m_core->lock);
        if (MixerCore::Take(m_core->faults.failCreate)) return AudioResult::Failed;
        // This fault reports success but leaves *out null.
        if (MixerCore::Take(m_core->faults.emptyCreate)) return AudioResult::Ok;
    }
    if (!IsMixablePcm(desc.format)) return AudioResult::BadFormat;
    // The buffer must hold at least one block and at most 0x0FFFFFFF bytes.
    if (desc.bytes < desc.format.blockAlign || desc.bytes > 0x0FFFFFFF) return AudioResult::InvalidParam;
    auto voice = std::make_shared<Voice>();
    try {
        voice->data = std::make_shared<std::vector<BYTE>>(
            desc.bytes, static_cast<BYTE>(desc.format.bitsPerSample == 8 ? 0x80 : 0));
    } catch (const std::bad_alloc&) {
        return AudioResult::OutOfMemory;
    }
    voice->format = desc.format;
    voice->size = desc.bytes;
    voice->align = desc.format.blockAlign;
    voice->frames = desc.bytes / desc.format.blockAlign;
    voice->caps = desc.caps;
    // Allocation happens outside the lock; the lock is taken again only to publish the voice.
    std::lock_guard<std::mutex> guard(m_core->lock);
    m_core->voices.push_back(voice);
    out->reset(new SoundBuffer(m_core, std::move(voice)));
    return AudioResult::Ok;
}

AudioResult Mixer::DuplicateBuffer(const SoundBuffer& source, std::shared_ptr<SoundBuffer>* out)
{
    if (!out) return AudioResult::InvalidParam;
    out->reset();
    // A duplicate must come from the same mixer, because it shares that mixer's core.
    if (source.m_core != m_core) return AudioResult::InvalidParam;
    std::lock_guard<std::mutex> guard(m_core->lock);
    if (MixerCore::Take(m_core->faults.failDuplicate)) return AudioResult::Failed;
    const Voice& src = *source.m_voice;
    if (src.lost) return AudioResult::BufferLost;
    auto voice = std::make_shared<Voice>();
    // The sample data is shared, so writes through either buffer are heard by both. The position,
    // play state and notifications are not copied, so the duplicate starts stopped at frame 0.
    voice->data = src.data;
    voice->format = src.format;
    voice->size = src.size;
    voice->frames = src.frames;
    voice->align = src.align;
    voice->caps = src.caps;
    voice->volume = src.volume;
    voice->pan = src.pan;
    voice->frequency = src.frequency;
    m_core->voices.push_back(voice);
    out->reset(new SoundBuffer(m_core, std::move(voice)));
    return AudioResult::Ok;
}

void Mixer::Render(std::int16_t* stereo, std::size_t frames)
{
    using namespace audio_detail;
    MixerCore& c = *m_core;
    std::lock_guard<std::mutex> renderGuard(c.renderLock);
    while (frames > 0) {
        // Work is done in chunks of at most one period, so notifications and stop callbacks fire
        // once per chunk.
        const std::size_t n = std::min<std::size_t>(frames, c.period);
        c.acc.assign(2 * n, 0.0f);
        c.fired.clear();
        float master[2];
        {
            std::lock_guard<std::mutex> guard(c.lock);
            master[0] = LineGain(c.lines[0][0]);
            master[1] = LineGain(c.lines[0][1]);
            const float wave[2] = {LineGain(c.lines[1][0]), LineGain(c.lines[1][1])};
            for (const std::shared_ptr<Voice>& vp : c.voices) {
                Voice& v = *vp;
                if (!v.playing || v.lost) continue;
                const DWORD hz = MixerCore::Hz(v);
                const double g = VolumeToGain(v.volume);
                // Panning attenuates the far side only. For example, pan 2000 gives left 0.1 and
                // right 1.0; kPanRight silences the left side.
                const double pl = v.pan >= kPanRight ? 0.0 : (v.pan > 0 ? VolumeToGain(-v.pan) : 1.0);
                const double pr = v.pan <= kPanLeft ? 0.0 : (v.pan < 0 ? VolumeToGain(v.pan) : 1.0);
                const float gl = static_cast<float>(g * pl) * wave[0];
                const float gr = static_cast<float>(g * pr) * wave[1];
                float* acc = c.acc.data();
                MixResult r;
                // A voice at zero gain still advances, so its timing and notifications stay as if
                // it were heard.
                if (gl == 0.0f && gr == 0.0f) {
                    r = AdvanceSilently(v, n, hz, c.rate);
                } else if (v.format.bitsPerSample == 8) {
                    r = v.format.channels == 2 ? MixVoice<8, 2>(v, acc, n, hz, c.rate, gl, gr)
                                               : MixVoice<8, 1>(v, acc, n, hz, c.rate, gl, gr);
                } else {
                    r = v.format.channels == 2 ? MixVoice<16, 2>(v, acc, n, hz, c.rate, gl, gr)
                                               : MixVoice<16, 1>(v, acc, n, hz, c.rate, gl, gr);
                }
                // Frames consumed in this period, counted without wrapping: [u0, u1).
                const std::uint64_t u0 = v.frame;
                // Before the voice is updated, [u0, u1) spans the frames this chunk passed
                // through, unwrapped.
                std::uint64_t u1 = r.frame;
                if (r.ended) {
                    u1 = v.frames;
                    // An ended voice parks at its end, which Play later recognises and rewinds.
                    v.frame = v.frames;
                    v.rem = 0;
                } else {
                    // A looping voice folds the unwrapped position back into the buffer.
                    v.frame = static_cast<DWORD>(u1 % v.frames);
                    v.rem = r.rem;
                }
                if (v.notes && u1 > u0) {
                    for (std::size_t i = 0; i < v.notes->entries.size(); ++i) {
                        const DWORD offset = v.notes->entries[i].offset;
                        if (offset == kNotifyOnStop) continue;
                        const std::uint64_t fx = offset / v.align;
                        // passed(a) counts the times the unwrapped position has moved past frame
                        // fx, at fx, fx+frames, and so on. For example, frames 100, fx 10, u0 95
                        // and u1 215 give passed 3 - 1 = 2 firings, crossing 110 and 210.
                        auto passed = [&](std::uint64_t a) -> std::uint64_t {
                            return a > fx ? (a - fx - 1) / v.frames + 1 : 0;
                        };
                        for (std::uint64_t k = passed(u1) - passed(u0); k > 0; --k)
                            c.fired.push_back({v.notes, i});
                    }
                }
                if (r.ended) {
                    v.playing = false;
                    MixerCore::CollectStop(v, c.fired);
                }
            }
        }
        {
            // Sources render under sourceLock only. The line volumes are copied under a brief core
            // lock so a slow source does not block buffer calls.
            std::lock_guard<std::mutex> guard(c.sourceLock);
            if (!c.sources.empty()) {
                WORD lines[kMixerLineCount][2];
                {
                    std::lock_guard<std::mutex> lineGuard(c.lock);
                    std::memcpy(lines, c.lines, sizeof lines);
                }
                for (auto& [line, source] : c.sources) {
                    c.scratch.assign(2 * n, 0.0f);
                    source->Render(c.scratch.data(), n, c.rate);
                    const int index = line == MixerLine::Master ? 0 : static_cast<int>(line);
                    // Sources on the master line get unit gain here, because the master gain is
                    // applied to the whole mix below.
                    const float gl = line == MixerLine::Master ? 1.0f : LineGain(lines[index][0]);
                    const float gr = line == MixerLine::Master ? 1.0f : LineGain(lines[index][1]);
                    for (std::size_t i = 0; i < n; ++i) {
                        c.acc[2 * i] += c.scratch[2 * i] * gl;
                        c.acc[2 * i + 1] += c.scratch[2 * i + 1] * gr;
                    }
                }
            }
        }
        for (std::size_t i = 0; i < 2 * n; ++i) {
            // Even indices are left and odd indices right, so i & 1 picks the master channel.
            float s = c.acc[i] * master[i & 1];
            s = std::clamp(s, -32768.0f, 32767.0f);
            stereo[i] = static_cast<std::int16_t>(std::lrint(s));
        }
        // Callbacks run after the core lock is released and with the output already written.
        c.Fire(c.fired);
        stereo += 2 * n;
        frames -= n;
    }
}

void Mixer::SetLineVolume(MixerLine line, WORD left, WORD right)
{
    const int i = static_cast<int>(line);
    // Out-of-range lines are ignored.
    if (i < 0 || i >= kMixerLineCount) return;
    std::lock_guard<std::mutex> guard(m_core->lock);
    m_core->lines[i][0] = left;
    m_core->lines[i][1] = right;
}

void Mixer::GetLineVolume(MixerLine line, WORD* left, WORD* right) const
{
    const int i = static_cast<int>(line);
    WORD l = 0, r = 0;
    // An out-of-range line reads as 0 on both sides.
    if (i >= 0 && i < kMixerLineCount) {
        std::lock_guard<std::mutex> guard(m_core->lock);
        l = m_core->lines[i][0];
        r = m_core->lines[i][1];
    }
    if (left) *left = l;
    if (right) *right = r;
}

void Mixer::AddSource(MixerLine line, std::shared_ptr<AudioSource> source)
{
    if (!source) return;
    std::lock_guard<std::mutex> guard(m_core->sourceLock);
    m_core->sources.emplace_back(line, std::move(source));
}

void Mixer::RemoveSource(const AudioSource* source)
{
    std::lock_guard<std::mutex> guard(m_core->sourceLock);
    auto& s = m_core->sources;
    // Sources are matched by pointer identity. Holding sourceLock makes this wait for a Render
    // that is using the list.
    s.erase(std::remove_if(s.begin(), s.end(), [&](const auto& e) { return e.second.get() == source; }),
            s.end());
}

void Mixer::LoseAllBuffers()
{
    std::vector<Fired> fired;
    {
        // Every buffer is marked lost. Playing ones stop, and their stop notifications fire after
        // the lock is released.
        std::lock_guard<std::mutex> guard(m_core->lock);
        for (auto& v : m_core->voices) {
            v->lost = true;
            if (v->playing) {
                v->playing = false;
                MixerCore::CollectStop(*v, fired);
            }
        }
    }
    m_core->Fire(fired);
}

void Mixer::SetFaults(const MixerFaults& faults)
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    // All counters are replaced, including ones not yet used up.
    m_core->faults = faults;
}

std::size_t Mixer::BufferCount() const
{
    std::lock_guard<std::mutex> guard(m_core->lock);
    return m_core->voices.size();
}

} // namespace platform
