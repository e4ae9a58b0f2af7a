// Loading a 640x480 picture into a 565 plane and a 32-bit plane, against
// references doing the same job: a 24-bit BMP against SDL's reader and pixel
// conversion (SDL_LoadBMP_RW + SDL_ConvertSurfaceFormat); a kzb file of stored
// pixels against reading the file and copying its pixels (memcpy); an
// LZSS-packed kzb file against reading a file of the same pixels packed with
// zlib and unpacking it. Every job reads its file from disk in each iteration.
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "support/BenchScreen.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "platform/files/FileSystem.h"
#include "platform/display/PixelFormat.h"
#include "tools/KzbWriter.h"

#include <SDL.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;

using Screen = BenchScreen;

// A picture with smooth areas and detail: blue, green, red, alpha per pixel.
std::vector<BYTE> Picture()
{
    // Blue ramps across x and green down y. Red alternates 200 and 40 in 16 x 16 cells, and alpha
    // is 128 inside a rectangle and 255 elsewhere.
    std::vector<BYTE> p(static_cast<std::size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            BYTE* q = &p[(static_cast<std::size_t>(y) * kW + x) * 4];
            // Blue tops out at 639 * 255 / 640 = 254.
            q[0] = static_cast<BYTE>(x * 255 / kW);
            q[1] = static_cast<BYTE>(y * 255 / kH);
            q[2] = static_cast<BYTE>(((x / 16) ^ (y / 16)) & 1 ? 200 : 40);
            q[3] = (x > 100 && x < 300 && y > 50 && y < 200) ? 128 : 255;
        }
    return p;
}

// Copies the DWORD in host byte order.
void Put32(std::vector<BYTE>& v, std::size_t at, DWORD value)
{
    std::memcpy(&v[at], &value, 4);
}

std::vector<BYTE> Bmp24(const std::vector<BYTE>& picture)
{
    const std::size_t stride = kW * 3; // 1920, already a multiple of 4
    // 54 bytes is the 14-byte file header plus the 40-byte info header; the zero fill leaves
    // compression and the other unset fields at 0.
    std::vector<BYTE> f(54 + stride * kH, 0);
    f[0] = 'B';
    f[1] = 'M';
    Put32(f, 2, static_cast<DWORD>(f.size()));
    Put32(f, 10, 54);
    Put32(f, 14, 40);
    Put32(f, 18, kW);
    // A positive height makes the file bottom-up, which is why rows are written reversed below.
    Put32(f, 22, kH);
    f[26] = 1;
    f[28] = 24;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            std::memcpy(&f[54 + (kH - 1 - y) * stride + x * 3],
                        &picture[(static_cast<std::size_t>(y) * kW + x) * 4], 3);
    return f;
}

