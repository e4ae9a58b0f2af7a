// What the kit's streaming movie player adds to each movie frame: the picture
// due fetched into its frame plane of the display's layout and copied onto a
// 640 x 480 back plane (CMovieDS as a screen layer), against the platform
// player's Update alone into a buffer of the same layout. One iteration is
// one frame; the decoder is given time to fill its queue outside the timing,
// so both sides measure the conversion (and ours the copy) only. The fixture
// (4 s of ffmpeg's test pattern at 25 fps, 640 x 480, MPEG-1 without sound) is
// made at start-up with ffmpeg.
#include "support/RatioMain.h"

#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "draw/CFastDraw.h"
#include "movie/CMovieDS.h"
#include "platform/Clock.h"
#include "platform/display/DisplayDevice.h"
#include "platform/files/FileSystem.h"
#include "platform/movie/MoviePlayer.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr DWORD kFrameMs = 40;

const std::string& Fixture()
{
    static const std::string file = [] {
        const auto dir = std::filesystem::temp_directory_path() / "vmo-bench-movie";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / "pattern640-silent.mpg").string();
        const std::string cmd =
            "ffmpeg -y -f lavfi -i testsrc2=s=640x480:r=25:d=4 -an -c:v mpeg1video -b:v 4M "
            "-f mpeg '" +
            path + "' >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0 ? path : std::string();
    }();
    return file;
}

// The application and the screen the layer draws on; the fake clock drives
// the movies.
struct Stage
{
    CAppBase app;
    std::unique_ptr<CFastDraw> screen;
    platform::FakeClock clock{1000};
    Stage()
    {
        CAppManager::Add(&app);
        screen = std::make_unique<CFastDraw>();
        platform::SetClockSource(&clock);
    }
    ~Stage()
    {
        platform::SetClockSource(nullptr);
        screen.reset();
        CAppManager::Delete(&app);
    }
};

Stage& GetStage()
{
    static Stage stage;
    return stage;
}

// Moves the clock one frame on and lets the decoder catch up, untimed; starts
// over at the end.
void NextFrame(benchmark::State& state, platform::MoviePlayer* player)
{
    state.PauseTiming();
    if (player->AtEnd() || player->PositionMs() + kFrameMs >= player->DurationMs()) {
        player->Stop();
        player->Seek(0);
        player->Run();
    }
    GetStage().clock.Advance(kFrameMs);
    player->WaitForDecoded(5000);
    state.ResumeTiming();
}

void Ours(benchmark::State& state, const platform::PixelFormat& format)
{
    if (Fixture().empty()) {
        state.SkipWithError("no fixture (ffmpeg missing?)");
        return;
    }
    Stage& stage = GetStage();
    if (stage.screen->SetDisplayMode(kWidth, kHeight, format) != 0) {
        state.SkipWithError("no screen");
        return;
    }
    CMovieDS movie;
    if (movie.Open(platform::SystemToKitPath(Fixture()).c_str()) != 0) {
        state.SkipWithError("the movie does not open");
        return;
    }
    movie.SetSize(kWidth, kHeight, false);
    movie.Play();
    for (auto _ : state) {
        NextFrame(state, movie.GetMoviePlayer());
        movie.OnDrawFastDraw(stage.screen.get());
    }
    benchmark::DoNotOptimize(stage.screen->GetSecondary()->GetSurfaceInfo()->lpBits);
}

void Ref(benchmark::State& state, const platform::PixelFormat& format)
{
    if (Fixture().empty()) {
        state.SkipWithError("no fixture (ffmpeg missing?)");
        return;
    }
    GetStage();
    auto player = platform::MoviePlayer::Open(Fixture(), nullptr);
    if (!player) {
        state.SkipWithError("the movie does not open");
        return;
    }
    const int bytes = platform::BytesPerPixel(format);
    std::vector<BYTE> plane(static_cast<std::size_t>(kWidth) * kHeight * bytes);
    const platform::FrameTarget target{plane.data(), kWidth * bytes, kWidth, kHeight, format};
    player->Run();
    for (auto _ : state) {
        NextFrame(state, player.get());
        player->Update(target);
    }
    benchmark::DoNotOptimize(plane.data());
}

} // namespace

BENCHMARK_CAPTURE(Ours, l565, platform::kFormat565)
    ->Name("movie_layer_640x480_565/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ref, l565, platform::kFormat565)
    ->Name("movie_layer_640x480_565/ref")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ours, l32, platform::kFormatBgrx32)
    ->Name("movie_layer_640x480_bgrx32/ours")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ref, l32, platform::kFormatBgrx32)
    ->Name("movie_layer_640x480_bgrx32/ref")
    ->Unit(benchmark::kMillisecond);

VMO_BENCH_MAIN()
