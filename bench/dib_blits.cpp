// The 32-bit DIB's blits in both implementations (integer and vector)
// against references doing the same job on 640 x 480 pictures: pixman's OVER
// of a per-pixel-alpha source (AlphaBlt), OVER through a solid mask of the
// ratio (BlendBltRGB at one grey ratio), pixman's saturating ADD (AddBlt), and
// memcpy of the same bytes (ColorKeyBlt, which copies all but the key
// pixels). The quadrilateral mapper draws a 256 x 256 source rotated by 45
// degrees at zoom 1.5; the reference is pixman compositing the same source
// through the same rotation and scale (nearest filter) over the drawn area's
// bounding box. "ns_per_pixel" is the mapper's time per destination pixel
// drawn.
//
// Pixels are random with uniformly random alpha (and no key pixels), so
// neither side can skip runs.
#include "support/RatioMain.h"

#include "dib/CDIB32P5.h"
#include "dib/CDIB32PMMX.h"

#include <pixman.h>

#include <cmath>
#include <numbers>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kRatio = 160;

void FillRandom(BYTE* bits, std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    for (std::size_t i = 0; i < n; ++i)
        bits[i] = static_cast<BYTE>(rng());
}

std::unique_ptr<CDIB32Base> MakeDIB(bool vector, int w, int h, unsigned seed)
{
    std::unique_ptr<CDIB32Base> p;
    if (vector)
        p = std::make_unique<CDIB32PMMX>();
    else
        p = std::make_unique<CDIB32P5>();
    p->CreateSurface(w, h);
    FillRandom(p->GetBits(), static_cast<std::size_t>(w) * h * 4, seed);
    p->SetColorKeyRGB(1, 2, 3); // a key no random pixel of alpha > 0 equals
    return p;
}

enum class Job { Alpha, Blend, Add, ColorKey };

