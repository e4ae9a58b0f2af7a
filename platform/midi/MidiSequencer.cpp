/*
 * Plays a parsed MIDI file through a FluidSynth synthesizer that feeds the shared audio mixer.
 * Open reads and parses the file, finds a soundfont, checks for a sound device, starts the
 * synthesizer and registers Impl as a mixer source. From then on the mixer's thread calls Render,
 * while Play, Stop, Seek and the position readers run on the callers' threads, all under Impl's
 * mutex. Render sends each event once its output frame is reached. At the end of the file it stops
 * and posts MM_MCINOTIFY to the window given to Play. Test hooks inject failures of Stop and of
 * position reads through a counted fault table.
 */
#include "platform/midi/MidiSequencer.h"

#include "platform/window/Window.h"
#include "platform/audio/SoundDevice.h"
#include "platform/midi/MidiFile.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace platform {
namespace {

std::mutex g_settingLock;
std::string g_soundFont;
std::atomic<UINT> g_nextDeviceId{1};
std::mutex g_faultLock;
MidiSequencerFaults g_faults;

// Takes one injected failure of a kind; false when none is pending.
bool TakeFault(int MidiSequencerFaults::*kind)
{
    // The pointer to member picks the counter; each take decrements it, so a failStop of 2 fails
    // the next two Stop calls.
    std::lock_guard<std::mutex> guard(g_faultLock);
    if (g_faults.*kind <= 0) return false;
    --(g_faults.*kind);
    return true;
}

void NoLog(int, const char*, void*) {}

void QuietFluidSynth()
{
    // call_once installs the silent log functions a single time, even when several threads open
    // sequencers at once.
    static std::once_flag once;
    std::call_once(once, [] {
        // Our callers report failures themselves; fluidsynth's chatter about
        // missing presets or drivers would only clutter standard error.
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, NoLog, nullptr);
    });
}

bool IsSoundFont(const std::string& path)
{
    // An empty path is refused before fluidsynth is asked.
    return !path.empty() && fluid_is_soundfont(path.c_str()) != 0;
}

std::uint64_t FramesFor(std::uint64_t micros, DWORD rate)
{
    // The first output frame at or after the time.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(micros) * rate + 999999;
    const unsigned __int128 frames = scaled / 1000000;
    // Capped at 2^48 - 1 frames.
    return frames > 0xFFFFFFFFFFFFull ? 0xFFFFFFFFFFFFull : static_cast<std::uint64_t>(frames);
}

} // namespace

void SetSoundFontPath(const std::string& path)
{
    std::lock_guard<std::mutex> guard(g_settingLock);
    g_soundFont = path;
}

