// The screen's present of a 640 x 480 back plane (565 and 32 bits, with and
// without brightness) against SDL doing the same job with the same bytes
// (texture update and copy, darkened by the texture's colour modulation), and
// the rectangle fade on every layout against a plain per-pixel multiply.
//
// The program runs as an application with a window (SDL_VIDEODRIVER decides
// which; dummy when unset), so that presents reach a real renderer.
#include "app/CAppBase.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "draw/blit/BlendTables.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/PixelFormat.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// Set only while BenchApp::MainThread runs the benchmarks, and cleared afterwards. Every benchmark
// below dereferences it, so they can run only from there.
CFastDraw* g_screen = nullptr;
HWND g_hWnd = nullptr;

void Fill(CFastPlane& plane, unsigned seed)
{
    plane.Lock();
    SSurfaceInfo* info = plane.GetSurfaceInfo();
    std::mt19937 rng(seed);
    for (int y = 0; y < info->rcRect.bottom; ++y)
        for (int i = 0; i < info->lPitch; ++i)
            info->lpBits[y * info->lPitch + i] = static_cast<BYTE>(rng());
    plane.Unlock();
}

// The screen in a window of the given format; the back plane filled.
CFastPlane* ScreenIn(const char* format)
{
    setenv("VMO_DISPLAY_FORMAT", format, 1);
    // Brightness goes back to 256 before the display change, so a dimmed setting never carries
    // into the next benchmark's screen.
    g_screen->SetBrightness(256);
    g_screen->ChangeDisplay(false, kW, kH, 16);
    // The back plane is filled with seed 1 after the change, so the ours and ref benchmarks of one
    // format present identical bytes.
    Fill(*g_screen->GetSecondary(), 1);
    return g_screen->GetSecondary();
}

// ---------------------------------------------------------------- present

void PresentOurs(benchmark::State& state, const char* format, int brightness)
{
    CFastPlane* back = ScreenIn(format);
    g_screen->SetBrightness(brightness);
    for (auto _ : state)
        g_screen->Present();
    (void)back;
    g_screen->SetBrightness(256);
}

// Each iteration uploads the whole back plane to a streaming texture, clears, copies it stretched
// to the target and presents, with brightness applied as colour modulation.
void PresentRef(benchmark::State& state, const char* format, Uint32 textureFormat, int brightness)
{
    CFastPlane* back = ScreenIn(format);
    SDL_Renderer* renderer = platform::GetSdlRenderer(g_hWnd);
    SDL_Texture* texture = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING, kW, kH);
    if (texture == nullptr) {
        state.SkipWithError("no texture");
        // Returns before Lock, so there is nothing to unlock or destroy on this path.
        return;
    }
    // The plane stays locked for the whole loop, so lpBits stays valid for every SDL_UpdateTexture
    // call.
    back->Lock();
    const SSurfaceInfo* info = back->GetSurfaceInfo();
    // Modulation is 8-bit, so 256 is clamped to 255 while 128 stays 128. The full-brightness ref
    // therefore still goes through modulation, at 255/255.
    const Uint8 mod = static_cast<Uint8>(brightness > 255 ? 255 : brightness);
    for (auto _ : state) {
        SDL_UpdateTexture(texture, nullptr, info->lpBits, info->lPitch);
        SDL_SetTextureColorMod(texture, mod, mod, mod);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }
    back->Unlock();
    SDL_DestroyTexture(texture);
}

void BM_Present565_ours(benchmark::State& s)
{
    PresentOurs(s, "565", 256);
}
void BM_Present565_ref(benchmark::State& s)
{
    PresentRef(s, "565", SDL_PIXELFORMAT_RGB565, 256);
}
void BM_Present32_ours(benchmark::State& s)
{
    PresentOurs(s, "bgrx32", 256);
}
void BM_Present32_ref(benchmark::State& s)
{
    PresentRef(s, "bgrx32", SDL_PIXELFORMAT_RGB888, 256);
}
void BM_Present565Dim_ours(benchmark::State& s)
{
    PresentOurs(s, "565", 128);
}
void BM_Present565Dim_ref(benchmark::State& s)
{
    PresentRef(s, "565", SDL_PIXELFORMAT_RGB565, 128);
}
void BM_Present32Dim_ours(benchmark::State& s)
{
    PresentOurs(s, "bgrx32", 128);
}
void BM_Present32Dim_ref(benchmark::State& s)
{
    PresentRef(s, "bgrx32", SDL_PIXELFORMAT_RGB888, 128);
}
BENCHMARK(BM_Present565_ours)->Name("present/565/ours");
BENCHMARK(BM_Present565_ref)->Name("present/565/ref");
BENCHMARK(BM_Present32_ours)->Name("present/32/ours");
BENCHMARK(BM_Present32_ref)->Name("present/32/ref");
BENCHMARK(BM_Present565Dim_ours)->Name("present-brightness128/565/ours");
BENCHMARK(BM_Present565Dim_ref)->Name("present-brightness128/565/ref");
BENCHMARK(BM_Present32Dim_ours)->Name("present-brightness128/32/ours");
BENCHMARK(BM_Present32Dim_ref)->Name("present-brightness128/32/ref");

