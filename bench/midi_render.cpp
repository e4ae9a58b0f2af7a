// MIDI rendering as a fraction of real time (the "realtime_fraction" counter:
// seconds spent per second of music): our sequencer rendering through the
// shared mixer (manual output) against fluidsynth's own file player rendering
// the same file for the same length with the same soundfont, straight into
// float buffers. The piece (10 s, five channels: piano chords, bass, strings,
// a lead and drums) is written at start-up.
#include "support/RatioMain.h"

#include "platform/audio/SoundDevice.h"
#include "platform/midi/MidiSequencer.h"

#include <fluidsynth.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Sets both the length of the written piece and the length each benchmark renders; Fraction
// divides the measured time by it.
constexpr int kSeconds = 10;
// At the 44100 Hz rate fluidsynth is set to below, 10 s is 441000 frames.
constexpr std::size_t kFrames = 44100 * kSeconds;

// Appends v as a MIDI variable-length quantity: seven bits per byte, most significant group first,
// each byte but the last with bit 7 set; e.g. 960 gives the groups 0x40 and 0x07, written as 0x87
// 0x40.
void VarLen(std::vector<BYTE>& b, std::uint32_t v)
{
    // Five groups of seven bits hold any 32-bit value.
    BYTE g[5];
    int n = 0;
    // The do-while emits one 0x00 byte when v is zero.
    do {
        g[n++] = static_cast<BYTE>(v & 0x7F);
        v >>= 7;
    } while (v);
    // Groups were gathered least significant first, so they go out in reverse.
    while (n > 1)
        b.push_back(static_cast<BYTE>(g[--n] | 0x80));
    b.push_back(g[0]);
}

// Format 0, 480 ticks per quarter at 120 bpm: 960 ticks a second.
std::string WritePiece()
{
    // An event holds an absolute tick and its raw channel message; delta times are worked out only
    // after sorting.
    struct Ev
    {
        std::uint32_t tick;
        std::vector<BYTE> bytes;
    };
    // Program changes at tick 0 for channels 0 to 3; the drum channel 9 gets none.
    std::vector<Ev> evs = {{0, {0xC0, 0}}, {0, {0xC1, 33}}, {0, {0xC2, 48}}, {0, {0xC3, 73}}};
    // Four triads, each held for four beats.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // At 120 bpm there are two beats a second, so 20 beats fill the piece.
    for (std::uint32_t beat = 0; beat < 2 * kSeconds; ++beat) {
        const std::uint32_t t = beat * 480;
        // Beats 0-3 use the first chord, 4-7 the second, and so on, with beats 16-19 back on the
        // first.
        const int* c = chords[(beat / 4) % 4];
        for (int i = 0; i < 3; ++i) {
            // Channel 0 plays the chord and releases it at 400 ticks, while channel 2 plays it an
            // octave up and releases it at 470; both release before the next beat at 480.
            evs.push_back({t, {0x90, static_cast<BYTE>(c[i]), 80}});
            evs.push_back({t + 400, {0x80, static_cast<BYTE>(c[i]), 0}});
            evs.push_back({t, {0x92, static_cast<BYTE>(c[i] + 12), 50}});
            evs.push_back({t + 470, {0x82, static_cast<BYTE>(c[i] + 12), 0}});
        }
        // The bass on channel 1 plays the chord root two octaves down for 300 ticks.
        evs.push_back({t, {0x91, static_cast<BYTE>(c[0] - 24), 100}});
        evs.push_back({t + 300, {0x81, static_cast<BYTE>(c[0] - 24), 0}});
        // Each beat has four steps of 120 ticks: the lead on channel 3 climbs through twelve
        // semitones, and the drums on channel 9 alternate notes 36 and 42.
        for (int s = 0; s < 4; ++s) {
            const std::uint32_t u = t + s * 120;
            evs.push_back({u, {0x93, static_cast<BYTE>(72 + (beat * 4 + s) % 12), 70}});
            evs.push_back({u + 110, {0x83, static_cast<BYTE>(72 + (beat * 4 + s) % 12), 0}});
            evs.push_back({u, {0x99, static_cast<BYTE>(s % 2 ? 42 : 36), 90}});
            evs.push_back({u + 60, {0x89, static_cast<BYTE>(s % 2 ? 42 : 36), 0}});
        }
    }
    // The sort is stable, so the program changes pushed first stay ahead of the notes that share
    // tick 0.
    std::stable_sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) { return a.tick < b.tick; });
    std::vector<BYTE> track;
    std::uint32_t at = 0;
    for (const Ev& e : evs) {
        // Sorting keeps each delta non-negative.
        VarLen(track, e.tick - at);
        at = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    // Pads the track out to 9600 ticks (10 s at 960 ticks a second); the last note-off is at 9120
    // + 470 = 9590, so this delta is positive.
    VarLen(track, kSeconds * 960 - at);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    // The header chunk has length 6, format 0, one track and a division of 0x01E0 = 480 ticks per
    // quarter, followed by the start of the track chunk.
    std::vector<BYTE> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    // The track length is written as four bytes, big-endian.
    const std::uint32_t n = static_cast<std::uint32_t>(track.size());
    file.insert(file.end(), {static_cast<BYTE>(n >> 24), static_cast<BYTE>(n >> 16),
                             static_cast<BYTE>(n >> 8), static_cast<BYTE>(n)});
    file.insert(file.end(), track.begin(), track.end());
    const auto dir = std::filesystem::temp_directory_path() / "vmo-bench-midi";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "piece.mid").string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return path;
}

