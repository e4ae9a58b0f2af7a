// The rotated and zoomed quads and the silhouette blit against pixman doing
// the same jobs:
//   - the keyed copy of a rotated source (CFastPlane::RotateZoomBlt, 32-bit)
//     against OVER of an opaque x8r8g8b8 source through a rotation transform
//     with the nearest filter (outside the source pixman samples nothing);
//   - the rotated blend at a ratio (RotateZoomBlendBlt, 565 and 32-bit)
//     against the same with a solid mask of that alpha;
//   - the silhouette blit (32-bit) against OVER of a solid colour through an
//     a8 mask that is the ratio wherever the source is not its key;
//   - the setup cost of one quad call: a 2 x 2 source rotated onto a few
//     pixels, against one pixman composite of the same small area with the
//     transform.
// Sources of 64 x 64 and 640 x 480 pixels (random), rotated about their
// centre at angles 0, 40 and 128 (of 512 per turn), zoom 1, onto a 640 x 480
// plane. Items are source pixels per call (a rotation keeps the area; the
// clipped corners of the large source are cut on both sides alike).
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "support/BenchScreen.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "effect/quad/RotateZoom.h"
#include "effect/quad/ScreenPlane.h"
#include "effect/quad/SilhouetteBlt.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/PixelFormat.h"

#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kRatio = 160;

using Screen = BenchScreen;

std::unique_ptr<CFastPlane> MakePlane(Screen& s, const platform::PixelFormat& f, int w, int h, unsigned seed)
{
    auto p = std::make_unique<CFastPlane>();
    s.draw.GetDirectDraw()->SetDisplayMode(kScreenW, kScreenH, f);
    p->InnerCreateSurface(w, h, false, true);
    p->Lock();
    SSurfaceInfo* info = p->GetSurfaceInfo();
    FillRandom(info->lpBits, info->lPitch, h, seed);
    p->Unlock();
    p->SetColorKey(RGB(1, 2, 3)); // practically no pixel is the key
    return p;
}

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
        image = pixman_image_create_bits(format, w, h, bits.data(), stride);
    }
    ~Image() { pixman_image_unref(image); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

// The source of w x h rotated by angle (1/512 turns) about its centre, the
// unrotated top-left corner at (x, y): pixman maps destination to source.
void SetRotation(pixman_image_t* src, int w, int h, int x, int y, int angle)
{
    const double t = angle * M_PI / 256.0;
    const double cx = x + w / 2, cy = y + h / 2;
    pixman_f_transform f;
    pixman_f_transform_init_translate(&f, -cx, -cy);
    pixman_f_transform_rotate(&f, nullptr, std::cos(-t), std::sin(-t));
    pixman_f_transform_translate(&f, nullptr, cx - x, cy - y);
    pixman_transform tr;
    pixman_transform_from_pixman_f_transform(&tr, &f);
    pixman_image_set_transform(src, &tr);
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_repeat(src, PIXMAN_REPEAT_NONE);
}

// The destination box the rotated source covers, cut to the screen.
pixman_box32_t CoveredBox(int w, int h, int x, int y, int angle)
{
    const double t = angle * M_PI / 256.0;
    const double cx = x + w / 2, cy = y + h / 2;
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (int i = 0; i < 4; ++i) {
        const double px = (i == 1 || i == 2 ? x + w : x) - cx, py = (i >= 2 ? y + h : y) - cy;
        const double rx = cx + px * std::cos(t) - py * std::sin(t),
                     ry = cy + px * std::sin(t) + py * std::cos(t);
        x0 = std::min(x0, rx), y0 = std::min(y0, ry), x1 = std::max(x1, rx), y1 = std::max(y1, ry);
    }
    return pixman_box32_t{std::max(0, static_cast<int>(x0)), std::max(0, static_cast<int>(y0)),
                          std::min(kScreenW, static_cast<int>(x1) + 1),
                          std::min(kScreenH, static_cast<int>(y1) + 1)};
}

// Where a source of this size goes: the small one in the middle of the
// screen, the screen-sized one over the screen.
int PlaceX(int w)
{
    return w < kScreenW ? (kScreenW - w) / 2 : 0;
}
int PlaceY(int h)
{
    return h < kScreenH ? (kScreenH - h) / 2 : 0;
}

// ---- keyed copy and blend of a rotated source

enum class Job { Copy, Blend };

void RotatedOurs(benchmark::State& state, Job job, const platform::PixelFormat* f, int w, int h, int angle)
{
    Screen s(*f);
    auto src = MakePlane(s, *f, w, h, 1);
    auto dst = MakePlane(s, *f, kScreenW, kScreenH, 2);
    g_screenPlane = dst.get();
    const int x = PlaceX(w), y = PlaceY(h);
    for (auto _ : state) {
        if (job == Job::Copy)
            dst->RotateZoomBlt(src.get(), x, y, angle, 0x10000, 4);
        else
            RotateZoomBlendBlt(src.get(), x, y, kRatio, angle, 0x10000, 4);
        benchmark::ClobberMemory();
    }
    g_screenPlane = nullptr;
    state.SetItemsProcessed(state.iterations() * w * h);
}

void RotatedRef(benchmark::State& state, Job job, pixman_format_code_t format, int w, int h, int angle)
{
    Image src(format, w, h, 1), dst(format, kScreenW, kScreenH, 2);
    const int x = PlaceX(w), y = PlaceY(h);
    SetRotation(src.image, w, h, x, y, angle);
    const pixman_box32_t box = CoveredBox(w, h, x, y, angle);
    const pixman_color_t alpha{0, 0, 0, static_cast<uint16_t>(kRatio * 257)};
    pixman_image_t* mask = job == Job::Blend ? pixman_image_create_solid_fill(&alpha) : nullptr;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, mask, dst.image, box.x1, box.y1, 0, 0, box.x1,
                                 box.y1, box.x2 - box.x1, box.y2 - box.y1);
        benchmark::ClobberMemory();
    }
    if (mask) pixman_image_unref(mask);
    state.SetItemsProcessed(state.iterations() * w * h);
}