std::string FindSoundFont()
{
    QuietFluidSynth();
    std::string named;
    {
        std::lock_guard<std::mutex> guard(g_settingLock);
        named = g_soundFont;
    }
    // Precedence: the path set by SetSoundFontPath, then VMO_SOUNDFONT, then the fixed candidates.
    // A named path that is not a soundfont yields empty, with no fallback to the candidates.
    if (named.empty()) {
        if (const char* env = std::getenv("VMO_SOUNDFONT")) named = env;
    }
    if (!named.empty()) return IsSoundFont(named) ? named : std::string();
    for (const char* candidate :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2"})
        if (IsSoundFont(candidate)) return candidate;
    return std::string();
}

bool MidiOutputAvailable()
{
    return GetOutputMode() != OutputMode::Missing && !FindSoundFont().empty();
}

// The synthesizer and the play state; the mixer calls Render on its thread.
struct MidiSequencer::Impl : AudioSource
{
    MidiFile file;
    UINT deviceId = 0;
    std::shared_ptr<SoundDevice> device;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    int fontId = -1;

    // Guards the play state below, which the mixer thread and callers share.
    mutable std::mutex lock;
    DWORD rate = kOutputRate;
    bool playing = false;
    std::uint64_t startMicros = 0;    // position where the current play began
    std::uint64_t renderedFrames = 0; // frames rendered since then
    std::uint64_t stoppedMicros = 0;  // position while not playing
    std::size_t next = 0;             // next event to send
    HWND notify = nullptr;
    // Scratch buffers for one render call; they grow to the largest frame count seen and never
    // shrink.
    std::vector<float> left, right;

    ~Impl() override
    {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }

    bool Start(const std::string& font, std::string* error)
    {
        settings = new_fluid_settings();
        if (!settings) return Fail(error, "cannot create the synthesizer settings");
        rate = SharedMixer().OutputRate();
        fluid_settings_setnum(settings, "synth.sample-rate", static_cast<double>(rate));
        // We serialise every call ourselves.
        fluid_settings_setint(settings, "synth.threadsafe-api", 0);
        synth = new_fluid_synth(settings);
        if (!synth) return Fail(error, "cannot create the synthesizer");
        // Load failures are the only ones caught here; the settings and synthesizer are freed by
        // the destructor in every case.
        fontId = fluid_synth_sfload(synth, font.c_str(), 1);
        if (fontId == FLUID_FAILED) return Fail(error, "cannot load the soundfont " + font);
        return true;
    }

    static bool Fail(std::string* error, const std::string& why)
    {
        if (error) *error = why;
        return false;
    }

    std::uint64_t PositionLocked() const
    {
        if (!playing) return stoppedMicros;
        // Example: 44,100 rendered frames at 44,100 Hz add 1,000,000 microseconds to startMicros.
        const std::uint64_t at = startMicros + renderedFrames * 1000000ull / rate;
        return std::min(at, file.LengthMicros());
    }

    void Send(const MidiEvent& e)
    {
        const int ch = e.status & 0x0F;
        switch (e.status & 0xF0) {
        case 0x80:
            fluid_synth_noteoff(synth, ch, e.data1);
            break;
        case 0x90:
            // A note-on with velocity 0 is treated as a note-off.
            if (e.data2 == 0)
                fluid_synth_noteoff(synth, ch, e.data1);
            else
                fluid_synth_noteon(synth, ch, e.data1, e.data2);
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, ch, e.data1, e.data2);
            break;
        case 0xB0:
            fluid_synth_cc(synth, ch, e.data1, e.data2);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, ch, e.data1);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, ch, e.data1);
            break;
        case 0xE0:
            // Example: data1 0, data2 64 gives a bend value of 64 << 7 = 8192.
            fluid_synth_pitch_bend(synth, ch, e.data1 | (e.data2 << 7));
            break;
        case 0xF0:
            if (e.sysexLength > 0)
                fluid_synth_sysex(synth,
                                  reinterpret_cast<const char*>(file.SysexData().data() + e.sysexOffset),
                                  static_cast<int>(e.sysexLength), nullptr, nullptr, nullptr, 0);
            break;
        default:
            break;
        }
    }

    // Controllers, programs, channel pressure, pitch bend and system exclusive leave state that
    // lasts, so they are replayed on a seek; notes and key pressure are not, so no note starts
    // mid-way.
    static bool IsChased(const MidiEvent& e)
    {
        const int kind = e.status & 0xF0;
        return kind == 0xB0 || kind == 0xC0 || kind == 0xD0 || kind == 0xE0 || e.status == 0xF0;
    }

    // Starts playing at `micros` with the state of everything before it.
    void BeginLocked(std::uint64_t micros, HWND window)
    {
        // Clears the state of any earlier play before the state up to the start point is replayed.
        fluid_synth_system_reset(synth);
        const auto& events = file.Events();
        std::size_t i = 0;
        // Events before the start are chased; the first event at or after it becomes next.
        for (; i < events.size() && events[i].micros < micros; ++i)
            if (IsChased(events[i])) Send(events[i]);
        next = i;
        startMicros = micros;
        renderedFrames = 0;
        notify = window;
        playing = true;
    }

    void StopLocked()
    {
        // The position is captured only while playing; otherwise stoppedMicros keeps what Seek or
        // an earlier stop set.
        if (playing) stoppedMicros = PositionLocked();
        playing = false;
        notify = nullptr;
        // Channel -1 silences every channel at once.
        fluid_synth_all_sounds_off(synth, -1);
    }

    // The synthesizer runs at the shared mixer's rate, which is the rate Render
    // is called with.
    void Render(float* stereo, std::size_t frames, DWORD) override
    {
        // The window is taken under the lock, and the message is posted after the lock is
        // released.
        HWND post = nullptr;
        {
            std::lock_guard<std::mutex> guard(lock);
            if (!playing || frames == 0) return;
            if (left.size() < frames) {
                left.resize(frames);
                right.resize(frames);
            }
            const auto& events = file.Events();
            const std::uint64_t lengthMicros = file.LengthMicros();
            // Frames from the start of this play to a time; times before startMicros clamp to 0
            // and are due at once.
            auto due = [&](std::uint64_t micros) {
                return FramesFor(micros - std::min(micros, startMicros), rate);
            };
            const std::uint64_t endFrame = due(lengthMicros);
            std::size_t done = 0;
            while (true) {
                // Every event whose frame has been reached is sent before more audio is written,
                // so events land on exact frames inside a buffer.
                while (next < events.size() && due(events[next].micros) <= renderedFrames)
                    Send(events[next++]);
                if (renderedFrames >= endFrame || done == frames) break;
                // Each chunk stops at the buffer's end, the file's end or the next event's frame;
                // after the send loop the next event is due later, so the chunk is never 0 while
                // the loop runs.
                std::uint64_t chunk = std::min<std::uint64_t>(frames - done, endFrame - renderedFrames);
                if (next < events.size()) {
                    chunk = std::min(chunk, due(events[next].micros) - renderedFrames);
                }
                const int n = static_cast<int>(chunk);
                fluid_synth_write_float(synth, n, left.data(), 0, 1, right.data(), 0, 1);
                float* out = stereo + 2 * done;
                for (int i = 0; i < n; ++i) {
                    // Added into the buffer rather than stored, so other sources' samples are
                    // kept; FluidSynth's output is scaled by 32768.
                    out[2 * i] += left[i] * 32768.0f;
                    out[2 * i + 1] += right[i] * 32768.0f;
                }
                done += chunk;
                renderedFrames += chunk;
            }
            // At the end, the play stops and the position is pinned to the full length.
            if (renderedFrames >= endFrame) {
                post = notify;
                StopLocked();
                stoppedMicros = lengthMicros;
            }
        }
        if (post) PostMessage(post, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(deviceId));
    }
};

