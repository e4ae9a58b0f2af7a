// A movie in a real window on a virtual X server (Xvfb through scripts/x11-run), its sound going
// to SDL's disk audio driver: the test runs itself again inside scripts/x11-run once
// per display format; inside, the game's opening-movie steps play the MPEG-1
// fixture stretched over the 640 x 480 window until it ends, with a
// screenshot (ImageMagick's import) taken halfway; outside, the screenshot
// must show the picture's colours where the window is and sox's measurement
// of the captured sound its level, and the zero crossings the fixture's
// 440 Hz tone. The screenshot
// is kept as build/.../movie-on-x-<format>.png.
#include "MovieFixtures.h"
#include "app/AppWindow.h"
#include "draw/CFastDraw.h"
#include "movie/CMovie.h"
#include "platform/Clock.h"
#include "platform/window/Desktop.h"
#include "platform/files/FileSystem.h"
#include "platform/display/Presenter.h"
#include "platform/Sdl.h"
#include "screen/ScreenTestSupport.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace movietest;
using screentest::BodyApp;
using screentest::RunInApp;

namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr const char* kInside = "VMO_MOVIE_ON_X";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Inside the X server, on the main thread: the movie plays in the window;
// the screenshot is written as raw RGB to `shot`, and the picture's place on
// the screen to `shot`.rect.
void PlayInWindow(BodyApp& app, const std::string& movieFile, const std::string& shot)
{
    CFastDraw screen;
    ASSERT_EQ(screen.ChangeDisplay(false, 640, 480, 16), 0);
    CMovie movie;
    ASSERT_EQ(movie.Open(platform::SystemToKitPath(movieFile).c_str()), 0);
    movie.SetSize(640, 480, true);
    movie.SetPos(0, 0);
    movie.GetAspectFlag() = true;
    movie.GetCenterFlag() = true;
    movie.GetDrawFlag() = true;
    ASSERT_EQ(movie.Play(), 0);
    bool shotTaken = false;
    const DWORD start = platform::TimeGetTime();
    while (movie.IsPlay() && platform::TimeGetTime() - start < 20000) {
        app.PumpMessage();
        screen.GetSecondary()->Clear();
        screen.Present();
        platform::SleepMs(15);
        if (!shotTaken && movie.GetCurrentPos() >= 1000) {
            shotTaken = true;
            const std::string command = "import -window root -depth 8 'rgb:" + shot + "'";
            ASSERT_EQ(std::system(command.c_str()), 0);
            RECT view{0, 0, 0, 0};
            ASSERT_TRUE(platform::GetPresentViewport(app.GetHWnd(), &view, nullptr));
            POINT origin{0, 0};
            platform::GetClientOrigin(app.GetHWnd(), &origin);
            std::ofstream(shot + ".rect") << view.left + origin.x << " " << view.top + origin.y << " "
                                          << view.right - view.left << " " << view.bottom - view.top;
        }
    }
    EXPECT_TRUE(shotTaken);
    EXPECT_FALSE(movie.IsPlay()) << "the movie did not end";
    EXPECT_GE(movie.GetCurrentPos(), 2000);
}

} // namespace

