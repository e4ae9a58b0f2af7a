// The fast plane's blends and alpha blits against pixman compositing the same
// pictures: a constant alpha (a solid mask) for the blends at one ratio, a
// per-pixel alpha mask for the keyed blend (0 where the source has its key,
// the ratio elsewhere), and per-pixel source alpha for the alpha blits. Sizes:
// the full 640 x 480 screen and a 64 x 64 sprite; the keyed blend draws
// 32 x 32 tiles over either area, one call per tile.
//
// Pixel data is random with uniformly random alpha, so that neither side can
// skip runs of transparent or opaque pixels.
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "support/BenchScreen.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/PixelFormat.h"

#include <pixman.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kRatio = 160;
constexpr int kTile = 32;

using Screen = BenchScreen;

// A plane of a display format (memoryType 0) or a memory type, random pixels.
std::unique_ptr<CFastPlane> MakePlane(Screen& s, const platform::PixelFormat* display, int memoryType, int w,
                                      int h, unsigned seed)
{
    auto p = std::make_unique<CFastPlane>();
    if (display) {
        s.draw.GetDirectDraw()->SetDisplayMode(kScreenW, kScreenH, *display);
        p->InnerCreateSurface(w, h, false, true);
    } else {
        p->CreateMemoryPlane(w, h, memoryType);
    }
    p->Lock();
    SSurfaceInfo* info = p->GetSurfaceInfo();
    FillRandom(info->lpBits, info->lPitch, h, seed);
    if (memoryType == 10) // alpha-16: alpha bytes 0-15
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                info->lpBits[y * info->lPitch + x * 4 + 2] &= 15;
    p->Unlock();
    return p;
}

