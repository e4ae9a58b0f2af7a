// Streaming costs, on ten seconds of 44.1 kHz stereo pink noise as MP3
// (128 kbit/s) and as plain WAVE, made at start-up with sox and ffmpeg.
//
// stream_*: ten seconds streamed through the stream player, the mixer
// rendered by hand one block (about a second) at a time and the player thread
// let catch up after each (the main thread sleeps meanwhile). The time of
// these pairs is the process's CPU time (every thread), so the ratio is the
// CPU per second of streamed sound (decoding, ring writes, waking the thread,
// mixing the output) against the reference's: decoding the same file through
// the reader alone, as the player thread's reads do. "x_realtime" is seconds
// of sound per CPU second.
//
// bgm_switch_*: what a change of music costs the main thread: the music
// loader's Play of the other entry, that is Stop of the playing stream (with
// its 25 ms fade) and Play of the new one (the player thread's start and its
// prefill of 3.5 seconds). The reference is the cheapest way to start a sound:
// Play of a whole-file sound already loaded.
#include "support/RatioMain.h"

#include "log/CErrorLog.h"
#include "platform/Clock.h"
#include "platform/files/FileSystem.h"
#include "platform/Thread.h"
#include "platform/audio/SoundDevice.h"
#include "sound/CBGMLoader.h"
#include "sound/CPCMReaderFactory.h"
#include "sound/CSound.h"
#include "sound/ztLongSound.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kSeconds = 10.0;
constexpr DWORD kRate = 44100;
constexpr DWORD kFrameBytes = 4;
constexpr DWORD kPrefill = 4 * kRate * kFrameBytes / 8 * 7;

struct Files
{
    std::string mp3, wave, mp3b, waveb;
    bool ok = false;
};

const Files& Fixtures()
{
    static Files f = [] {
        Files x;
        const std::string dir = (std::filesystem::temp_directory_path() / "vmo-bench-streaming").string();
        std::filesystem::create_directories(dir);
        const std::string quiet = " >/dev/null 2>&1";
        auto run = [&](const std::string& c) { return std::system((c + quiet).c_str()) == 0; };
        x.wave = dir + "/noise.wav";
        x.waveb = dir + "/noise-b.wav";
        x.mp3 = dir + "/noise.mp3";
        x.mp3b = dir + "/noise-b.mp3";
        x.ok = run("sox -n -r 44100 -c 2 -b 16 '" + x.wave + "' synth 10 pinknoise gain -10") &&
               run("sox -n -r 44100 -c 2 -b 16 '" + x.waveb + "' synth 10 brownnoise gain -10") &&
               run("ffmpeg -y -i '" + x.wave + "' -c:a libmp3lame -b:a 128k '" + x.mp3 + "'") &&
               run("ffmpeg -y -i '" + x.waveb + "' -c:a libmp3lame -b:a 128k '" + x.mp3b + "'");
        Err.SetMode(0);
        platform::SetOutputMode(platform::OutputMode::Manual);
        return x;
    }();
    return f;
}

