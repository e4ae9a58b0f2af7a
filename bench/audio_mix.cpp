// Mixing one second of 44.1 kHz 16-bit stereo from 1, 8 and 32 playing
// buffers (at -6 dB, one of them looping through a 22,050 Hz source so the
// resampling path runs too) against a reference that sums the same samples
// with the same gains in a plain loop. The "rt_fraction" counter is the share
// of real time the mixing takes (time per iteration / one second of sound).
#include "support/RatioMain.h"

#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kFrames = 44100;

std::vector<BYTE> Noise(std::size_t bytes, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<BYTE> v(bytes);
    for (auto& b : v)
        b = static_cast<BYTE>(rng() >> 24);
    return v;
}

template <int buffers> void Mix_ours(benchmark::State& state)
{
    platform::Mixer mixer(44100, 1024);
    std::vector<std::shared_ptr<platform::SoundBuffer>> held;
    for (int i = 0; i < buffers; ++i) {
        const DWORD rate = i == 0 && buffers > 1 ? 22050 : 44100;
        const auto data = Noise(kFrames * 4, i + 1);
        std::shared_ptr<platform::SoundBuffer> b;
        mixer.CreateBuffer({static_cast<DWORD>(data.size()), platform::kBufferCtrlVolume,
                            platform::MakePcmFormat(2, rate, 16)},
                           &b);
        platform::LockRegion r;
        b->Lock(0, 0, platform::kLockEntireBuffer, &r);
        std::memcpy(r.first, data.data(), r.firstBytes);
        b->Unlock(r);
        b->SetVolume(-600);
        b->Play(true);
        held.push_back(b);
    }
    std::vector<std::int16_t> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Each iteration is one second of sound: seconds of work per second of sound.
    state.counters["rt_fraction"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

template <int buffers> void Mix_ref(benchmark::State& state)
{
    std::vector<std::vector<std::int16_t>> data;
    for (int i = 0; i < buffers; ++i) {
        const auto bytes = Noise(kFrames * 4, i + 1);
        std::vector<std::int16_t> s(kFrames * 2);
        std::memcpy(s.data(), bytes.data(), bytes.size());
        data.push_back(std::move(s));
    }
    const float gain = static_cast<float>(std::pow(10.0, -600 / 2000.0));
    std::vector<float> acc(kFrames * 2);
    std::vector<std::int16_t> out(kFrames * 2);
    for (auto _ : state) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (const auto& s : data)
            for (std::size_t i = 0; i < s.size(); ++i)
                acc[i] += s[i] * gain;
        for (std::size_t i = 0; i < acc.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::lrint(std::clamp(acc[i], -32768.0f, 32767.0f)));
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["rt_fraction"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

} // namespace

BENCHMARK(Mix_ours<1>)->Name("mix_1s_44k_stereo_1_buffer/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Mix_ref<1>)->Name("mix_1s_44k_stereo_1_buffer/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Mix_ours<8>)->Name("mix_1s_44k_stereo_8_buffers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Mix_ref<8>)->Name("mix_1s_44k_stereo_8_buffers/ref")->Unit(benchmark::kMillisecond);
BENCHMARK(Mix_ours<32>)->Name("mix_1s_44k_stereo_32_buffers/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(Mix_ref<32>)->Name("mix_1s_44k_stereo_32_buffers/ref")->Unit(benchmark::kMillisecond);

VMO_BENCH_MAIN()