std::unique_ptr<MidiSequencer> MidiSequencer::Open(const std::string& path, std::string* error)
{
    QuietFluidSynth();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return nullptr;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // The size is checked before anything is allocated or read; a failed tellg gives -1 and is
    // refused too.
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxMidiFileBytes) {
        if (error) *error = "the file is too large for a MIDI file: " + path;
        return nullptr;
    }
    in.seekg(0, std::ios::beg);
    std::vector<BYTE> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and is refused by Parse.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        if (error) *error = "cannot read " + path;
        return nullptr;
    }
    // Shared, because the mixer holds Impl as a source too.
    auto impl = std::make_shared<Impl>();
    std::string why;
    if (!impl->file.Parse(bytes.data(), bytes.size(), &why)) {
        if (error) *error = path + ": " + why;
        return nullptr;
    }
    const std::string font = FindSoundFont();
    if (font.empty()) {
        if (error) *error = "no soundfont for MIDI output";
        return nullptr;
    }
    AudioResult r = AudioResult::Failed;
    impl->device = SoundDevice::Create(&r);
    // The sound device is checked before the synthesizer starts, and it stays held in Impl.
    if (!impl->device || impl->device->Initialize() != AudioResult::Ok) {
        if (error) *error = "no sound output for MIDI";
        return nullptr;
    }
    if (!impl->Start(font, error)) return nullptr;
    std::unique_ptr<MidiSequencer> seq(new MidiSequencer());
    // Ids count up from 1, and each sequencer gets its own; MM_MCINOTIFY carries this id.
    seq->m_nDeviceId = g_nextDeviceId.fetch_add(1);
    impl->deviceId = seq->m_nDeviceId;
    seq->m_impl = impl;
    // From here on, Render may run on the mixer thread at any moment.
    SharedMixer().AddSource(MixerLine::Synthesizer, impl);
    return seq;
}