// A pixman image over its own random pixels; for a8r8g8b8 the colour is
// made premultiplied (no channel above its alpha), as pixman expects.
struct Image
{
    std::vector<uint32_t> bits;
    pixman_image_t* image = nullptr;
    Image(pixman_format_code_t format, int w, int h, unsigned seed)
    {
        const int bpp = PIXMAN_FORMAT_BPP(format) / 8;
        const int stride = (w * bpp + 3) & ~3;
        bits.resize(static_cast<std::size_t>(stride / 4) * h);
        FillRandom(reinterpret_cast<BYTE*>(bits.data()), stride, h, seed);
        if (format == PIXMAN_a8r8g8b8)
            for (uint32_t& v : bits) {
                const uint32_t a = v >> 24;
                uint32_t out = a << 24;
                for (int shift = 0; shift < 24; shift += 8)
                    out |= ((v >> shift & 255) * a / 255) << shift;
                v = out;
            }
        image = pixman_image_create_bits(format, w, h, bits.data(), stride);
    }
    ~Image() { pixman_image_unref(image); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

pixman_image_t* SolidAlpha(int alpha)
{
    const pixman_color_t c{0, 0, 0, static_cast<uint16_t>(alpha * 257)};
    return pixman_image_create_solid_fill(&c);
}

// ---- blends at one ratio against OVER with a solid mask

void RatioOurs(benchmark::State& state, const platform::PixelFormat* f, int size)
{
    Screen s(*f);
    const int w = size ? size : kScreenW, h = size ? size : kScreenH;
    auto src = MakePlane(s, f, 0, w, h, 1);
    auto dst = MakePlane(s, f, 0, w, h, 2);
    for (auto _ : state) {
        dst->RatioBlendBlt(src.get(), 0, 0, kRatio);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

void RatioRef(benchmark::State& state, pixman_format_code_t format, int size)
{
    const int w = size ? size : kScreenW, h = size ? size : kScreenH;
    Image src(format, w, h, 1), dst(format, w, h, 2);
    pixman_image_t* mask = SolidAlpha(kRatio);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, mask, dst.image, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(mask);
    state.SetItemsProcessed(state.iterations() * w * h);
}

const platform::PixelFormat* k565 = &platform::kFormat565;
const platform::PixelFormat* k32 = &platform::kFormatBgrx32;

BENCHMARK_CAPTURE(RatioOurs, x, k565, 0)->Name("RatioBlendBlt_3_from_3_640x480/ours");
BENCHMARK_CAPTURE(RatioRef, x, PIXMAN_r5g6b5, 0)->Name("RatioBlendBlt_3_from_3_640x480/ref");
BENCHMARK_CAPTURE(RatioOurs, x, k565, 64)->Name("RatioBlendBlt_3_from_3_64x64/ours");
BENCHMARK_CAPTURE(RatioRef, x, PIXMAN_r5g6b5, 64)->Name("RatioBlendBlt_3_from_3_64x64/ref");
BENCHMARK_CAPTURE(RatioOurs, x, k32, 0)->Name("RatioBlendBlt_7_from_7_640x480/ours");
BENCHMARK_CAPTURE(RatioRef, x, PIXMAN_x8r8g8b8, 0)->Name("RatioBlendBlt_7_from_7_640x480/ref");
BENCHMARK_CAPTURE(RatioOurs, x, k32, 64)->Name("RatioBlendBlt_7_from_7_64x64/ours");
BENCHMARK_CAPTURE(RatioRef, x, PIXMAN_x8r8g8b8, 64)->Name("RatioBlendBlt_7_from_7_64x64/ref");

// ---- the keyed blend of 32 x 32 tiles against OVER with a per-pixel mask

// Tile pixels: one in four is the key 0, the rest random non-key colours.
void FillTile(BYTE* bits, int pitch)
{
    std::mt19937 rng(5);
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x) {
            const WORD v = rng() % 4 == 0 ? 0 : static_cast<WORD>(1 + rng() % 0xFFFE);
            std::memcpy(bits + y * pitch + x * 2, &v, 2);
        }
}

void KeyTilesOurs(benchmark::State& state, int size)
{
    Screen s(platform::kFormat565);
    const int w = size ? size : kScreenW, h = size ? size : kScreenH;
    auto tile = MakePlane(s, k565, 0, kTile, kTile, 1);
    tile->Lock();
    FillTile(tile->GetSurfaceInfo()->lpBits, tile->GetSurfaceInfo()->lPitch);
    tile->Unlock();
    tile->SetColorKey(0);
    auto dst = MakePlane(s, k565, 0, w, h, 2);
    for (auto _ : state) {
        for (int y = 0; y < h; y += kTile)
            for (int x = 0; x < w; x += kTile)
                dst->KeyBlendBlt(tile.get(), x, y, kRatio);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

void KeyTilesRef(benchmark::State& state, int size)
{
    const int w = size ? size : kScreenW, h = size ? size : kScreenH;
    Image tile(PIXMAN_r5g6b5, kTile, kTile, 1), dst(PIXMAN_r5g6b5, w, h, 2);
    FillTile(reinterpret_cast<BYTE*>(tile.bits.data()), kTile * 2);
    // The mask: 0 on key pixels, the ratio elsewhere.
    std::vector<uint8_t> maskBits(kTile * kTile);
    const auto* t = reinterpret_cast<const uint16_t*>(tile.bits.data());
    for (int i = 0; i < kTile * kTile; ++i)
        maskBits[i] = t[i] == 0 ? 0 : kRatio;
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, kTile, kTile,
                                                    reinterpret_cast<uint32_t*>(maskBits.data()), kTile);
    for (auto _ : state) {
        for (int y = 0; y < h; y += kTile)
            for (int x = 0; x < w; x += kTile)
                pixman_image_composite32(PIXMAN_OP_OVER, tile.image, mask, dst.image, 0, 0, 0, 0, x, y, kTile,
                                         kTile);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(mask);
    state.SetItemsProcessed(state.iterations() * w * h);
}

BENCHMARK_CAPTURE(KeyTilesOurs, x, 0)->Name("KeyBlendBlt_3_from_3_tiles32_640x480/ours");
BENCHMARK_CAPTURE(KeyTilesRef, x, 0)->Name("KeyBlendBlt_3_from_3_tiles32_640x480/ref");
BENCHMARK_CAPTURE(KeyTilesOurs, x, 64)->Name("KeyBlendBlt_3_from_3_tiles32_64x64/ours");
BENCHMARK_CAPTURE(KeyTilesRef, x, 64)->Name("KeyBlendBlt_3_from_3_tiles32_64x64/ref");

// ---- alpha blits against OVER of a per-pixel-alpha source

void AlphaOurs(benchmark::State& state, const platform::PixelFormat* f, int srcType, int size)
{
    Screen s(*f);
    const int w = size ? size : kScreenW, h = size ? size : kScreenH;
    auto src = MakePlane(s, nullptr, srcType, w, h, 1);
    auto dst = MakePlane(s, f, 0, w, h, 2);
    for (auto _ : state) {
        dst->InnerAlphaBlt(src.get(), 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

void AlphaRef(benchmark::State& state, pixman_format_code_t dstFormat, int size)
{
    const int w = size ? size : kScreenW, h = size ? size : kScreenH;
    Image src(PIXMAN_a8r8g8b8, w, h, 1), dst(dstFormat, w, h, 2);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dst.image, 0, 0, 0, 0, 0, 0, w, h);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
}

BENCHMARK_CAPTURE(AlphaOurs, x, k565, 10, 0)->Name("InnerAlphaBlt_3_from_10_640x480/ours");
BENCHMARK_CAPTURE(AlphaRef, x, PIXMAN_r5g6b5, 0)->Name("InnerAlphaBlt_3_from_10_640x480/ref");
BENCHMARK_CAPTURE(AlphaOurs, x, k565, 10, 64)->Name("InnerAlphaBlt_3_from_10_64x64/ours");
BENCHMARK_CAPTURE(AlphaRef, x, PIXMAN_r5g6b5, 64)->Name("InnerAlphaBlt_3_from_10_64x64/ref");
BENCHMARK_CAPTURE(AlphaOurs, x, k32, 12, 0)->Name("InnerAlphaBlt_7_from_12_640x480/ours");
BENCHMARK_CAPTURE(AlphaRef, x, PIXMAN_x8r8g8b8, 0)->Name("InnerAlphaBlt_7_from_12_640x480/ref");
BENCHMARK_CAPTURE(AlphaOurs, x, k32, 12, 64)->Name("InnerAlphaBlt_7_from_12_64x64/ours");
BENCHMARK_CAPTURE(AlphaRef, x, PIXMAN_x8r8g8b8, 64)->Name("InnerAlphaBlt_7_from_12_64x64/ref");

} // namespace

VMO_BENCH_MAIN();
