// The text object's page layout and page skipping against references doing
// the same job:
// - LayoutPage(true) of a page of three lines of 20 full-width glyphs (the
//   measure pass, the page plane and every glyph drawn) against measuring
//   the same three lines with CFont and drawing each as one plain line into
//   a plane of the same size;
// - SkipPage through a 1 MB scenario, page by page, against a plain scan of
//   the same bytes that finds every "<" tag and its ">" (Shift-JIS aware).
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "platform/display/PixelFormat.h"
#include "platform/text/ShiftJis.h"
#include "text/CFont.h"
#include "text/CTextDIB32.h"
#include "text/CTextDrawFastPlane.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

struct Screen
{
    CAppBase app; // the screen registers in its thread's application record
    bool registered = (CAppManager::Add(&app), true);
    CFastDraw draw;
    Screen() { draw.SetDisplayMode(640, 480, platform::kFormatBgrx32); }
};

Screen& TheScreen()
{
    static Screen screen;
    return screen;
}

const char* const kLines[3] = {"証人は法廷で証言した。被告人は無罪を主張", // 20 glyphs each
                               "異議あり！その証言は明らかに矛盾している",
                               "裁判長、証拠品の提出を求めます。以上です"};

std::string Page()
{
    return std::string(kLines[0]) + "<BR>\r\n" + kLines[1] + "<BR>\r\n" + kLines[2] + "<HR>\r\n";
}

void LayoutOurs(benchmark::State& state)
{
    TheScreen();
    const std::string page = Page();
    CTextDrawFastPlane text;
    text.GetPageContext().SetText(page.c_str());
    for (auto _ : state) {
        const int r = text.LayoutPage(true);
        if (r != 0) state.SkipWithError("layout failed");
        benchmark::DoNotOptimize(text.GetGlyphList().data());
    }
    state.SetItemsProcessed(state.iterations() * 60);
}

void LayoutReference(benchmark::State& state)
{
    TheScreen();
    CFastPlane plane;
    for (auto _ : state) {
        int width = 0, height = 0;
        for (const char* line : kLines) {
            CFont font;
            font.SetText(line);
            font.SetSize(28);
            int w = 0, h = 0;
            font.GetSize(&w, &h);
            width = std::max(width, w);
            height += h + 2;
        }
        plane.Create(width, height, false);
        int y = 0;
        for (const char* line : kLines) {
            CTextDIB32 dib;
            dib.GetFont()->SetText(line);
            dib.GetFont()->SetSize(28);
            dib.GetFont()->SetQuality(4);
            dib.UpdateText();
            plane.BltFromDIB32(&dib, 0, y);
            int w = 0, h = 0;
            dib.GetSize(&w, &h);
            y += h + 2;
        }
        benchmark::DoNotOptimize(plane.GetSurfaceInfo());
    }
    state.SetItemsProcessed(state.iterations() * 60);
}

// About 1 MB of pages with commands, tags and CR LF lines.
const std::string& Scenario()
{
    static const std::string text = [] {
        const std::string page =
            "<BGCG 1,2>\r\n<VOICEPLAY 12>証人は法廷で<FONT color=\"#FF8080\">証言</FONT>した。<BR>\r\n"
            "「私は何も見ていません」<if result == 1>と述べた。<else>と叫んだ。<endif><HR>\r\n";
        std::string all;
        while (all.size() < (1u << 20))
            all += page;
        return all;
    }();
    return text;
}

int PageCount()
{
    static const int count = [] {
        CTextDrawFastPlane text;
        text.GetPageContext().SetText(Scenario().c_str());
        int n = 0;
        while (text.SkipPage() == 0) {
            text.SetPageContext(text.GetContext());
            ++n;
        }
        return n;
    }();
    return count;
}

void SkipOurs(benchmark::State& state)
{
    const std::string& scenario = Scenario();
    CTextDrawFastPlane text;
    for (auto _ : state) {
        text.GetPageContext().SetText(scenario.c_str());
        int n = 0;
        while (text.SkipPage() == 0) {
            text.SetPageContext(text.GetContext());
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * PageCount());
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(scenario.size()));
}

void SkipReference(benchmark::State& state)
{
    const std::string& scenario = Scenario();
    for (auto _ : state) {
        const char* p = scenario.c_str();
        int tags = 0;
        while (*p != 0) {
            const auto b = static_cast<unsigned char>(*p);
            if (b == '<') {
                const char* close = std::strchr(p, '>');
                if (close == nullptr) break;
                ++tags;
                p = close + 1;
            } else {
                p += (platform::IsSjisLeadByte(b) && p[1] != 0) ? 2 : 1;
            }
        }
        benchmark::DoNotOptimize(tags);
    }
    state.SetItemsProcessed(state.iterations() * PageCount());
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(scenario.size()));
}

} // namespace

BENCHMARK(LayoutOurs)->Name("layout_page_60_glyphs/ours");
BENCHMARK(LayoutReference)->Name("layout_page_60_glyphs/ref");
BENCHMARK(SkipOurs)->Name("skip_page_1MB/ours");
BENCHMARK(SkipReference)->Name("skip_page_1MB/ref");

VMO_BENCH_MAIN()
