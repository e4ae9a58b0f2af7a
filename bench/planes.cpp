// The fast plane's copy and transparent blits against references doing the
// same job: memcpy of the same rows for same-layout copies, SDL's pixel
// conversion and surface blits for conversions, colour keys and the cost of a
// single small blit.
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "support/BenchScreen.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/PixelFormat.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

// A screen whose display format decides what planes are made.
using Screen = BenchScreen;

// A plane of a display type (made on the screen in that format) or a memory
// type, filled with random pixels.
std::unique_ptr<CFastPlane> MakePlane(Screen& s, const platform::PixelFormat* display, int memoryType, int w,
                                      int h)
{
    // A display plane is made after switching the screen to that format, and the screen stays in
    // it afterwards; a null display makes a memory plane of memoryType instead.
    auto p = std::make_unique<CFastPlane>();
    if (display) {
        s.draw.GetDirectDraw()->SetDisplayMode(kW, kH, *display);
        p->InnerCreateSurface(w, h, false, true);
    } else {
        p->CreateMemoryPlane(w, h, memoryType);
    }
    p->Lock();
    SSurfaceInfo* info = p->GetSurfaceInfo();
    // The fixed seed gives the same pixels on every run.
    std::mt19937 rng(7);
    // Fills pitch × h bytes, so any row padding is filled too.
    for (int i = 0; i < info->lPitch * h; ++i)
        info->lpBits[i] = static_cast<BYTE>(rng());
    p->Unlock();
    return p;
}

// Throughput always counts a full 640 x 480 image, at the byte size the caller gives.
void SetBytes(benchmark::State& state, int bytesPerPixel)
{
    state.SetBytesProcessed(state.iterations() * kW * kH * bytesPerPixel);
}

// ---- same-layout copies against memcpy of the same rows

void SameLayoutOurs(benchmark::State& state, platform::PixelFormat f, int bytes)
{
    Screen s(f);
    auto src = MakePlane(s, &f, 0, kW, kH);
    auto dst = MakePlane(s, &f, 0, kW, kH);
    for (auto _ : state) {
        // Copies the whole source to the origin.
        dst->CopyBlt(src.get(), 0, 0);
        // Makes the stores count as visible, so the copy loop is not dropped.
        benchmark::ClobberMemory();
    }
    SetBytes(state, bytes);
}

void SameLayoutRef(benchmark::State& state, int bytes)
{
    // The reference buffers are packed with no padding, and are copied row by row like a pitched
    // plane.
    std::vector<BYTE> a(static_cast<std::size_t>(kW) * kH * bytes, 1), b(a.size());
    const std::size_t row = static_cast<std::size_t>(kW) * bytes;
    for (auto _ : state) {
        for (int y = 0; y < kH; ++y)
            std::memcpy(b.data() + y * row, a.data() + y * row, row);
        benchmark::ClobberMemory();
    }
    SetBytes(state, bytes);
}

BENCHMARK_CAPTURE(SameLayoutOurs, x, platform::kFormat565, 2)->Name("copy_565_from_565_640x480/ours");
BENCHMARK_CAPTURE(SameLayoutRef, x, 2)->Name("copy_565_from_565_640x480/ref");
BENCHMARK_CAPTURE(SameLayoutOurs, x, platform::kFormatBgrx32, 4)->Name("copy_32_from_32_640x480/ours");
BENCHMARK_CAPTURE(SameLayoutRef, x, 4)->Name("copy_32_from_32_640x480/ref");

// ---- conversions against SDL_ConvertPixels

struct Conversion
{
    // When null, the source is a memory plane of srcMemoryType; the SDL codes and byte sizes
    // describe the reference side.
    const platform::PixelFormat* srcDisplay;
    int srcMemoryType;
    const platform::PixelFormat* dstDisplay;
    Uint32 sdlSrc;
    int srcBytes;
    Uint32 sdlDst;
    int dstBytes;
};