const platform::PixelFormat* k565 = &platform::kFormat565;
const platform::PixelFormat* k32 = &platform::kFormatBgrx32;

#define VMO_ROTATED(job, fmt, pixfmt, tag, w, h, angle)                                                      \
    BENCHMARK_CAPTURE(RotatedOurs, x, Job::job, fmt, w, h, angle)                                            \
        ->Name(#job "_" tag "_" #w "x" #h "_angle" #angle "/ours");                                          \
    BENCHMARK_CAPTURE(RotatedRef, x, Job::job, pixfmt, w, h, angle)                                          \
        ->Name(#job "_" tag "_" #w "x" #h "_angle" #angle "/ref");

VMO_ROTATED(Copy, k32, PIXMAN_x8r8g8b8, "7", 64, 64, 0)
VMO_ROTATED(Copy, k32, PIXMAN_x8r8g8b8, "7", 64, 64, 40)
VMO_ROTATED(Copy, k32, PIXMAN_x8r8g8b8, "7", 64, 64, 128)
VMO_ROTATED(Copy, k32, PIXMAN_x8r8g8b8, "7", 640, 480, 0)
VMO_ROTATED(Copy, k32, PIXMAN_x8r8g8b8, "7", 640, 480, 40)
VMO_ROTATED(Copy, k32, PIXMAN_x8r8g8b8, "7", 640, 480, 128)
VMO_ROTATED(Blend, k32, PIXMAN_x8r8g8b8, "7", 64, 64, 40)
VMO_ROTATED(Blend, k32, PIXMAN_x8r8g8b8, "7", 640, 480, 40)
VMO_ROTATED(Blend, k565, PIXMAN_r5g6b5, "3", 64, 64, 40)
VMO_ROTATED(Blend, k565, PIXMAN_r5g6b5, "3", 640, 480, 40)

// ---- setup cost: one small quad per call

void SmallQuadOurs(benchmark::State& state)
{
    Screen s(*k32);
    auto src = MakePlane(s, *k32, 2, 2, 1);
    auto dst = MakePlane(s, *k32, kScreenW, kScreenH, 2);
    int angle = 0;
    for (auto _ : state) {
        dst->RotateZoomBlt(src.get(), 100, 100, 40 + (angle++ & 7), 0x10000, 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void SmallQuadRef(benchmark::State& state)
{
    Image src(PIXMAN_x8r8g8b8, 2, 2, 1), dst(PIXMAN_x8r8g8b8, kScreenW, kScreenH, 2);
    int angle = 0;
    for (auto _ : state) {
        const int a = 40 + (angle++ & 7);
        SetRotation(src.image, 2, 2, 100, 100, a);
        const pixman_box32_t box = CoveredBox(2, 2, 100, 100, a);
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dst.image, box.x1, box.y1, 0, 0, box.x1,
                                 box.y1, box.x2 - box.x1, box.y2 - box.y1);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(SmallQuadOurs)->Name("QuadCall_setup_2x2/ours");
BENCHMARK(SmallQuadRef)->Name("QuadCall_setup_2x2/ref");

// ---- silhouette

constexpr DWORD kColour = 0xFFFFFF;

void SilhouetteOurs(benchmark::State& state, int w, int h)
{
    Screen s(*k32);
    auto src = MakePlane(s, *k32, w, h, 1);
    // One pixel in four is the key (0).
    src->Lock();
    SSurfaceInfo* info = src->GetSurfaceInfo();
    std::mt19937 rng(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rng() % 4 == 0) std::memset(info->lpBits + y * info->lPitch + x * 4, 0, 4);
    src->Unlock();
    src->SetColorKey(RGB(0, 0, 0));
    auto dst = MakePlane(s, *k32, kScreenW, kScreenH, 2);
    g_screenPlane = dst.get();
    for (auto _ : state) {
        SilhouetteBlt(src.get(), PlaceX(w), PlaceY(h), kColour, kRatio);
        benchmark::ClobberMemory();
    }
    g_screenPlane = nullptr;
    state.SetItemsProcessed(state.iterations() * w * h);
}

void SilhouetteRef(benchmark::State& state, int w, int h)
{
    Image dst(PIXMAN_x8r8g8b8, kScreenW, kScreenH, 2);
    std::vector<uint8_t> maskBits(static_cast<std::size_t>((w + 3) & ~3) * h);
    std::mt19937 rng(3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            maskBits[static_cast<std::size_t>(y * ((w + 3) & ~3) + x)] = rng() % 4 == 0 ? 0 : kRatio;
    pixman_image_t* mask =
        pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(maskBits.data()), (w + 3) & ~3);
    const pixman_color_t white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    pixman_image_t* colour = pixman_image_create_solid_fill(&white);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, colour, mask, dst.image, 0, 0, 0, 0, PlaceX(w), PlaceY(h), w,
                                 h);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(colour);
    pixman_image_unref(mask);
    state.SetItemsProcessed(state.iterations() * w * h);
}

BENCHMARK_CAPTURE(SilhouetteOurs, x, 64, 64)->Name("SilhouetteBlt_7_64x64/ours");
BENCHMARK_CAPTURE(SilhouetteRef, x, 64, 64)->Name("SilhouetteBlt_7_64x64/ref");
BENCHMARK_CAPTURE(SilhouetteOurs, x, 640, 480)->Name("SilhouetteBlt_7_640x480/ours");
BENCHMARK_CAPTURE(SilhouetteRef, x, 640, 480)->Name("SilhouetteBlt_7_640x480/ref");

} // namespace

VMO_BENCH_MAIN();