// The source is removed before m_impl is released, so Render never runs against a destroyed Impl.
MidiSequencer::~MidiSequencer()
{
    // Once RemoveSource returns the mixer no longer renders us.
    SharedMixer().RemoveSource(m_impl.get());
}

bool MidiSequencer::Play(DWORD fromMs, HWND notifyWindow)
{
    HWND post = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_impl->lock);
        Impl& s = *m_impl;
        const std::uint64_t length = s.file.LengthMicros();
        std::uint64_t start;
        // kFromCurrent while already playing only changes the notify window; otherwise play
        // resumes from stoppedMicros.
        if (fromMs == kFromCurrent) {
            if (s.playing) {
                s.notify = notifyWindow;
                return true;
            }
            start = s.stoppedMicros;
        } else {
            start = static_cast<std::uint64_t>(fromMs) * 1000;
            // A start past the length fails, but one equal to it (after rounding down to
            // milliseconds) is accepted and finishes at once below.
            if (fromMs > s.file.LengthMs()) return false;
            start = std::min(start, length);
        }
        s.BeginLocked(start, notifyWindow);
        // With nothing left to render, the notification is posted at once instead of waiting for
        // Render.
        if (start >= length) {
            post = notifyWindow;
            s.StopLocked();
            s.stoppedMicros = length;
        }
    }
    if (post) PostMessage(post, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(m_nDeviceId));
    return true;
}

void SetMidiSequencerFaults(const MidiSequencerFaults& faults)
{
    std::lock_guard<std::mutex> guard(g_faultLock);
    g_faults = faults;
}

bool MidiSequencer::Stop()
{
    // An injected fault fails before the lock is taken and leaves the play state unchanged.
    if (TakeFault(&MidiSequencerFaults::failStop)) return false;
    std::lock_guard<std::mutex> guard(m_impl->lock);
    m_impl->StopLocked();
    return true;
}

bool MidiSequencer::Seek(DWORD ms)
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // A seek stops playback; the position then stays at the target until Play resumes with
    // kFromCurrent.
    if (ms > m_impl->file.LengthMs()) return false;
    m_impl->StopLocked();
    m_impl->stoppedMicros =
        std::min<std::uint64_t>(static_cast<std::uint64_t>(ms) * 1000, m_impl->file.LengthMicros());
    return true;
}

DWORD MidiSequencer::PositionMs() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    // The position is reported in whole milliseconds, rounded down and saturated at the DWORD
    // maximum.
    return static_cast<DWORD>(std::min<std::uint64_t>(m_impl->PositionLocked() / 1000, 0xFFFFFFFFu));
}

bool MidiSequencer::ReadPosition(DWORD* ms) const
{
    // An injected fault leaves *ms unwritten.
    if (TakeFault(&MidiSequencerFaults::failPosition)) return false;
    *ms = PositionMs();
    return true;
}

DWORD MidiSequencer::LengthMs() const
{
    return m_impl->file.LengthMs();
}

bool MidiSequencer::IsPlaying() const
{
    std::lock_guard<std::mutex> guard(m_impl->lock);
    return m_impl->playing;
}

} // namespace platform