void Ours(benchmark::State& state, Job job, bool vector)
{
    auto src = MakeDIB(vector, kW, kH, 1);
    auto dst = MakeDIB(vector, kW, kH, 2);
    const DWORD p = kRatio * 0x010101u;
    for (auto _ : state) {
        switch (job) {
        case Job::Alpha:
            dst->AlphaBlt(src.get(), 0, 0, nullptr, nullptr, nullptr);
            break;
        case Job::Blend:
            dst->BlendBltRGB(src.get(), 0, 0, 0xFFFFFF - p, p, nullptr, nullptr, nullptr);
            break;
        case Job::Add:
            dst->AddBlt(src.get(), 0, 0, nullptr, nullptr, nullptr);
            break;
        case Job::ColorKey:
            dst->ColorKeyBlt(src.get(), 0, 0, nullptr, nullptr, nullptr);
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

// A pixman image over random pixels; a8r8g8b8 made premultiplied.
struct Image
{
    std::vector<uint32_t> bits;
    pixman_image_t* image = nullptr;
    Image(pixman_format_code_t format, int w, int h, unsigned seed)
    {
        bits.resize(static_cast<std::size_t>(w) * h);
        FillRandom(reinterpret_cast<BYTE*>(bits.data()), bits.size() * 4, seed);
        if (format == PIXMAN_a8r8g8b8)
            for (uint32_t& v : bits) {
                const uint32_t a = v >> 24;
                uint32_t out = a << 24;
                for (int shift = 0; shift < 24; shift += 8)
                    out |= ((v >> shift & 255) * a / 255) << shift;
                v = out;
            }
        image = pixman_image_create_bits(format, w, h, bits.data(), w * 4);
    }
    ~Image() { pixman_image_unref(image); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

void Ref(benchmark::State& state, Job job)
{
    if (job == Job::ColorKey) {
        std::vector<BYTE> from(static_cast<std::size_t>(kW) * kH * 4), to(from.size());
        FillRandom(from.data(), from.size(), 1);
        for (auto _ : state) {
            std::memcpy(to.data(), from.data(), from.size());
            benchmark::ClobberMemory();
        }
        state.SetItemsProcessed(state.iterations() * kW * kH);
        return;
    }
    Image src(job == Job::Blend ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8, kW, kH, 1);
    Image dst(PIXMAN_x8r8g8b8, kW, kH, 2);
    pixman_image_t* mask = nullptr;
    if (job == Job::Blend) {
        const pixman_color_t c{0, 0, 0, static_cast<uint16_t>(kRatio * 257)};
        mask = pixman_image_create_solid_fill(&c);
    }
    const pixman_op_t op = job == Job::Add ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    for (auto _ : state) {
        pixman_image_composite32(op, src.image, mask, dst.image, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    if (mask) pixman_image_unref(mask);
    state.SetItemsProcessed(state.iterations() * kW * kH);
}

#define DIB_JOB(name, job)                                                                                   \
    BENCHMARK_CAPTURE(Ours, x, job, false)->Name(name "_640x480/integer/ours");                              \
    BENCHMARK_CAPTURE(Ref, x, job)->Name(name "_640x480/integer/ref");                                       \
    BENCHMARK_CAPTURE(Ours, x, job, true)->Name(name "_640x480/vector/ours");                                \
    BENCHMARK_CAPTURE(Ref, x, job)->Name(name "_640x480/vector/ref");

DIB_JOB("AlphaBlt", Job::Alpha)
DIB_JOB("BlendBltRGB", Job::Blend)
DIB_JOB("AddBlt", Job::Add)
DIB_JOB("ColorKeyBlt", Job::ColorKey)

// ---- quadrilateral mapping: 256 x 256 at 45 degrees (64 of 512) and 1.5

constexpr int kSide = 256;
constexpr int kAngle = 64;
constexpr int kZoom = 0x18000;
constexpr int kCentreX = kW / 2;
constexpr int kCentreY = kH / 2;

// The corners RotateZoomBlt hands to the mapper (anchor 4: about the centre).
long long DrawnPixels(CDIB32Base& dst, CDIB32Base& src)
{
    // Count by drawing once onto a cleared plane with a source of no zeros.
    std::memset(dst.GetBits(), 0, static_cast<std::size_t>(kW) * kH * 4);
    std::vector<BYTE> saved(src.GetBits(), src.GetBits() + kSide * kSide * 4);
    for (int i = 0; i < kSide * kSide; ++i)
        src.GetBits()[i * 4 + 3] = 1;
    dst.RotateZoomBlt(&src, nullptr, kCentreX - kSide * 3 / 4, kCentreY - kSide * 3 / 4, kAngle, kZoom, 4,
                      nullptr);
    long long n = 0;
    for (int i = 0; i < kW * kH; ++i)
        n += dst.GetBits()[i * 4 + 3] != 0;
    std::memcpy(src.GetBits(), saved.data(), saved.size());
    return n;
}

void QuadOurs(benchmark::State& state)
{
    auto src = MakeDIB(true, kSide, kSide, 3);
    auto dst = MakeDIB(true, kW, kH, 4);
    const long long pixels = DrawnPixels(*dst, *src);
    for (auto _ : state) {
        dst->RotateZoomBlt(src.get(), nullptr, kCentreX - kSide * 3 / 4, kCentreY - kSide * 3 / 4, kAngle,
                           kZoom, 4, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * pixels);
    state.counters["ns_per_pixel"] =
        benchmark::Counter(static_cast<double>(pixels) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void QuadRef(benchmark::State& state)
{
    Image src(PIXMAN_x8r8g8b8, kSide, kSide, 3);
    Image dst(PIXMAN_x8r8g8b8, kW, kH, 4);
    // Destination -> source: about the centre, rotate by -45 degrees and
    // scale by 1 / 1.5.
    const double a = -std::numbers::pi / 4, s = 1 / 1.5;
    pixman_transform_t t;
    pixman_transform_init_identity(&t);
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(-kCentreX),
                               pixman_double_to_fixed(-kCentreY));
    pixman_transform_rotate(&t, nullptr, pixman_double_to_fixed(std::cos(a)),
                            pixman_double_to_fixed(std::sin(a)));
    pixman_transform_scale(&t, nullptr, pixman_double_to_fixed(s), pixman_double_to_fixed(s));
    pixman_transform_translate(&t, nullptr, pixman_double_to_fixed(kSide / 2.0),
                               pixman_double_to_fixed(kSide / 2.0));
    pixman_image_set_transform(src.image, &t);
    pixman_image_set_filter(src.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // The drawn area's bounding box: the rotated square's diagonal.
    const int half = static_cast<int>(kSide * 1.5 * std::sqrt(2.0) / 2) + 1;
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, src.image, nullptr, dst.image, kCentreX - half,
                                 kCentreY - half, 0, 0, kCentreX - half, kCentreY - half, 2 * half, 2 * half);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 4LL * half * half);
}

BENCHMARK(QuadOurs)->Name("RotateZoomBlt_256_45deg_x1.5/ours");
BENCHMARK(QuadRef)->Name("RotateZoomBlt_256_45deg_x1.5/ref");

} // namespace

VMO_BENCH_MAIN()
