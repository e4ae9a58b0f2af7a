// Each scenario effect's per-frame draw on a 640 x 480 back plane, in 565 and
// in 32 bits, against one full-screen copy between two planes of the same
// layout (CopyBlt) as the reference: the ratio says how many screen copies
// an effect's frame costs (the target is at most 8). The effects read their
// pictures from a folder the benchmark writes: a 20 x 20 flake and a 6 x 40
// drop on a magenta key, a 640 x 480 grey ramp, a 32 x 32 glow on black.
#include "support/BenchScreen.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "file/FilePath.h"
#include "game/effect/CMyScenarioEffectFactory.h"
#include "platform/files/FileSystem.h"
#include "platform/display/PixelFormat.h"
#include "scenario/CScenarioEffect.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

using Screen = BenchScreen;

// A 24-bit bitmap whose pixel (x, y) has the colour 0xRRGGBB of colour(x, y).
void WriteBmp(const std::filesystem::path& path, int w, int h, const std::function<DWORD(int, int)>& colour)
{
    const int stride = (w * 3 + 3) & ~3;
    std::vector<BYTE> f(54 + static_cast<std::size_t>(stride) * h, 0);
    auto put = [&](std::size_t at, DWORD v) { std::memcpy(&f[at], &v, 4); };
    f[0] = 'B';
    f[1] = 'M';
    put(2, static_cast<DWORD>(f.size()));
    put(10, 54);
    put(14, 40);
    put(18, static_cast<DWORD>(w));
    put(22, static_cast<DWORD>(h));
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const DWORD c = colour(x, y);
            BYTE* p = &f[54 + static_cast<std::size_t>(h - 1 - y) * stride + x * 3];
            p[0] = static_cast<BYTE>(c);
            p[1] = static_cast<BYTE>(c >> 8);
            p[2] = static_cast<BYTE>(c >> 16);
        }
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
}

// The effect pictures under a folder of their own, which becomes the kit's
// current directory while the benchmark runs.
struct Pictures
{
    Pictures()
    {
        const std::filesystem::path fx = root / "data/images/effect";
        WriteBmp(fx / "snow.bmp", 20, 20, [](int x, int y) {
            return (x - 10) * (x - 10) + (y - 10) * (y - 10) < 60 ? 0xFFFFFFu : 0xFF00FFu;
        });
        WriteBmp(fx / "rain.bmp", 6, 40,
                 [](int x, int y) { return x == 4 - y / 13 ? 0xD8E4F4u : 0xFF00FFu; });
        WriteBmp(fx / "light.bmp", kW, kH, [](int x, int y) {
            const int g = std::min(255, static_cast<int>(std::hypot(x - 320, y - 240) * 255 / 400));
            return static_cast<DWORD>(g * 0x010101);
        });
        WriteBmp(fx / "light2.bmp", 32, 32, [](int x, int y) {
            const int v = std::max(0, static_cast<int>(200 * (1 - std::hypot(x - 15.5, y - 15.5) / 15)));
            return static_cast<DWORD>(v * 0x010101);
        });
        saved = GetCurrentDir();
        SetCurrentDir(platform::SystemToKitPath(root.string()) + "\\");
    }
    ~Pictures()
    {
        SetCurrentDir(saved);
        std::filesystem::remove_all(root);
    }
    std::filesystem::path root = std::filesystem::temp_directory_path() / "vmo-bench-effects";
    std::string saved;
};

// A 640 x 480 plane of the screen's layout with varied pixels.
std::unique_ptr<CFastPlane> MakePlane(unsigned seed)
{
    auto p = std::make_unique<CFastPlane>();
    p->InnerCreateSurface(kW, kH, false, true);
    p->Lock();
    FillRandom(p->GetSurfaceInfo()->lpBits, p->GetSurfaceInfo()->lPitch, kH, seed);
    p->Unlock();
    return p;
}

// Each kind with the value it is drawn at.
struct SEffectRun
{
    int kind;
    int value;
};

void Ours(benchmark::State& state, platform::PixelFormat f, SEffectRun run)
{
    Screen s(f);
    Pictures pictures;
    auto back = MakePlane(1);
    auto picture = MakePlane(2); // what the cross-fade fades to
    CMyScenarioEffectFactory factory;
    std::unique_ptr<CScenarioEffect> effect(factory.CreateEffect(run.kind));
    if (!effect) {
        state.SkipWithError("no effect");
        return;
    }
    effect->SetPlane(picture.get());
    for (auto _ : state) {
        effect->OnDrawAndMove(back.get(), run.value);
        benchmark::ClobberMemory();
    }
}

void Ref(benchmark::State& state, platform::PixelFormat f)
{
    Screen s(f);
    auto back = MakePlane(1);
    auto src = MakePlane(2);
    for (auto _ : state) {
        back->CopyBlt(src.get(), 0, 0);
        benchmark::ClobberMemory();
    }
}

} // namespace

#define VMO_EFFECT_JOB(name, kind, value)                                                                    \
    BENCHMARK_CAPTURE(Ours, x, platform::kFormat565, SEffectRun{kind, value})->Name(name "_565/ours");       \
    BENCHMARK_CAPTURE(Ref, x, platform::kFormat565)->Name(name "_565/ref");                                  \
    BENCHMARK_CAPTURE(Ours, x, platform::kFormatBgrx32, SEffectRun{kind, value})->Name(name "_32/ours");     \
    BENCHMARK_CAPTURE(Ref, x, platform::kFormatBgrx32)->Name(name "_32/ref");

VMO_EFFECT_JOB("Effect0_darken_128", 0, 128)
VMO_EFFECT_JOB("Effect1_brighten_96", 1, 96)
VMO_EFFECT_JOB("Effect2_snow_150", 2, 150)
VMO_EFFECT_JOB("Effect3_rain_200", 3, 200)
VMO_EFFECT_JOB("Effect4_spotlight_200", 4, 200)
VMO_EFFECT_JOB("Effect5_lights_120", 5, 120)
VMO_EFFECT_JOB("Effect6_mosaic_8", 6, 8)
VMO_EFFECT_JOB("Effect7_crossfade_128", 7, 128)
VMO_EFFECT_JOB("Effect8_noise", 8, 0)
VMO_EFFECT_JOB("Effect9_shake", 9, 0)

VMO_BENCH_MAIN()
