// Glyphs per second at size 28 of the kit's text DIBs: plain, antialiased
// 2 x 2 and 4 x 4, each without and with a shadow. A rendering measures the
// text, makes its DIBs and fonts and draws, as the text planes do for every
// text. The reference is the platform's own text output of the same line
// (font made per line; bi-level for the plain rendering, the platform's
// antialiasing for the others), once per drawn layer: the text, and the
// shadow when there is one.
#include "support/RatioMain.h"

#include "platform/font/Font.h"
#include "text/CTextDIB32.h"

#include <cstdint>
#include <vector>

namespace {

const char* const kLine = "法廷で証言します。異議あり！証拠を提出。"; // 20 characters
constexpr int kGlyphs = 20;

void Ours(benchmark::State& state, int mode, bool shadow)
{
    for (auto _ : state) {
        CTextDIB32 dib;
        CFont& f = *dib.GetFont();
        f.SetText(kLine);
        f.SetSize(28);
        f.SetColor(0x2080F0);
        f.SetShadowColor(shadow ? 0x404040 : -1);
        const int r = mode == 0 ? dib.UpdateText() : mode == 1 ? dib.UpdateTextAA() : dib.UpdateTextAAFine();
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(dib.GetDIB32BasePtr()->GetBits());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

void Reference(benchmark::State& state, bool antialiased, bool shadow)
{
    // The line measures 560 x 28; the picture has room for the shadow.
    constexpr int width = 566, height = 34;
    platform::FontRequest request;
    request.nHeight = 28;
    request.nWeight = 300;
    request.nQuality = antialiased ? platform::ANTIALIASED_QUALITY : platform::NONANTIALIASED_QUALITY;
    request.strFaceName = "ＭＳ ゴシック";
    for (auto _ : state) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4, 0);
        const platform::TextTarget target{pixels.data(), width, height, width * 4, {0, 0, width, height}};
        platform::TextPaint paint;
        paint.nBackMode = platform::TRANSPARENT;
        if (shadow) {
            const platform::Font font(request);
            paint.rgbText = 0x404040;
            font.TextOut(target, 2, 2, kLine, paint);
        }
        const platform::Font font(request);
        paint.rgbText = 0x2080F0;
        font.TextOut(target, 0, 0, kLine, paint);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * kGlyphs);
}

} // namespace

BENCHMARK_CAPTURE(Ours, plain, 0, false)->Name("text_28_plain/ours");
BENCHMARK_CAPTURE(Reference, plain, false, false)->Name("text_28_plain/ref");
BENCHMARK_CAPTURE(Ours, plain_shadow, 0, true)->Name("text_28_plain_shadow/ours");
BENCHMARK_CAPTURE(Reference, plain_shadow, false, true)->Name("text_28_plain_shadow/ref");
BENCHMARK_CAPTURE(Ours, aa2, 1, false)->Name("text_28_aa2x2/ours");
BENCHMARK_CAPTURE(Reference, aa2, true, false)->Name("text_28_aa2x2/ref");
BENCHMARK_CAPTURE(Ours, aa2_shadow, 1, true)->Name("text_28_aa2x2_shadow/ours");
BENCHMARK_CAPTURE(Reference, aa2_shadow, true, true)->Name("text_28_aa2x2_shadow/ref");
BENCHMARK_CAPTURE(Ours, aa4, 2, false)->Name("text_28_aa4x4/ours");
BENCHMARK_CAPTURE(Reference, aa4, true, false)->Name("text_28_aa4x4/ref");
BENCHMARK_CAPTURE(Ours, aa4_shadow, 2, true)->Name("text_28_aa4x4_shadow/ours");
BENCHMARK_CAPTURE(Reference, aa4_shadow, true, true)->Name("text_28_aa4x4_shadow/ref");

VMO_BENCH_MAIN()
