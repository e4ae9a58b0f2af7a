#pragma once

// Shared by the tests of the kit's movie players: a screen of a chosen
// display type with its back plane, the sound output in manual mode (the
// mixer moves only when a test renders it), the player choice and the clock
// restored afterwards, and reading pictures back from the back plane.
#include "MovieFixtures.h"
#include "draw/DrawTestSupport.h"
#include "movie/CMovieBase.h"
#include "platform/Clock.h"
#include "platform/files/FileSystem.h"
#include "platform/audio/SoundDevice.h"
#include "platform/movie/MoviePlayerSetting.h"
#include "sound/CDirectSound.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

namespace moviekit {

constexpr std::size_t kRate = 44100;
// The back plane's colour where no picture was drawn.
constexpr COLORREF kFill = RGB(0, 255, 0);

inline std::string Kit(const std::string& systemPath)
{
    return platform::SystemToKitPath(systemPath);
}

// More files made by ffmpeg for the players: a wide picture, an AVI without
// sound, a file with sound only, and one that is no movie at all.
struct KitFixtures
{
    std::string wide;      // 320x180, 25 fps, 1 s, MPEG-1 without sound
    std::string aviSilent; // the AVI fixture's pictures without sound
    std::string soundOnly; // 1 s of a 440 Hz tone, MP2 in an MPEG stream
    std::string notAMovie; // text
};

inline const KitFixtures& GetKitFixtures()
{
    static KitFixtures f;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string dir = audiotest::WorkDir();
        const std::string ff = "ffmpeg -y -hide_banner ";
        f.wide = dir + "/kit-wide.mpg";
        f.aviSilent = dir + "/kit-silent15.avi";
        f.soundOnly = dir + "/kit-sound.mpg";
        f.notAMovie = dir + "/kit-text.mpg";
        EXPECT_TRUE(audiotest::RunTool(ff + movietest::Pattern(320, 180, 25, 1) +
                                       " -an -c:v mpeg1video -q:v 2 -pix_fmt yuv420p -f mpeg '" + f.wide +
                                       "'"));
        EXPECT_TRUE(audiotest::RunTool(ff + movietest::Pattern(160, 120, 15, 3) +
                                       " -an -c:v mpeg4 -q:v 2 -g 10 -bf 0 -pix_fmt yuv420p '" + f.aviSilent +
                                       "'"));
        EXPECT_TRUE(audiotest::RunTool(ff +
                                       "-f lavfi -i sine=frequency=440:sample_rate=44100:d=1 -ac 2"
                                       " -c:a mp2 -b:a 128k -f mpeg '" +
                                       f.soundOnly + "'"));
        std::ofstream(f.notAMovie) << "this is no movie\r\n";
    });
    return f;
}

class MovieKitTest : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        drawtest::ScreenTest::SetUp();
        m_savedMode = platform::GetOutputMode();
        platform::SetOutputMode(platform::OutputMode::Manual);
        CMovieBase::SetMovieMode(1);
        platform::SetMoviePlayerDisabled(false);
    }
    void TearDown() override
    {
        platform::SetClockSource(nullptr);
        CMovieBase::SetMovieMode(1);
        platform::SetMoviePlayerDisabled(false);
        platform::SetOutputMode(m_savedMode);
        EXPECT_EQ(CDirectSound::GetUserCount(), 0) << "a sound outlived its test";
        drawtest::ScreenTest::TearDown();
    }

    // A 640 x 480 display of the type, its back plane filled with kFill.
    void Display(int type)
    {
        SetDisplay(type, 640, 480);
        ClearBack();
    }
    void ClearBack()
    {
        CFastPlane* back = m_lpScreen->GetSecondary();
        back->SetFillColor(kFill);
        back->ClearRect(nullptr);
    }
    // What the screen does with its plain layers when it presents a frame.
    void DrawLayers() { m_lpScreen->GetLayerList()->DrawLayers(m_lpScreen.get()); }

    // A back-plane pixel as 8-bit channels (narrow channels shifted up).
    movietest::Rgb At(int x, int y)
    {
        CFastPlane* back = m_lpScreen->GetSecondary();
        const std::vector<BYTE> px = drawtest::GetPixel(*back, x, y);
        switch (back->GetSurfaceType()) {
        case 3: {
            const int w = px[0] | px[1] << 8;
            return {(w >> 11) << 3, ((w >> 5) & 63) << 2, (w & 31) << 3};
        }
        case 7:
            return {px[2], px[1], px[0]};
        default:
            ADD_FAILURE() << "no reader for type " << back->GetSurfaceType();
            return {-1, -1, -1};
        }
    }
    bool IsFill(int x, int y)
    {
        // kFill in any layout; the fixtures' pictures have no such green.
        const movietest::Rgb c = At(x, y);
        return c.r < 8 && c.g > 240 && c.b < 8;
    }
    bool IsLeftColour(int x, int y)
    {
        const movietest::Rgb c = At(x, y);
        return std::abs(c.r - movietest::kLeftR) <= 12 && std::abs(c.g - movietest::kLeftG) <= 12 &&
               std::abs(c.b - movietest::kLeftB) <= 12;
    }
    // The picture number shown at a back-plane point of the right half (32-bit
    // display).
    int PictureAt(int x, int y)
    {
        return static_cast<int>(std::lround(At(x, y).g / static_cast<double>(movietest::kGreyStep)));
    }

    static std::vector<std::int16_t> Render(std::size_t frames)
    {
        std::vector<std::int16_t> out(2 * frames);
        platform::SharedMixer().Render(out.data(), frames);
        return out;
    }
    static bool Silent(const std::vector<std::int16_t>& s)
    {
        for (std::int16_t v : s)
            if (v != 0) return false;
        return true;
    }

  private:
    platform::OutputMode m_savedMode = platform::OutputMode::Device;
};

} // namespace moviekit