// ---------------------------------------------------------------- fade

// A 640 x 480 plane of a layout: display types are made on the screen in
// their format, alpha layouts in memory.
std::unique_ptr<CFastPlane> PlaneOf(int type)
{
    // Indexed by layout type. Only types 3 to 8 take this branch from the registrations below, so
    // the first three empty entries are never used.
    static const platform::PixelFormat kFormats[9] = {{},
                                                      {},
                                                      {},
                                                      platform::kFormat565,
                                                      platform::kFormat555,
                                                      platform::kFormatBgr24,
                                                      platform::kFormatRgb24,
                                                      platform::kFormatBgrx32,
                                                      platform::kFormatRgbx32};
    auto plane = std::make_unique<CFastPlane>();
    if (type <= 8) {
        g_screen->GetDirectDraw()->SetDisplayMode(kW, kH, kFormats[type]);
        plane->InnerCreateSurface(kW, kH, false, true);
    } else {
        // Types above 8 are built as memory planes of that layout, without touching the screen's
        // display mode.
        plane->CreateMemoryPlane(kW, kH, type);
    }
    Fill(*plane, 2);
    return plane;
}

void FadeOurs(benchmark::State& state, int type)
{
    auto plane = PlaneOf(type);
    for (auto _ : state)
        plane->FadeRect(200);
    // Counts one item per pixel of the 640 x 480 plane on each fade.
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

// The same darkening written plainly: every channel multiplied and divided.
void FadeRef(benchmark::State& state, int type)
{
    auto plane = PlaneOf(type);
    plane->Lock();
    const SSurfaceInfo* info = plane->GetSurfaceInfo();
    const int k = 200;
    // Bytes per pixel: types 3 and 4 take 2, 5 and 6 take 3, and all others (7, 8, 10 to 13) take
    // 4. Types 10 and 11 therefore step 4 bytes but take the 16-bit branch, which reads only the
    // first two bytes.
    const int bytes = type == 3 || type == 4 ? 2 : type == 5 || type == 6 ? 3 : 4;
    for (auto _ : state) {
        for (int y = 0; y < kH; ++y) {
            BYTE* p = info->lpBits + y * info->lPitch;
            for (int x = 0; x < kW; ++x, p += bytes) {
                if (bytes == 2 || type == 10 || type == 11) {
                    WORD w;
                    std::memcpy(&w, p, 2);
                    // g6 picks 565 packing (red at bit 11, 6-bit green) for types 3 and 10, and
                    // 555 (red at bit 10) otherwise. With k = 200, a red of 31 becomes 31 * 200 /
                    // 255 = 24.
                    const int g6 = type == 3 || type == 10;
                    int r = w >> (g6 ? 11 : 10) & 31, g = w >> 5 & (g6 ? 63 : 31), b = w & 31;
                    r = r * k / 255;
                    g = g * k / 255;
                    b = b * k / 255;
                    w = static_cast<WORD>(r << (g6 ? 11 : 10) | g << 5 | b);
                    std::memcpy(p, &w, 2);
                } else {
                    // Only the first three bytes are scaled, so a fourth byte is left as it was.
                    // For example, 255 becomes 255 * 200 / 255 = 200.
                    p[0] = static_cast<BYTE>(p[0] * k / 255);
                    p[1] = static_cast<BYTE>(p[1] * k / 255);
                    p[2] = static_cast<BYTE>(p[2] * k / 255);
                }
            }
        }
        benchmark::ClobberMemory();
    }
    plane->Unlock();
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

// Defines and registers an ours/ref pair for one layout type, named fade/layoutN/ours and
// fade/layoutN/ref.
#define FADE_PAIR(type)                                                                                      \
    void BM_Fade##type##_ours(benchmark::State& s)                                                           \
    {                                                                                                        \
        FadeOurs(s, type);                                                                                   \
    }                                                                                                        \
    void BM_Fade##type##_ref(benchmark::State& s)                                                            \
    {                                                                                                        \
        FadeRef(s, type);                                                                                    \
    }                                                                                                        \
    BENCHMARK(BM_Fade##type##_ours)->Name("fade/layout" #type "/ours");                                      \
    BENCHMARK(BM_Fade##type##_ref)->Name("fade/layout" #type "/ref");

FADE_PAIR(3)
FADE_PAIR(4)
FADE_PAIR(5)
FADE_PAIR(6)
FADE_PAIR(7)
FADE_PAIR(8)
FADE_PAIR(10)
FADE_PAIR(11)
FADE_PAIR(12)
FADE_PAIR(13)

class BenchApp : public CAppBase
{
  public:
    // The benchmarks run inside the application's main thread, where the window exists. The screen
    // lives on this stack frame, so g_screen is cleared before it goes out of scope.
    int MainThread() override
    {
        CFastDraw screen;
        g_screen = &screen;
        g_hWnd = GetHWnd();
        vmo_bench::RatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        g_screen = nullptr;
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Overwrite flag 0 keeps any SDL_VIDEODRIVER already set. The dummy driver is used only when
    // the variable is unset.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    {
        BenchApp app;
        app.Run();
    }
    benchmark::Shutdown();
    return 0;
}
