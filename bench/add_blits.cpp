// The fast plane's additive and subtractive blits against pixman's saturating
// add (PIXMAN_OP_ADD) on the same sizes: a whole 640 x 480 frame, and a
// thousand 32 x 32 blits per frame, in 565 and in 32 bits. The ratio blit's
// reference is the add through a solid mask of the same ratio. pixman has no
// saturating subtract; the subtract is set beside its add.
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "support/BenchScreen.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "platform/display/DisplayDevice.h"
#include "platform/display/PixelFormat.h"

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

// The frame both sides draw into. The references size their buffers and strides from it at 2 or 4
// bytes per pixel, so a 565 row is 1280 bytes and a 32-bit row is 2560 bytes.
constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kSmall = 32;
constexpr int kSmallBlits = 1000;
// Passed as is to AddRatioBlt. For pixman it becomes the mask alpha 160 * 257 = 41120 of 65535,
// which is the same fraction as 160 of 255 in pixman's 16-bit colour range.
constexpr int kRatio = 160;

enum class Job { Add, Sub, AddRatio };

using Screen = BenchScreen;

// Mid values: sums both saturate and not.
constexpr BYTE kMidValues = 0x7F;

// Sets the display mode to the full frame in format f before creating the surface, so a 32 x 32
// source plane is made under the same mode as the frame. The pitch read back from the surface, not
// w times the pixel size, steps FillRandom through the rows.
std::unique_ptr<CFastPlane> MakePlane(Screen& s, const platform::PixelFormat& f, int w, int h, unsigned seed)
{
    auto p = std::make_unique<CFastPlane>();
    s.draw.GetDirectDraw()->SetDisplayMode(kW, kH, f);
    p->InnerCreateSurface(w, h, false, true);
    p->Lock();
    FillRandom(p->GetSurfaceInfo()->lpBits, p->GetSurfaceInfo()->lPitch, h, seed, kMidValues);
    p->Unlock();
    return p;
}

// Where the small blits land: spread over the frame.
int SmallX(int i)
{
    // Keeps x in 0..607 so that a 32-wide blit ends by column 639. For example, i = 20 gives 740 %
    // 608 = 132. SmallY does the same over 0..447 with 53, so i = 10 gives 530 % 448 = 82.
    return i * 37 % (kW - kSmall);
}
int SmallY(int i)
{
    return i * 53 % (kH - kSmall);
}

void Ours(benchmark::State& state, platform::PixelFormat f, Job job, bool small)
{
    Screen s(f);
    // The seeds 1 for the destination and 2 for the source are the ones Ref passes to FillRandom,
    // so both sides start from the same random pixel bytes.
    auto dst = MakePlane(s, f, kW, kH, 1);
    auto src = small ? MakePlane(s, f, kSmall, kSmall, 2) : MakePlane(s, f, kW, kH, 2);
    // The job is chosen inside the lambda on each call, so the timed loop pays one switch per
    // blit, 1000 per iteration in the small case.
    auto blit = [&](int x, int y) {
        switch (job) {
        case Job::Add:
            dst->AddBlt(src.get(), x, y);
            break;
        case Job::Sub:
            dst->SubBlt(src.get(), x, y);
            break;
        case Job::AddRatio:
            dst->AddRatioBlt(src.get(), x, y, kRatio);
            break;
        }
    };
    for (auto _ : state) {
        if (small)
            for (int i = 0; i < kSmallBlits; ++i)
                blit(SmallX(i), SmallY(i));
        else
            blit(0, 0);
        // Keeps the writes into the destination from being dropped as unused.
        benchmark::ClobberMemory();
    }
}

// The destination is always the whole frame. Only the source shrinks to 32 x 32 in the small case,
// which matches the planes Ours makes.
void Ref(benchmark::State& state, pixman_format_code_t format, int bytes, Job job, bool small)
{
    const int sw = small ? kSmall : kW, sh = small ? kSmall : kH;
    // Backed by 32-bit words because pixman_image_create_bits takes uint32_t storage. For 565 that
    // is 640 * 480 * 2 / 4 = 153,600 words. Every stride used here (1280, 2560, 64 or 128 bytes)
    // is a multiple of 4, as pixman requires.
    std::vector<std::uint32_t> dstBits(static_cast<std::size_t>(kW) * kH * bytes / 4);
    std::vector<std::uint32_t> srcBits(static_cast<std::size_t>(sw) * sh * bytes / 4);
    FillRandom(reinterpret_cast<BYTE*>(dstBits.data()), kW * bytes, kH, 1, kMidValues);
    FillRandom(reinterpret_cast<BYTE*>(srcBits.data()), sw * bytes, sh, 2, kMidValues);
    pixman_image_t* dst = pixman_image_create_bits(format, kW, kH, dstBits.data(), kW * bytes);
    pixman_image_t* src = pixman_image_create_bits(format, sw, sh, srcBits.data(), sw * bytes);
    // The mask stays null for Add and Sub. Both then composite as a plain unmasked ADD, so the Sub
    // reference times the same work as the Add reference.
    pixman_image_t* mask = nullptr;
    if (job == Job::AddRatio) {
        const pixman_color_t c{0, 0, 0, static_cast<std::uint16_t>(kRatio * 257)};
        mask = pixman_image_create_solid_fill(&c);
    }
    for (auto _ : state) {
        if (small)
            for (int i = 0; i < kSmallBlits; ++i)
                pixman_image_composite32(PIXMAN_OP_ADD, src, mask, dst, 0, 0, 0, 0, SmallX(i), SmallY(i),
                                         kSmall, kSmall);
        else
            pixman_image_composite32(PIXMAN_OP_ADD, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    // The solid mask exists only for AddRatio, so it is released only when it was made. The two
    // bit images do not own their vectors, and they are unreferenced before those vectors go out
    // of scope.
    if (mask) pixman_image_unref(mask);
    pixman_image_unref(src);
    pixman_image_unref(dst);
}

} // namespace

// Each use registers four benchmarks, ours and ref in 565 and in 32 bits. The names differ only in
// the trailing /ours or /ref.
#define VMO_ADD_JOB(name, job, small)                                                                        \
    BENCHMARK_CAPTURE(Ours, x, platform::kFormat565, job, small)->Name(name "_565/ours");                    \
    BENCHMARK_CAPTURE(Ref, x, PIXMAN_r5g6b5, 2, job, small)->Name(name "_565/ref");                          \
    BENCHMARK_CAPTURE(Ours, x, platform::kFormatBgrx32, job, small)->Name(name "_32/ours");                  \
    BENCHMARK_CAPTURE(Ref, x, PIXMAN_x8r8g8b8, 4, job, small)->Name(name "_32/ref");

// Six jobs, three operations at two sizes, give 24 benchmarks.
VMO_ADD_JOB("AddBlt_640x480", Job::Add, false)
VMO_ADD_JOB("SubBlt_640x480", Job::Sub, false)
VMO_ADD_JOB("AddRatioBlt_640x480", Job::AddRatio, false)
VMO_ADD_JOB("AddBlt_1000x32x32", Job::Add, true)
VMO_ADD_JOB("SubBlt_1000x32x32", Job::Sub, true)
VMO_ADD_JOB("AddRatioBlt_1000x32x32", Job::AddRatio, true)

VMO_BENCH_MAIN()