void ConvertOurs(benchmark::State& state, Conversion c)
{
    // The screen starts in 565, but MakePlane resets the mode for each display plane it makes.
    Screen s(platform::kFormat565);
    auto src = MakePlane(s, c.srcDisplay, c.srcMemoryType, kW, kH);
    // The destination is always a display plane.
    auto dst = MakePlane(s, c.dstDisplay, 0, kW, kH);
    for (auto _ : state) {
        dst->CopyBlt(src.get(), 0, 0);
        benchmark::ClobberMemory();
    }
    // Throughput is counted in source bytes, as in ConvertRef.
    SetBytes(state, c.srcBytes);
}

void ConvertRef(benchmark::State& state, Conversion c)
{
    // The 0x5A fill is overwritten by the random bytes below.
    std::vector<BYTE> a(static_cast<std::size_t>(kW) * kH * c.srcBytes, 0x5A),
        b(static_cast<std::size_t>(kW) * kH * c.dstBytes);
    std::mt19937 rng(7);
    for (auto& v : a)
        v = static_cast<BYTE>(rng());
    for (auto _ : state) {
        if (SDL_ConvertPixels(kW, kH, c.sdlSrc, a.data(), kW * c.srcBytes, c.sdlDst, b.data(),
                              kW * c.dstBytes) != 0)
            state.SkipWithError(SDL_GetError());
        benchmark::ClobberMemory();
    }
    SetBytes(state, c.srcBytes);
}

// Our type 7 (bytes blue, green, red, 0) is SDL's XRGB8888 in memory; type 12
// (with alpha) is ARGB8888. SDL has no 565-with-alpha-byte format: the 10 -> 3
// reference converts 32-bit ARGB pixels to 565, the same amount of work.
const Conversion k565From32{&platform::kFormatBgrx32, 0, &platform::kFormat565, SDL_PIXELFORMAT_XRGB8888, 4,
                            SDL_PIXELFORMAT_RGB565,   2};
// 565 to 32-bit, the reverse of k565From32.
const Conversion k32From565{&platform::kFormat565,    0, &platform::kFormatBgrx32, SDL_PIXELFORMAT_RGB565, 2,
                            SDL_PIXELFORMAT_XRGB8888, 4};
// A memory plane of type 10 converted to 565.
const Conversion k565FromA565{
    nullptr, 10, &platform::kFormat565, SDL_PIXELFORMAT_ARGB8888, 4, SDL_PIXELFORMAT_RGB565, 2};
// A memory plane of type 12 converted to the 32-bit display layout.
const Conversion k32FromARGB{
    nullptr, 12, &platform::kFormatBgrx32, SDL_PIXELFORMAT_ARGB8888, 4, SDL_PIXELFORMAT_XRGB8888, 4};

BENCHMARK_CAPTURE(ConvertOurs, x, k565From32)->Name("convert_565_from_32_640x480/ours");
BENCHMARK_CAPTURE(ConvertRef, x, k565From32)->Name("convert_565_from_32_640x480/ref");
BENCHMARK_CAPTURE(ConvertOurs, x, k32From565)->Name("convert_32_from_565_640x480/ours");
BENCHMARK_CAPTURE(ConvertRef, x, k32From565)->Name("convert_32_from_565_640x480/ref");
BENCHMARK_CAPTURE(ConvertOurs, x, k565FromA565)->Name("convert_565_from_a565_640x480/ours");
BENCHMARK_CAPTURE(ConvertRef, x, k565FromA565)->Name("convert_565_from_a565_640x480/ref");
BENCHMARK_CAPTURE(ConvertOurs, x, k32FromARGB)->Name("convert_32_from_argb_640x480/ours");
BENCHMARK_CAPTURE(ConvertRef, x, k32FromARGB)->Name("convert_32_from_argb_640x480/ref");

// ---- colour-key blits against SDL_BlitSurface with a colour key

