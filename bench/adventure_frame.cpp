// One representative frame of the adventure scene, drawn by the real game:
// the court background, the witness-stand foreground, three standing
// characters (one keyed bitmap, two with alpha), the message window with a
// revealed page of text, the name plate and face mark, the court record, the
// sentiment gauge and the mouse cursor. The reference is one full-screen copy
// between two planes of the same layout (CopyBlt); the ratio says how many
// screen copies the frame costs (the target is at most 12). Both the 16-bit
// 565 and the 32-bit screen layouts are measured.
//
// The game runs in a folder of its own in the system's temporary folder that
// reads the demo data (VMO_DEMO_DATA, else the folder the build names), with
// a one-page trial of its own in place of the demo's: the page sets up the
// frame and waits for a click that never comes. The game is stepped on a fake
// clock until the page is revealed and the objects have slid in; then only
// the scene's drawing and the cursor's are timed.
#include "support/BenchScreen.h"
#include "support/RatioMain.h"

#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "draw/CMouseLayer.h"
#include "file/FilePath.h"
#include "game/app/CAppMain.h"
#include "game/scene/CSceneAdventure.h"
#include "game/scene/CSceneControl.h"
#include "platform/Clock.h"
#include "platform/audio/SoundDevice.h"
#include "platform/files/FileSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#ifndef VMO_DEMO_DIR
#define VMO_DEMO_DIR ""
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kW = 640;
constexpr int kH = 480;
constexpr int kAdventure = 5;
// Frames stepped before timing: the page is revealed and the panels have slid in.
constexpr int kSettleFrames = 150;

// The frame's page: the window layout, the court, the foreground, the judge,
// the prosecutor and the witness, the name plate and face mark, the court
// record and the gauge, and two lines of text.
const char* const kTrial[] = {
    "<html>",
    "<body>",
    "<ChangeInterface 1>",
    "<MesWindowOpen>",
    "<MesWindowType 0 3>",
    "<BGCG 0>",
    "<FGCG 5>",
    "<StandCharaIn 0 0>",
    "<StandCharaIn 3 1>",
    "<StandCharaIn 4 2>",
    "<NamePlate 3>",
    "<FaceMark 2 3>",
    "<ShowCourtRecord>",
    "<ShowSentiment>",
    "<SetItem 0>",
    "<AddItem 1>",
    "壁の時計を見たら、ちょうど九時でした。<BR>",
    "間違いありません。<HR>",
    "</body>",
    "</html>",
};

fs::path DemoDir()
{
    const char* env = std::getenv("VMO_DEMO_DATA");
    return fs::path(env && *env ? env : VMO_DEMO_DIR);
}

// Links every entry of `from` into `to`, except the one named `except`.
void LinkEntries(const fs::path& from, const fs::path& to, const std::string& except = {})
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.path().filename() != except && entry.path().filename() != "savedata.dat")
            fs::create_symlink(fs::absolute(entry.path()), to / entry.path().filename());
}

// The run folder: the demo's folders, its data folder entry by entry with
// the scenario folder's trial replaced by the frame's page.
bool MakeRunFolder(const fs::path& dir)
{
    const fs::path demo = DemoDir();
    if (!fs::is_directory(demo / "data" / "scenario")) {
        std::fprintf(stderr, "no demo data at \"%s\" (build vmo_demo_data or set VMO_DEMO_DATA)\n",
                     demo.string().c_str());
        return false;
    }
    fs::remove_all(dir);
    LinkEntries(demo, dir, "data");
    LinkEntries(demo / "data", dir / "data", "scenario");
    LinkEntries(demo / "data" / "scenario", dir / "data" / "scenario", "dorvenka_trial.html");
    std::ofstream out(dir / "data" / "scenario" / "dorvenka_trial.html", std::ios::binary);
    for (const char* line : kTrial)
        out << line << "\r\n";
    return static_cast<bool>(out);
}

// The running game, for the benchmarks of one layout.
CAppMain* g_game = nullptr;

CSceneAdventure* Scene()
{
    CSceneControl* control = g_game ? g_game->GetSceneControl() : nullptr;
    return control ? dynamic_cast<CSceneAdventure*>(control->GetScene()) : nullptr;
}

void Frame(benchmark::State& state)
{
    CSceneAdventure* scene = Scene();
    CFastPlane* back = g_game->GetScreen()->GetSecondary();
    CMouseLayer* cursor = g_game->GetMouseLayer();
    for (auto _ : state) {
        scene->OnDraw(back);
        cursor->OnDraw(back);
        benchmark::ClobberMemory();
    }
}

void Copy(benchmark::State& state)
{
    CFastPlane* back = g_game->GetScreen()->GetSecondary();
    CFastPlane source;
    source.InnerCreateSurface(kW, kH, false, true);
    source.Lock();
    FillRandom(source.GetSurfaceInfo()->lpBits, source.GetSurfaceInfo()->lPitch, kH, 7);
    source.Unlock();
    for (auto _ : state) {
        back->CopyBlt(&source, 0, 0);
        benchmark::ClobberMemory();
    }
}

class BenchApp : public CAppBase
{
  public:
    explicit BenchApp(std::string job) : m_job(std::move(job)) {}
    int MainThread() override
    {
        CAppMain game;
        game.SetApplication(CAppManager::GetApp());
        if (game.RunSetUp() && game.GetSceneControl()) {
            game.GetSceneControl()->JumpScene(kAdventure);
            bool running = true;
            for (int i = 0; i < kSettleFrames && running; ++i)
                running = game.RunFrame();
            g_game = &game;
            if (!running || !Scene()) {
                std::fprintf(stderr, "%s: the adventure scene did not start\n", m_job.c_str());
            } else {
                benchmark::RegisterBenchmark((m_job + "/ours").c_str(), Frame)->Unit(benchmark::kMicrosecond);
                benchmark::RegisterBenchmark((m_job + "/ref").c_str(), Copy)->Unit(benchmark::kMicrosecond);
                vmo_bench::RatioReporter reporter;
                benchmark::RunSpecifiedBenchmarks(&reporter);
                benchmark::ClearRegisteredBenchmarks();
            }
            g_game = nullptr;
        }
        game.RunTearDown();
        return 0;
    }

  private:
    std::string m_job;
};

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    const fs::path dir = fs::temp_directory_path() / "vmo-bench-adventure-frame";
    if (!MakeRunFolder(dir)) return 1;
    SetCurrentDir(platform::SystemToKitPath(dir.string()));
    platform::SetOutputMode(platform::OutputMode::Manual);
    const struct
    {
        const char* setting;
        const char* job;
    } layouts[] = {{"565", "adventure_frame_565"}, {"bgrx32", "adventure_frame_32"}};
    for (const auto& layout : layouts) {
        setenv("VMO_DISPLAY_FORMAT", layout.setting, 1);
        platform::FakeClock clock{1000};
        platform::SetClockSource(&clock);
        {
            BenchApp app(layout.job);
            app.Run();
        }
        platform::SetClockSource(nullptr);
    }
    fs::remove_all(dir);
    benchmark::Shutdown();
    return 0;
}