void Realtime(benchmark::State& state)
{
    state.counters["x_realtime"] =
        benchmark::Counter(kSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

// CPU seconds of the whole process so far.
double ProcessCpu()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// Sleeps about a millisecond without spending CPU.
void Nap()
{
    platform::AutoResetEvent never;
    never.Wait(1);
}

void Stream_ours(benchmark::State& state, const std::string& file)
{
    if (!Fixtures().ok) {
        state.SkipWithError("fixtures could not be made");
        return;
    }
    const std::string name = platform::SystemToKitPath(file);
    zeltLib::ztLongSound player;
    if (!player.Open(name, true)) {
        state.SkipWithError("the file does not open");
        return;
    }
    std::vector<std::int16_t> out(2 * (kRate + platform::kOutputPeriodFrames));
    for (auto _ : state) {
        const double cpu = ProcessCpu();
        player.Play();
        while (!player.GetBuffer() || !(player.GetBuffer()->Status() & platform::kStatusPlaying))
            Nap();
        // Ten pieces of one block, shifted by one output period, so that each
        // passes one block end and the thread wakes at once.
        std::uint64_t rendered = 0;
        for (int piece = 0; piece < static_cast<int>(kSeconds); ++piece) {
            const std::size_t n = piece == 0 ? kRate + platform::kOutputPeriodFrames : kRate;
            platform::SharedMixer().Render(out.data(), n);
            rendered += n;
            const std::uint64_t due = kPrefill + rendered * kFrameBytes;
            while (player.GetRequestedBytes() < due && player.IsThreadRunning())
                Nap();
        }
        player.Stop();
        state.SetIterationTime(ProcessCpu() - cpu);
    }
    Realtime(state);
}

void Stream_ref(benchmark::State& state, const std::string& file)
{
    if (!Fixtures().ok) {
        state.SkipWithError("fixtures could not be made");
        return;
    }
    const std::string name = platform::SystemToKitPath(file);
    CPCMReaderFactory factory;
    std::vector<BYTE> buffer(kRate * kFrameBytes / 10);
    for (auto _ : state) {
        const double cpu = ProcessCpu();
        zeltLib::IztPCMstream* reader = factory.CreateReader(name);
        reader->SetLoop(false);
        const std::uint64_t total = static_cast<std::uint64_t>(kSeconds * kRate * kFrameBytes);
        std::uint64_t done = 0;
        while (done < total) {
            const DWORD got = reader->Read(buffer.data(), static_cast<DWORD>(buffer.size()));
            if (got == 0) break;
            done += got;
        }
        benchmark::DoNotOptimize(done);
        reader->Release();
        state.SetIterationTime(ProcessCpu() - cpu);
    }
    Realtime(state);
}

void StreamMp3_ours(benchmark::State& s)
{
    Stream_ours(s, Fixtures().mp3);
}
void StreamMp3_ref(benchmark::State& s)
{
    Stream_ref(s, Fixtures().mp3);
}
void StreamWave_ours(benchmark::State& s)
{
    Stream_ours(s, Fixtures().wave);
}
void StreamWave_ref(benchmark::State& s)
{
    Stream_ref(s, Fixtures().wave);
}

void Switch_ours(benchmark::State& state, const std::string& a, const std::string& b)
{
    if (!Fixtures().ok) {
        state.SkipWithError("fixtures could not be made");
        return;
    }
    const std::string na = platform::SystemToKitPath(a), nb = platform::SystemToKitPath(b);
    SLOAD_CACHE table[] = {{na.c_str(), 0}, {nb.c_str(), 0}, {nullptr, 0}};
    CBGMLoader music;
    music.m_bStreaming = true;
    music.SetTable(table);
    music.GetSound(0);
    music.GetSound(1);
    int next = 0;
    music.PlayLoop(next);
    for (auto _ : state) {
        next ^= 1;
        music.PlayLoop(next);
    }
    music.Stop();
}

void Switch_ref(benchmark::State& state)
{
    if (!Fixtures().ok) {
        state.SkipWithError("fixtures could not be made");
        return;
    }
    CSound sound;
    sound.Load(platform::SystemToKitPath(Fixtures().wave));
    sound.SetLoopPlay(true);
    for (auto _ : state)
        sound.Play();
}

void SwitchMp3_ours(benchmark::State& s)
{
    Switch_ours(s, Fixtures().mp3, Fixtures().mp3b);
}
void SwitchWave_ours(benchmark::State& s)
{
    Switch_ours(s, Fixtures().wave, Fixtures().waveb);
}

} // namespace

BENCHMARK(StreamMp3_ours)->Name("stream_mp3_10s/ours")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(StreamMp3_ref)->Name("stream_mp3_10s/ref")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(StreamWave_ours)->Name("stream_wave_10s/ours")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(StreamWave_ref)->Name("stream_wave_10s/ref")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(SwitchMp3_ours)->Name("bgm_switch_mp3/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Switch_ref)->Name("bgm_switch_mp3/ref")->Unit(benchmark::kMicrosecond);
BENCHMARK(SwitchWave_ours)->Name("bgm_switch_wave/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(Switch_ref)->Name("bgm_switch_wave/ref")->Unit(benchmark::kMicrosecond);

VMO_BENCH_MAIN();
