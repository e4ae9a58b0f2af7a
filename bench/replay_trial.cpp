// The game's own flow (logo, opening demo, title, scenario select, the whole
// demo trial, title, quit) replayed headless from its recorded input script
// through the run harness, on the demo data the build makes, with the screen
// in 32-bit and in 565 pixels. Reported per screen: the processor time of a
// frame (the game's frame and the mixing of its sound; the harness's picture
// hash left out) as a share of the 33.3 ms a frame has at 30 frames a second,
// the mean and the 99th percentile over every frame of the play, twice: the
// frame thread's own time (the figure the targets are for) and the whole
// process's, which adds what the game's other threads (sound streaming,
// decoding) spent in the meantime. Targets for the frame thread: mean at
// most 5 %, 99th percentile at most 15 %. The 33.3 ms frame is the reference
// here: the shares are the figures to compare.
//
//   cmake --build --preset release --target bench_replay_trial
//   cd build/release && ./bench_replay_trial
#include "support/RatioMain.h"

#include "platform/CpuTime.h"
#include "tests/game/app/AppHarness.h"
#include "tests/game/app/DemoRunSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The harness writes its run folders here.
std::string ScratchPath(const std::string& relative)
{
    return (std::filesystem::temp_directory_path() / "vmo-bench-replay-trial" / relative).string();
}

namespace {

constexpr double kFrameSeconds = 1.0 / 30.0;

std::string Script()
{
    std::ifstream in(std::string(VMO_SOURCE_DIR) + "/tests/game/flow/own-flow.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

double Percentile(std::vector<double> values, double p)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t i =
        std::min(values.size() - 1, static_cast<std::size_t>(p * (values.size() - 1) + 0.5));
    return values[i];
}

// Frame shares of one clock: each frame's seconds over 33.3 ms.
struct SShares
{
    double (*clock)();
    double last = 0;
    std::vector<double> shares;

    void Start() { last = clock(); }
    void Frame()
    {
        const double now = clock();
        shares.push_back((now - last) / kFrameSeconds);
        last = now;
    }
    void Report(benchmark::State& state, const char* format, const char* what, const char* key)
    {
        double sum = 0;
        for (double s : shares)
            sum += s;
        const double mean = shares.empty() ? 0 : sum / static_cast<double>(shares.size());
        const double p99 = Percentile(shares, 0.99);
        state.counters[std::string(key) + "_mean_pct"] = 100 * mean;
        state.counters[std::string(key) + "_p99_pct"] = 100 * p99;
        std::printf("%-7s %-14s mean %.2f %% of a frame, 99th percentile %.2f %%\n", format, what, 100 * mean,
                    100 * p99);
    }
};

void Replay(benchmark::State& state, const char* format)
{
    const std::string script = Script();
    if (script.empty()) {
        state.SkipWithError("tests/game/flow/own-flow.txt not found");
        return;
    }
    SShares thread{platform::ThreadCpuSeconds, 0, {}};
    SShares process{platform::ProcessCpuSeconds, 0, {}};
    for (auto _ : state) {
        apptest::AppHarness h(std::string("replay-") + format);
        apptest::UseDemoData(h);
        setenv("VMO_DISPLAY_FORMAT", format, 1); // the harness restores it
        h.hashPictures = false;
        bool started = false;
        h.afterSetUp = [&](CAppMain&) {
            thread.Start();
            process.Start();
            started = true;
        };
        h.afterFrame = [&](CAppMain&, int) {
            if (!started) return;
            thread.Frame();
            process.Frame();
        };
        const apptest::SRun run = h.Run(script, 4000);
        if (!run.setUp || !run.ended) state.SkipWithError("the play did not run to its end");
    }
    state.counters["frames"] = static_cast<double>(thread.shares.size());
    thread.Report(state, format, "frame thread", "thread");
    process.Report(state, format, "whole process", "process");
    std::printf("%-7s targets for the frame thread: mean 5 %%, 99th percentile 15 %%\n", format);
}

void BM_ReplayTrial32(benchmark::State& state)
{
    Replay(state, "bgrx32");
}
void BM_ReplayTrial565(benchmark::State& state)
{
    Replay(state, "565");
}

} // namespace

BENCHMARK(BM_ReplayTrial32)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayTrial565)->Iterations(1)->Unit(benchmark::kMillisecond);

VMO_BENCH_MAIN()