// Source pixels: the key (0) with the given percentage, else random non-key.
void FillKeyed(BYTE* bits, int pitch, int percent)
{
    std::mt19937 rng(11);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // Only non-key pixels draw a second random value, so the sequence differs between
            // percentages.
            WORD v = static_cast<int>(rng() % 100) < percent ? 0 : static_cast<WORD>(1 + rng() % 0xFFFE);
            std::memcpy(bits + y * pitch + x * 2, &v, 2);
        }
}

void KeyOurs(benchmark::State& state, int percent)
{
    Screen s(platform::kFormat565);
    auto src = MakePlane(s, &platform::kFormat565, 0, kW, kH);
    auto dst = MakePlane(s, &platform::kFormat565, 0, kW, kH);
    src->Lock();
    FillKeyed(src->GetSurfaceInfo()->lpBits, src->GetSurfaceInfo()->lPitch, percent);
    src->Unlock();
    // Key 0 matches the pixels FillKeyed left as the key.
    src->SetColorKey(0);
    for (auto _ : state) {
        dst->ColorKeyBlt(src.get(), 0, 0);
        benchmark::ClobberMemory();
    }
    SetBytes(state, 2);
}

void KeyRef(benchmark::State& state, int percent)
{
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 16, SDL_PIXELFORMAT_RGB565);
    FillKeyed(static_cast<BYTE*>(src->pixels), src->pitch, percent);
    // The same key, 0, as our side.
    SDL_SetColorKey(src, SDL_TRUE, 0);
    for (auto _ : state) {
        SDL_BlitSurface(src, nullptr, dst, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
    // Counts the 2 bytes of each 565 pixel.
    SetBytes(state, 2);
}

BENCHMARK_CAPTURE(KeyOurs, x, 0)->Name("colorkey_565_0pct_keyed_640x480/ours");
BENCHMARK_CAPTURE(KeyRef, x, 0)->Name("colorkey_565_0pct_keyed_640x480/ref");
BENCHMARK_CAPTURE(KeyOurs, x, 50)->Name("colorkey_565_50pct_keyed_640x480/ours");
BENCHMARK_CAPTURE(KeyRef, x, 50)->Name("colorkey_565_50pct_keyed_640x480/ref");
BENCHMARK_CAPTURE(KeyOurs, x, 100)->Name("colorkey_565_100pct_keyed_640x480/ours");
BENCHMARK_CAPTURE(KeyRef, x, 100)->Name("colorkey_565_100pct_keyed_640x480/ref");

// ---- the cost of one small blit (per-call overhead)

void SmallOurs(benchmark::State& state, int size)
{
    Screen s(platform::kFormat565);
    auto src = MakePlane(s, &platform::kFormat565, 0, size, size);
    // A 64 x 64 destination fits an 8 x 8 source at (5, 7) without clipping.
    auto dst = MakePlane(s, &platform::kFormat565, 0, 64, 64);
    for (auto _ : state) {
        dst->CopyBlt(src.get(), 5, 7);
        benchmark::ClobberMemory();
    }
}

void SmallRef(benchmark::State& state, int size)
{
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, size, size, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 16, SDL_PIXELFORMAT_RGB565);
    for (auto _ : state) {
        // Rebuilt each iteration because SDL_BlitSurface writes the clipped rectangle back into
        // it.
        SDL_Rect at{5, 7, size, size};
        SDL_BlitSurface(src, nullptr, dst, &at);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
}

BENCHMARK_CAPTURE(SmallOurs, x, 1)->Name("blit_565_1x1/ours");
BENCHMARK_CAPTURE(SmallRef, x, 1)->Name("blit_565_1x1/ref");
BENCHMARK_CAPTURE(SmallOurs, x, 8)->Name("blit_565_8x8/ours");
BENCHMARK_CAPTURE(SmallRef, x, 8)->Name("blit_565_8x8/ref");

} // namespace

VMO_BENCH_MAIN()