TEST(MovieOnX, PlaysInTheWindowWithItsSound)
{
    if (const char* inside = std::getenv(kInside)) {
        // SDL's video stays open until the process ends (see the screen test).
        ASSERT_TRUE(platform::AcquireVideo());
        const char* shot = std::getenv("VMO_MOVIE_SHOT");
        ASSERT_NE(shot, nullptr);
        RunInApp([&](BodyApp& app) { PlayInWindow(app, inside, shot); });
        return;
    }
    const std::string movieFile = GetFixtures().mpeg;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string suppressions = std::string(VMO_SOURCE_DIR) + "/scripts/lsan-system.supp";
    for (const char* format : {"32", "565"}) {
        SCOPED_TRACE(format);
        const std::string tag = std::string("movie-on-x-") + format;
        const std::string log = ScratchPath(tag + ".log");
        const std::string shot = ScratchPath(tag + ".rgb");
        const std::string capture = ScratchPath(tag + ".raw");
        std::filesystem::create_directories(std::filesystem::path(log).parent_path());
        std::filesystem::remove(shot);
        std::filesystem::remove(capture);
        std::string command = std::string(VMO_SOURCE_DIR) + "/scripts/x11-run -s '-screen 0 " +
                              std::to_string(kScreenW) + "x" + std::to_string(kScreenH) +
                              "x24 -wr' env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk" +
                              " SDL_DISKAUDIOFILE='" + capture + "' " + kInside + "='" + movieFile + "'" +
                              " VMO_MOVIE_SHOT='" + shot + "'";
        if (std::string(format) == "565") command += " VMO_DISPLAY_FORMAT=565";
        command += " LSAN_OPTIONS=suppressions=" + suppressions + ":print_suppressions=0 '" + self +
                   "' --gtest_filter=MovieOnX.* >'" + log + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadText(log);

        // The picture: its left half (200, 40, 90) and its right half grey,
        // stretched over the window's 640 x 480.
        const std::string pixels = ReadText(shot);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kScreenW) * kScreenH * 3);
        std::istringstream rect(ReadText(shot + ".rect"));
        int left = 0, top = 0, width = 0, height = 0;
        rect >> left >> top >> width >> height;
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        auto at = [&](int x, int y) {
            const std::size_t i = (static_cast<std::size_t>(top + y) * kScreenW + left + x) * 3;
            return Rgb{static_cast<BYTE>(pixels[i]), static_cast<BYTE>(pixels[i + 1]),
                       static_cast<BYTE>(pixels[i + 2])};
        };
        for (POINT p : {POINT{20, 20}, POINT{300, 240}, POINT{20, 460}}) {
            const Rgb c = at(p.x, p.y);
            EXPECT_NEAR(c.r, kLeftR, 16) << p.x << "," << p.y;
            EXPECT_NEAR(c.g, kLeftG, 16) << p.x << "," << p.y;
            EXPECT_NEAR(c.b, kLeftB, 16) << p.x << "," << p.y;
        }
        for (POINT p : {POINT{340, 20}, POINT{620, 460}}) {
            const Rgb c = at(p.x, p.y);
            EXPECT_NEAR(c.r, c.g, 16) << p.x << "," << p.y;
            EXPECT_NEAR(c.b, c.g, 16) << p.x << "," << p.y;
        }
        // The screenshot kept for people to look at.
        std::system(("convert -size " + std::to_string(kScreenW) + "x" + std::to_string(kScreenH) +
                     " -depth 8 'rgb:" + shot + "' '" + BuildPath(tag + ".png") + "' >/dev/null 2>&1")
                        .c_str());

        // The sound: sox's statistics of the capture (16-bit stereo at 44.1 kHz).
        const std::string stats = ScratchPath(tag + ".stat");
        ASSERT_EQ(std::system(
                      ("sox -t raw -r 44100 -e signed -b 16 -c 2 '" + capture + "' -n stat 2>'" + stats + "'")
                          .c_str()),
                  0);
        const std::string text = ReadText(stats);
        auto value = [&](const std::string& name) {
            const std::size_t at = text.find(name);
            if (at == std::string::npos) return -1.0;
            return std::atof(text.c_str() + text.find(':', at) + 1);
        };
        const double rms = value("RMS     amplitude");
        const double seconds = value("Length (seconds)");
        // The tone's pitch from the zero crossings of the left channel, from
        // 0.1 s after the sound begins (the encoder's start is not a clean tone).
        const std::vector<std::int16_t> sound = audiotest::ToSamples(audiotest::ReadFile(capture));
        std::size_t begins = 0;
        while (2 * begins < sound.size() && sound[2 * begins] == 0)
            ++begins;
        const double pitch = audiotest::MeasurePitch(sound, 2, 0, 44100.0, begins + 4410);
        std::printf("%s: capture %.2f s, RMS amplitude %.4f (sox), pitch %.1f Hz; screenshot %s\n", format,
                    seconds, rms, pitch, BuildPath(tag + ".png").c_str());
        EXPECT_GE(seconds, 2.0);
        // ffmpeg's sine has amplitude 1/8: RMS 0.088 while it sounds.
        EXPECT_GT(rms, 0.04);
        EXPECT_NEAR(pitch, 440, 2);
    }
}
