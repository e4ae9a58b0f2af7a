// One full frame of the scenario engine's drawing (OnDraw): a background, a
// foreground, three standing characters, two effect layers (each blending a
// background picture over the screen) and a revealed page of text, on 640 x
// 480 back planes of the 16-bit 565 and the 32-bit display formats. The
// reference does as many full-screen CopyBlts as the frame draws pictures
// (eight).
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "support/RatioMain.h"

#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "file/CPlaneLoaderBasePre.h"
#include "platform/display/PixelFormat.h"
#include "fakes/PlaneLoader.h"
#include "fakes/TextObject.h"
#include "platform/display/PixelFormat.h"
#include "scenario/CScenarioDraw.h"
#include "scenario/CScenarioEffect.h"
#include "scenario/CScenarioEffectFactory.h"

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kPictures = 8; // BG, FG, three charas, two effects, the page

std::unique_ptr<CFastPlane> MakePlane(int w, int h, unsigned seed)
{
    auto p = std::make_unique<CFastPlane>();
    p->InnerCreateSurface(w, h, false, true);
    p->Lock();
    SSurfaceInfo* info = p->GetSurfaceInfo();
    std::mt19937 rng(seed);
    for (int i = 0; i < info->lPitch * h; ++i)
        info->lpBits[i] = static_cast<BYTE>(rng());
    p->Unlock();
    p->SetColorKeyRGB(0, 0, 0);
    return p;
}

// Pictures made beforehand, one per entry: each moves into the loader when its
// entry loads.
fakes::PlaneLoader* NewLoader(std::vector<std::unique_ptr<CFastPlane>> planes)
{
    const int count = static_cast<int>(planes.size());
    auto made = std::make_shared<std::vector<std::unique_ptr<CFastPlane>>>(std::move(planes));
    return new fakes::PlaneLoader(count, [made](int i) -> std::unique_ptr<CPlaneBase> {
        return std::move((*made)[static_cast<std::size_t>(i)]);
    });
}

// A laid-out page: 560 x 120 with forty glyphs, all of them revealed.
fakes::TextObject* NewPage()
{
    std::vector<RECT> glyphs;
    for (int i = 0; i < 40; ++i)
        glyphs.push_back({(i % 20) * 28, (i / 20) * 32, (i % 20) * 28 + 26, (i / 20) * 32 + 30});
    auto* page = new fakes::TextObject;
    page->SetPage(MakePlane(560, 120, 99), std::move(glyphs));
    return page;
}

// Blends its background picture over the whole screen at half weight.
class Blend : public CScenarioEffect
{
  public:
    void OnDraw(CPlaneBase* plane, int) override
    {
        if (m_plane) plane->BlendBlt(m_plane, 0, 0, 128);
    }
    void SetPlane(CPlaneBase* plane) override { m_plane = plane; }

  private:
    CPlaneBase* m_plane = nullptr;
};

class Factory : public CScenarioEffectFactory
{
  public:
    CScenarioEffect* CreateEffect(int) override { return new Blend; }
};

// The engine with its command runner in reach, to set the scene up as a
// page's commands would.
class Engine : public CScenarioDraw
{
  public:
    using CScenarioDraw::ProcessCommand;
};

struct Scene
{
    CAppBase app;
    bool registered = (CAppManager::Add(&app), true);
    CFastDraw draw;
    std::unique_ptr<CFastPlane> back;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<CFastPlane> source;

    explicit Scene(const platform::PixelFormat& f)
    {
        draw.SetDisplayMode(kW, kH, f);
        back = MakePlane(kW, kH, 1);
        source = MakePlane(kW, kH, 2);
        std::vector<std::unique_ptr<CFastPlane>> bg;
        for (unsigned i = 0; i < 4; ++i)
            bg.push_back(MakePlane(kW, kH, 10 + i));
        bg.push_back(MakePlane(kW, 200, 20)); // the foreground
        std::vector<std::unique_ptr<CFastPlane>> sc;
        for (unsigned i = 0; i < 3; ++i)
            sc.push_back(MakePlane(300, kH, 30 + i));

        engine = std::make_unique<Engine>();
        engine->SetTextDraw(smart_ptr<CTextDrawBase>(NewPage()));
        engine->SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader(std::move(bg))));
        engine->SetSCLoader(smart_ptr<CPlaneLoaderBasePre>(NewLoader(std::move(sc))));
        engine->SetEffectFactory(smart_ptr<CScenarioEffectFactory>(new Factory));
        engine->SetMessagePos(40, 340);
        for (const char* line :
             {"BGCG 0", "FGCG 4", "StandCharaIn 0 0", "StandCharaIn 1 1", "StandCharaIn 2 2",
              "EFFECTON 2 1 0 100000", "EFFECTBG 2 1", "EFFECTON 10 1 0 100000", "EFFECTBG 10 2"})
            engine->ProcessCommand(line);
        engine->SetMessageSpeed(1000);
        engine->OnMove(back.get()); // reveals the page
    }
    ~Scene()
    {
        engine.reset();
        CAppManager::Delete(&app);
    }
};

void Frame(benchmark::State& state, platform::PixelFormat f)
{
    Scene s(f);
    for (auto _ : state) {
        s.engine->OnDraw(s.back.get());
        benchmark::ClobberMemory();
    }
}

void Copies(benchmark::State& state, platform::PixelFormat f)
{
    Scene s(f);
    for (auto _ : state) {
        for (int i = 0; i < kPictures; ++i)
            s.back->CopyBlt(s.source.get(), 0, 0);
        benchmark::ClobberMemory();
    }
}

const bool kRegistered = [] {
    const struct
    {
        const char* name;
        platform::PixelFormat format;
    } formats[] = {{"565", platform::kFormat565}, {"32", platform::kFormatBgrx32}};
    for (const auto& fmt : formats) {
        const std::string job = std::string("scenario_frame_") + fmt.name;
        benchmark::RegisterBenchmark((job + "/ours").c_str(), Frame, fmt.format)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((job + "/ref").c_str(), Copies, fmt.format)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace

VMO_BENCH_MAIN();
