// One frame of the game's loop (mouse and keys, the transiter running an idle
// scene, the present, the sound-effect step, the frame wait on a fake clock,
// the message pump) against one present of the same screen.
//
// The program runs as an application with a window (SDL_VIDEODRIVER decides
// which; dummy when unset). The game runs in a folder of its own in the
// system's temporary folder, with a cursor picture and no other data.
#include "support/RatioMain.h"

#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "file/FilePath.h"
#include "game/app/CAppMain.h"
#include "platform/Clock.h"
#include "platform/files/FileSystem.h"
#include "platform/audio/SoundDevice.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

CAppMain* g_app = nullptr;

// A 2 x 2 24-bit BMP: a white and a blue pixel over two black ones.
void WritePointer(const std::filesystem::path& path)
{
    std::string f(54 + 16, '\0');
    const auto put32 = [&](std::size_t at, unsigned v) {
        for (int k = 0; k < 4; ++k)
            f[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    f[0] = 'B';
    f[1] = 'M';
    put32(2, 70);
    put32(10, 54);
    put32(14, 40);
    put32(18, 2);
    put32(22, 2);
    f[26] = 1;
    f[28] = 24;
    put32(34, 16);
    // The bottom row is black; the top row white, then blue (bytes blue, green, red).
    for (int i = 0; i < 3; ++i)
        f[62 + i] = static_cast<char>(0xFF);
    f[65] = static_cast<char>(0xFF);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << f;
}

void BM_Frame_ours(benchmark::State& state)
{
    for (auto _ : state)
        g_app->RunFrame();
}

void BM_Frame_ref(benchmark::State& state)
{
    CFastDraw* screen = g_app->GetScreen();
    for (auto _ : state)
        screen->Present(nullptr, true);
}

BENCHMARK(BM_Frame_ours)->Name("game-frame/idle-scene/ours");
BENCHMARK(BM_Frame_ref)->Name("game-frame/idle-scene/ref");

class BenchApp : public CAppBase
{
  public:
    int MainThread() override
    {
        CAppMain game;
        game.SetApplication(CAppManager::GetApp());
        if (game.RunSetUp()) {
            g_app = &game;
            vmo_bench::RatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            g_app = nullptr;
        }
        game.RunTearDown();
        return 0;
    }
};

} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vmo-bench-app-frame";
    std::filesystem::remove_all(dir);
    WritePointer(dir / "data" / "images" / "pointer.bmp");
    SetCurrentDir(platform::SystemToKitPath(dir.string()));
    platform::FakeClock clock{1000};
    platform::SetClockSource(&clock);
    platform::SetOutputMode(platform::OutputMode::Manual);
    {
        BenchApp app;
        app.Run();
    }
    platform::SetClockSource(nullptr);
    std::filesystem::remove_all(dir);
    benchmark::Shutdown();
    return 0;
}
