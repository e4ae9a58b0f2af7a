// Every screen transition at phases 16, 128 and 240 on 640 x 480 planes of
// the 16-bit 565 and the 32-bit display formats, drawn as the scene
// transiter draws it (mode 0, whole screen), against one full-screen CopyBlt
// of the same planes. A frame has 33 ms; a transition should stay within a
// third of it (10 ms per frame, printed as ms per iteration).
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "effect/transition/TransitionBlt.h"
#include "platform/display/PixelFormat.h"
#include "platform/Rand.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

struct Screen
{
    CAppBase app;
    bool registered = (CAppManager::Add(&app), true);
    CFastDraw draw;
    std::unique_ptr<CFastPlane> src;
    std::unique_ptr<CFastPlane> dst;
    explicit Screen(const platform::PixelFormat& f)
    {
        draw.SetDisplayMode(kW, kH, f);
        src = MakePlane(11);
        dst = MakePlane(23);
    }
    ~Screen() { CAppManager::Delete(&app); }
    std::unique_ptr<CFastPlane> MakePlane(unsigned seed)
    {
        auto p = std::make_unique<CFastPlane>();
        p->InnerCreateSurface(kW, kH, false, true);
        p->Lock();
        SSurfaceInfo* info = p->GetSurfaceInfo();
        std::mt19937 rng(seed);
        for (int i = 0; i < info->lPitch * kH; ++i)
            info->lpBits[i] = static_cast<BYTE>(rng());
        p->Unlock();
        return p;
    }
};

void Transition(benchmark::State& state, platform::PixelFormat f, int effect, int phase)
{
    Screen s(f);
    platform::SRand(1);
    for (auto _ : state) {
        TransitionBlt(effect, s.dst.get(), s.src.get(), 0, 0, phase, 0, 255, nullptr);
        benchmark::ClobberMemory();
    }
}

void FullCopy(benchmark::State& state, platform::PixelFormat f)
{
    Screen s(f);
    for (auto _ : state) {
        s.dst->CopyBlt(s.src.get(), 0, 0);
        benchmark::ClobberMemory();
    }
}

const bool kRegistered = [] {
    const struct
    {
        const char* name;
        platform::PixelFormat format;
    } formats[] = {{"565", platform::kFormat565}, {"32", platform::kFormatBgrx32}};
    for (const auto& fmt : formats) {
        for (int effect = 0; effect < kTransitionCount; ++effect) {
            for (int phase : {16, 128, 240}) {
                const std::string job = std::string("transition_") + fmt.name + "_e" +
                                        std::to_string(effect) + "_p" + std::to_string(phase);
                benchmark::RegisterBenchmark((job + "/ours").c_str(), Transition, fmt.format, effect, phase)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark((job + "/ref").c_str(), FullCopy, fmt.format)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return true;
}();

} // namespace

// The shared main with a short minimum time per benchmark (a given
// --benchmark_min_time wins): 498 pairs at the default would take minutes.
int main(int argc, char** argv)
{
    static char minTime[] = "--benchmark_min_time=0.05";
    std::vector<char*> args(argv, argv + argc);
    if (std::none_of(args.begin(), args.end(),
                     [](const char* a) { return std::string(a).rfind("--benchmark_min_time", 0) == 0; }))
        args.insert(args.begin() + 1, minTime);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    vmo_bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