struct Files
{
    Files()
    {
        // Names are fixed in the temp folder, and trunc overwrites files from earlier runs.
        const std::filesystem::path dir = std::filesystem::temp_directory_path();
        const std::vector<BYTE> picture = Picture();
        bmp = Write(dir / "vmo-bench-picture.bmp", Bmp24(picture));
        raw = Write(dir / "vmo-bench-raw.kzb", vmo_tools::BuildKzb(kW, kH, picture, false));
        packed = Write(dir / "vmo-bench-packed.kzb", vmo_tools::BuildKzb(kW, kH, picture, true));
        // compressBound gives the worst-case size. compress lowers size to the actual length, and
        // resize trims the buffer to match.
        uLongf size = compressBound(static_cast<uLong>(picture.size()));
        std::vector<BYTE> z(size);
        compress(z.data(), &size, picture.data(), static_cast<uLong>(picture.size()));
        z.resize(size);
        zlib = Write(dir / "vmo-bench-picture.z", z);
    }
    ~Files()
    {
        // The four files are deleted at static destruction, when TheFiles()'s static ends.
        for (const std::string* p : {&bmp, &raw, &packed, &zlib})
            std::filesystem::remove(*p);
    }
    static std::string Write(const std::filesystem::path& path, const std::vector<BYTE>& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    // Converts a system path into the path form that CFastPlane::Load is given.
    static std::string Kit(const std::string& path) { return platform::SystemToKitPath(path); }
    std::string bmp, raw, packed, zlib;
};

Files& TheFiles()
{
    static Files files;
    return files;
}

std::vector<BYTE> ReadAll(const std::string& path)
{
    std::vector<BYTE> data;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    // An open failure or a short read yields an empty vector.
    if (!f) return data;
    std::fseek(f, 0, SEEK_END);
    data.resize(static_cast<std::size_t>(std::ftell(f)));
    std::fseek(f, 0, SEEK_SET);
    if (std::fread(data.data(), 1, data.size(), f) != data.size()) data.clear();
    std::fclose(f);
    return data;
}

void SetBytes(benchmark::State& state)
{
    // Items are pixels, 307,200 per iteration, whatever the plane's byte size.
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

// ---- ours: CFastPlane::Load on a screen of the given format

void LoadOurs(benchmark::State& state, platform::PixelFormat format, std::string Files::*which)
{
    // The screen is created before loading and lives for the whole benchmark, so every Load runs
    // under this format.
    Screen s(format);
    // The pointer to member picks one of the four paths, for example &Files::bmp. TheFiles() runs
    // here, before timing starts.
    const std::string name = Files::Kit(TheFiles().*which);
    CFastPlane plane;
    for (auto _ : state) {
        if (plane.Load(name, false) != 0) {
            state.SkipWithError("load failed");
            break;
        }
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

// ---- references

void BmpRef(benchmark::State& state, Uint32 format)
{
    const std::string path = TheFiles().bmp;
    for (auto _ : state) {
        // Passing 1 makes SDL close the file stream after reading. Both surfaces are freed each
        // iteration, so every pass pays for allocation.
        SDL_Surface* loaded = SDL_LoadBMP_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        SDL_Surface* converted = loaded ? SDL_ConvertSurfaceFormat(loaded, format, 0) : nullptr;
        if (!converted) {
            state.SkipWithError("SDL could not load the bitmap");
            // SDL_FreeSurface accepts a null surface, which covers a failed load.
            SDL_FreeSurface(loaded);
            break;
        }
        benchmark::DoNotOptimize(converted->pixels);
        SDL_FreeSurface(converted);
        SDL_FreeSurface(loaded);
    }
    SetBytes(state);
}

void RawRef(benchmark::State& state)
{
    const std::string path = TheFiles().raw;
    std::vector<BYTE> plane(static_cast<std::size_t>(kW) * kH * 4);
    for (auto _ : state) {
        const std::vector<BYTE> file = ReadAll(path);
        // Copies 640 * 480 * 4 bytes starting 24 bytes into the kzb file.
        std::memcpy(plane.data(), file.data() + 24, plane.size());
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

void PackedRef(benchmark::State& state)
{
    const std::string path = TheFiles().zlib;
    std::vector<BYTE> plane(static_cast<std::size_t>(kW) * kH * 4);
    for (auto _ : state) {
        const std::vector<BYTE> file = ReadAll(path);
        uLongf size = static_cast<uLongf>(plane.size());
        // size goes in as the buffer capacity and comes back as the unpacked length.
        uncompress(plane.data(), &size, file.data(), static_cast<uLong>(file.size()));
        benchmark::ClobberMemory();
    }
    SetBytes(state);
}

BENCHMARK_CAPTURE(LoadOurs, x, platform::kFormat565, &Files::bmp)->Name("bmp24_640x480_into_565/ours");
BENCHMARK_CAPTURE(BmpRef, x, SDL_PIXELFORMAT_RGB565)->Name("bmp24_640x480_into_565/ref");
BENCHMARK_CAPTURE(LoadOurs, x, platform::kFormatBgrx32, &Files::bmp)->Name("bmp24_640x480_into_32/ours");
BENCHMARK_CAPTURE(BmpRef, x, SDL_PIXELFORMAT_XRGB8888)->Name("bmp24_640x480_into_32/ref");
BENCHMARK_CAPTURE(LoadOurs, x, platform::kFormat565, &Files::raw)->Name("kzb_raw_640x480_into_a565/ours");
// Both plane formats reuse the same reference, because the copy does not depend on the format.
BENCHMARK(RawRef)->Name("kzb_raw_640x480_into_a565/ref");
BENCHMARK_CAPTURE(LoadOurs, x, platform::kFormatBgrx32, &Files::raw)->Name("kzb_raw_640x480_into_argb/ours");
BENCHMARK(RawRef)->Name("kzb_raw_640x480_into_argb/ref");
BENCHMARK_CAPTURE(LoadOurs, x, platform::kFormat565, &Files::packed)
    ->Name("kzb_packed_640x480_into_a565/ours");
BENCHMARK(PackedRef)->Name("kzb_packed_640x480_into_a565/ref");
BENCHMARK_CAPTURE(LoadOurs, x, platform::kFormatBgrx32, &Files::packed)
    ->Name("kzb_packed_640x480_into_argb/ours");
BENCHMARK(PackedRef)->Name("kzb_packed_640x480_into_argb/ref");

} // namespace

VMO_BENCH_MAIN()
