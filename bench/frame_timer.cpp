// Frame pacing at 30 frames per second: CFrameRateTimer::WaitFrame against a
// plain sleep_until loop that paces the same frames (start + k * 1000/30 ms).
// One iteration is 90 frames: each simulated work (a sleep of 5 or 30 ms, so
// that the CPU time measures the pacing alone), then the wait. Counters: the mean
// achieved period, its jitter (standard deviation) and the largest deviation
// from 1000/30 ms, all in ms, and the CPU time per frame in ms (the pacing
// sleeps, so it stays near zero).
#include "support/RatioMain.h"

#include "app/CFrameRateTimer.h"

#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 90;
constexpr double kTargetMs = 1000.0 / 30.0;

void Report(benchmark::State& state, const std::vector<Clock::time_point>& ends, std::clock_t cpu)
{
    std::vector<double> periods;
    for (std::size_t i = 1; i < ends.size(); ++i)
        periods.push_back(std::chrono::duration<double, std::milli>(ends[i] - ends[i - 1]).count());
    if (periods.empty()) return;
    double mean = 0;
    for (double p : periods)
        mean += p;
    mean /= static_cast<double>(periods.size());
    double variance = 0, worst = 0;
    for (double p : periods) {
        variance += (p - mean) * (p - mean);
        worst = std::max(worst, std::fabs(p - kTargetMs));
    }
    variance /= static_cast<double>(periods.size());
    state.counters["period_ms"] = mean;
    state.counters["jitter_ms"] = std::sqrt(variance);
    state.counters["max_dev_ms"] = worst;
    state.counters["cpu_ms_per_frame"] =
        1000.0 * static_cast<double>(cpu) / CLOCKS_PER_SEC / static_cast<double>(ends.size());
}

template <int WorkMs> void Paced_ours(benchmark::State& state)
{
    for (auto _ : state) {
        CFrameRateTimer timer;
        timer.SetFPS(30);
        std::vector<Clock::time_point> ends;
        const std::clock_t cpu0 = std::clock();
        for (int i = 0; i < kFrames; ++i) {
            platform::SleepMs(WorkMs);
            timer.WaitFrame();
            ends.push_back(Clock::now());
        }
        Report(state, ends, std::clock() - cpu0);
    }
}

template <int WorkMs> void Paced_ref(benchmark::State& state)
{
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double, std::milli>(kTargetMs));
    for (auto _ : state) {
        std::vector<Clock::time_point> ends;
        const std::clock_t cpu0 = std::clock();
        Clock::time_point next = Clock::now();
        for (int i = 0; i < kFrames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(WorkMs));
            next += frame;
            std::this_thread::sleep_until(next);
            ends.push_back(Clock::now());
        }
        Report(state, ends, std::clock() - cpu0);
    }
}

} // namespace

BENCHMARK(Paced_ours<5>)->Name("frame_30fps_work5ms/ours");
BENCHMARK(Paced_ref<5>)->Name("frame_30fps_work5ms/ref");
BENCHMARK(Paced_ours<30>)->Name("frame_30fps_work30ms/ours");
BENCHMARK(Paced_ref<30>)->Name("frame_30fps_work30ms/ref");

VMO_BENCH_MAIN()