// The function-local static writes the file once, on first use, and both benchmarks then read the
// same path.
const std::string& Piece()
{
    static const std::string path = WritePiece();
    return path;
}

// kIsIterationInvariantRate turns the value into iterations × 10 s divided by elapsed time, and
// kInvert flips that; e.g. 50 ms per iteration gives 10 / 0.05 = 200, inverted to 0.005.
void Fraction(benchmark::State& state)
{
    state.counters["realtime_fraction"] = benchmark::Counter(
        kSeconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Render_ours(benchmark::State& state)
{
    // Manual output lets the loop below drive the shared mixer through its own Render calls.
    platform::SetOutputMode(platform::OutputMode::Manual);
    std::string error;
    auto seq = platform::MidiSequencer::Open(Piece(), &error);
    if (!seq) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Interleaved stereo: two samples per frame.
    std::vector<std::int16_t> out(2 * platform::kOutputPeriodFrames);
    for (auto _ : state) {
        // Playback is started again in every iteration, so each one renders the piece from its
        // start.
        seq->Play(0, nullptr);
        // The loop steps in whole periods, so the frame count is rounded up to a multiple of the
        // period.
        for (std::size_t done = 0; done < kFrames; done += platform::kOutputPeriodFrames)
            platform::SharedMixer().Render(out.data(), platform::kOutputPeriodFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // The counter depends on the iteration count, so it is set after the loop.
    Fraction(state);
}

void Render_ref(benchmark::State& state)
{
    const std::string font = platform::FindSoundFont();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", 44100.0);
    // With sample timing, the player advances with the frames written, not with the wall clock.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    // An empty path short-circuits the check, so sfload never sees it.
    if (font.empty() || fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
        state.SkipWithError("no soundfont");
    } else {
        std::vector<float> left(platform::kOutputPeriodFrames), right(platform::kOutputPeriodFrames);
        for (auto _ : state) {
            // Silences anything left sounding from the previous iteration.
            fluid_synth_system_reset(synth);
            // The player is made and destroyed inside the timed loop, so its set-up counts too.
            fluid_player_t* player = new_fluid_player(synth);
            fluid_player_add(player, Piece().c_str());
            fluid_player_play(player);
            for (std::size_t done = 0; done < kFrames; done += platform::kOutputPeriodFrames)
                fluid_synth_write_float(synth, static_cast<int>(platform::kOutputPeriodFrames), left.data(),
                                        0, 1, right.data(), 0, 1);
            benchmark::DoNotOptimize(left.data());
            fluid_player_stop(player);
            delete_fluid_player(player);
        }
        Fraction(state);
    }
    // The synth and settings are deleted on the skip path as well.
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
}

} // namespace

BENCHMARK(Render_ours)->Name("midi_render_10s/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Render_ref)->Name("midi_render_10s/ref")->Unit(benchmark::kMillisecond);

VMO_BENCH_MAIN()
