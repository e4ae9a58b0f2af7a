// The game's own flow (logo, opening demo, title, scenario select, the whole
// demo trial, title, quit) replayed headless from its recorded input script
// through the run harness, on the demo data the build makes, with the screen
// in 32-bit and in 565 pixels. Reported per screen: the processor time of a
// frame (the game's frame and the mixing of its sound; the harness's picture
// hash left out) as a share of the 33.3 ms a frame has at 30 frames a second,
// the mean and the 99th percentile over every frame of the play. Targets:
// mean at most 5 %, 99th percentile at most 15 %. The 33.3 ms frame is the
// reference here: the shares are the figures to compare.
//
//   cmake --build --preset release --target bench_replay_trial
//   cd build/release && ./bench_replay_trial
#include "support/RatioMain.h"

#include "tests/game/app/AppHarness.h"
#include "tests/game/app/DemoRunSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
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

void Replay(benchmark::State& state, const char* format)
{
    const std::string script = Script();
    if (script.empty()) {
        state.SkipWithError("tests/game/flow/own-flow.txt not found");
        return;
    }
    std::vector<double> shares;
    for (auto _ : state) {
        apptest::AppHarness h(std::string("replay-") + format);
        apptest::UseDemoData(h);
        setenv("VMO_DISPLAY_FORMAT", format, 1); // the harness restores it
        h.hashPictures = false;
        std::clock_t last = 0;
        bool started = false;
        h.afterSetUp = [&](CAppMain&) {
            last = std::clock();
            started = true;
        };
        h.afterFrame = [&](CAppMain&, int) {
            const std::clock_t now = std::clock();
            if (started) shares.push_back(static_cast<double>(now - last) / CLOCKS_PER_SEC / kFrameSeconds);
            last = now;
        };
        const apptest::SRun run = h.Run(script, 4000);
        if (!run.setUp || !run.ended) state.SkipWithError("the play did not run to its end");
    }
    double sum = 0;
    for (double s : shares)
        sum += s;
    const double mean = shares.empty() ? 0 : sum / static_cast<double>(shares.size());
    const double p99 = Percentile(shares, 0.99);
    state.counters["frames"] = static_cast<double>(shares.size());
    state.counters["mean_share_pct"] = 100 * mean;
    state.counters["p99_share_pct"] = 100 * p99;
    std::printf("frame time %-7s mean %.2f %% of a frame, 99th percentile %.2f %% (targets 5 %% and 15 %%)\n",
                format, 100 * mean, 100 * p99);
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
