// The streaming movie player of the kit on MPEG-1 files made by ffmpeg: what
// it reports, the pictures it draws following the clock (the sound clock,
// rendered in manual output mode; a fake wall clock for a movie without
// sound), the end, stopping and resuming, and its volume.
#include "MovieKitSupport.h"
#include "movie/CMovieDS.h"
#include "platform/movie/MoviePlayer.h"

#include <cmath>

using namespace moviekit;
using namespace movietest;

namespace {

// Movies with sound are driven by rendering the shared mixer, so their position is the sound
// played. Movies without sound follow a fake wall clock that the test installs. The base fixture's
// setup runs before Display(7), so the display is set up on top of what the base prepares.
class CMovieDSTest : public MovieKitTest
{
  protected:
    void SetUp() override
    {
        MovieKitTest::SetUp();
        Display(7);
    }
    // Opens a movie drawn 1:1 at (0, 0), so that back-plane points are
    // picture points.
    void Open(CMovieDS& movie, const std::string& file)
    {
        // An ASSERT inside a void helper only leaves the helper. A failed open lets the test go on
        // with an unopened movie, which its own checks then catch.
        ASSERT_EQ(movie.Open(Kit(file).c_str()), 0);
        movie.SetSize(640, 480, false);
    }
    // Renders the mixer in 10 ms steps, letting the decoder keep up.
    static void RenderMs(CMovieDS& movie, int ms)
    {
        // Steps are whole 10 ms blocks, so a request that is not a multiple of 10 rounds up: ms =
        // 25 renders at done = 0, 10 and 20, which is 30 ms.
        for (int done = 0; done < ms; done += 10) {
            movie.GetMoviePlayer()->WaitForDecoded(10000);
            // kRate / 100 is 441 frames, exactly 10 ms at 44,100 Hz. Positions after RenderMs
            // therefore land on whole milliseconds, for example 1000 after RenderMs(movie, 1000).
            Render(kRate / 100);
        }
    }
    // Returns the number of the picture drawn at (240, 120), inside the 320 x 240 picture, after
    // waiting for decoding and drawing all layers.
    int Shown(CMovieDS& movie)
    {
        movie.GetMoviePlayer()->WaitForDecoded(10000);
        DrawLayers();
        return PictureAt(240, 120);
    }
};

} // namespace

TEST_F(CMovieDSTest, ReportsItsSizeAndStreams)
{
    CMovieDS movie;
    Open(movie, GetFixtures().mpeg);
    EXPECT_TRUE(movie.HasVideo());
    EXPECT_TRUE(movie.HasAudio());
    EXPECT_TRUE(movie.GetDrawFlag());
    // The reported length is ffmpeg's duration in milliseconds, truncated toward zero by the int
    // cast.
    EXPECT_EQ(movie.GetLength(), static_cast<int>(ProbeVideo(GetFixtures().mpeg).duration * 1000));
    EXPECT_EQ(movie.GetCurrentPos(), 0);
    EXPECT_FALSE(movie.IsPlay());
    ASSERT_NE(movie.GetPlane(), nullptr);
    int w = 0, h = 0;
    movie.GetPlane()->GetSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    ASSERT_NE(movie.GetDIB(), nullptr);
    movie.GetDIB()->GetSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);

    CMovieDS silent;
    Open(silent, GetFixtures().mpegSilent);
    EXPECT_TRUE(silent.HasVideo());
    EXPECT_FALSE(silent.HasAudio());
    // Unlike the AVI player, a movie without sound refuses the volume, and GetVolume then reports
    // -1.
    EXPECT_EQ(silent.SetVolume(-100), -1);
    EXPECT_EQ(silent.GetVolume(), -1);

    CMovieDS sound;
    Open(sound, GetKitFixtures().soundOnly);
    EXPECT_FALSE(sound.HasVideo());
    EXPECT_TRUE(sound.HasAudio());
    // A sound-only file has no picture, so nothing is drawn and neither plane nor DIB exists.
    EXPECT_FALSE(sound.GetDrawFlag());
    EXPECT_EQ(sound.GetPlane(), nullptr);
    EXPECT_EQ(sound.GetDIB(), nullptr);
}

TEST_F(CMovieDSTest, AMovieThatDidNotOpenNeverPlays)
{
    const std::string missing = Kit(audiotest::WorkDir() + "/no-such-movie.mpg");
    for (const std::string& name : {missing, Kit(GetKitFixtures().notAMovie)}) {
        SCOPED_TRACE(name);
        CMovieDS movie;
        EXPECT_EQ(movie.Open(name.c_str()), -1);
        // The logged text ends with the exact name given to Open.
        EXPECT_EQ(LogMessages().back(), "メディアファイルが開けない " + name);
        EXPECT_EQ(movie.Play(), -1);
        EXPECT_FALSE(movie.IsPlay());
        // After a failed open every query returns -1 rather than a default such as 0.
        EXPECT_EQ(movie.GetCurrentPos(), -1);
        EXPECT_EQ(movie.GetLength(), -1);
        EXPECT_EQ(movie.Stop(), -1);
        EXPECT_EQ(movie.Replay(), -1);
        EXPECT_FALSE(movie.HasVideo());
    }
    // A failed open after a good one leaves nothing open.
    CMovieDS movie;
    Open(movie, GetFixtures().mpeg);
    ASSERT_EQ(movie.Play(), 0);
    // The failed open closes the movie that was playing, so it stops.
    EXPECT_EQ(movie.Open(missing.c_str()), -1);
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_EQ(movie.Open(nullptr), -1);
}

TEST_F(CMovieDSTest, PicturesFollowTheClock)
{
    const Probe probe = ProbeVideo(GetFixtures().mpeg);
    CMovieDS movie;
    Open(movie, GetFixtures().mpeg);
    ASSERT_EQ(movie.Play(), 0);
    EXPECT_TRUE(movie.IsPlay());
    int at = 0;
    for (int ms : {40, 200, 520, 1000, 1480}) {
        SCOPED_TRACE(ms);
        // Rendering only the difference keeps the total rendered equal to ms. The steps of 40,
        // 160, 320, 480 and 480 are all multiples of 10, so the position is exact.
        RenderMs(movie, ms - at);
        at = ms;
        EXPECT_EQ(movie.GetCurrentPos(), ms);
        EXPECT_EQ(Shown(movie), DueIndex(probe, ms));
        EXPECT_TRUE(IsLeftColour(80, 120));
    }
    // Without sound the wall clock drives it.
    platform::FakeClock clock(100);
    // From here the silent movie reads its position from this fake clock, which starts at 100.
    platform::SetClockSource(&clock);
    CMovieDS silent;
    Open(silent, GetFixtures().mpegSilent);
    ASSERT_EQ(silent.Play(), 0);
    for (int ms : {300, 900}) {
        clock.Advance(static_cast<DWORD>(ms - silent.GetCurrentPos()));
        EXPECT_EQ(silent.GetCurrentPos(), ms);
        EXPECT_EQ(Shown(silent), DueIndex(ProbeVideo(GetFixtures().mpegSilent), ms));
    }
}

TEST_F(CMovieDSTest, TheEndStopsIt)
{
    platform::FakeClock clock(100);
    platform::SetClockSource(&clock);
    {
        // Found by the drawing.
        CMovieDS movie;
        Open(movie, GetFixtures().mpegSilent);
        ASSERT_EQ(movie.Play(), 0);
        clock.Advance(1900);
        Shown(movie);
        EXPECT_TRUE(movie.IsPlay());
        // 300 ms more brings the clock to 2200 ms. The stop shows only after drawing, so Shown is
        // called up to ten times.
        clock.Advance(300);
        for (int i = 0; i < 10 && movie.IsPlay(); ++i)
            Shown(movie);
        EXPECT_FALSE(movie.IsPlay());
        // The last picture stays.
        EXPECT_EQ(Shown(movie), static_cast<int>(ProbeVideo(GetFixtures().mpegSilent).pts.size()) - 1);
    }
    // The sound-only movie ends through mixer rendering, so the real clock is restored.
    platform::SetClockSource(nullptr);
    {
        // Sound only: when its sound has played out.
        CMovieDS movie;
        Open(movie, GetKitFixtures().soundOnly);
        ASSERT_EQ(movie.Play(), 0);
        // At most 200 steps of 10 ms, which is 2 s of sound.
        for (int i = 0; i < 200 && movie.IsPlay(); ++i)
            RenderMs(movie, 10);
        EXPECT_FALSE(movie.IsPlay());
        EXPECT_GE(movie.GetCurrentPos(), 1000);
    }
}

TEST_F(CMovieDSTest, StopAndReplayResumeWithinOneFrame)
{
    const Probe probe = ProbeVideo(GetFixtures().mpeg);
    CMovieDS movie;
    Open(movie, GetFixtures().mpeg);
    ASSERT_EQ(movie.Play(), 0);
    RenderMs(movie, 1000);
    EXPECT_EQ(Shown(movie), DueIndex(probe, 1000));
    EXPECT_EQ(movie.Stop(), 0);
    EXPECT_FALSE(movie.IsPlay());
    const int stoppedAt = movie.GetCurrentPos();
    EXPECT_EQ(stoppedAt, 1000);
    EXPECT_TRUE(Silent(Render(kRate / 5)));
    EXPECT_EQ(movie.GetCurrentPos(), stoppedAt);
    // The extra Stop is counted, so the next Replay only cancels it. Resuming takes the second
    // Replay.
    EXPECT_EQ(movie.Stop(), -1); // not running; the pause count rises
    EXPECT_EQ(movie.Replay(), 0);
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_EQ(movie.Replay(), 0);
    EXPECT_TRUE(movie.IsPlay());
    EXPECT_EQ(movie.GetCurrentPos(), stoppedAt);
    RenderMs(movie, 40); // one picture's time
    EXPECT_EQ(movie.GetCurrentPos(), stoppedAt + 40);
    EXPECT_EQ(Shown(movie), DueIndex(probe, stoppedAt + 40));
    // Pause is Stop; Play starts from 0.
    EXPECT_EQ(movie.Pause(), 0);
    // Play restarts from 0 even right after a pause.
    EXPECT_EQ(movie.Play(), 0);
    EXPECT_EQ(movie.GetCurrentPos(), 0);
    RenderMs(movie, 40);
    EXPECT_EQ(Shown(movie), DueIndex(probe, 40));
    // A new position while running plays on from there.
    EXPECT_EQ(movie.SetCurrentPos(1500), 0);
    EXPECT_TRUE(movie.IsPlay());
    EXPECT_EQ(movie.GetCurrentPos(), 1500);
    RenderMs(movie, 20);
    EXPECT_EQ(Shown(movie), DueIndex(probe, 1520));
    EXPECT_EQ(movie.SetCurrentPos(-1), -1);
}

TEST_F(CMovieDSTest, VolumeInHundredthsOfADecibel)
{
    CMovieDS movie;
    Open(movie, GetFixtures().mpeg);
    EXPECT_EQ(movie.GetVolume(), 0);
    ASSERT_EQ(movie.Play(), 0);
    RenderMs(movie, 200);
    std::vector<std::int16_t> full;
    // Collects 30 blocks of 441 frames, which is 300 ms, after 200 ms already played.
    for (int i = 0; i < 30; ++i) {
        movie.GetMoviePlayer()->WaitForDecoded(10000);
        const auto part = Render(kRate / 100);
        full.insert(full.end(), part.begin(), part.end());
    }
    ASSERT_EQ(movie.SetVolume(-600), 0);
    EXPECT_EQ(movie.GetVolume(), -600);
    // The second 300 ms window starts 50 ms after the volume change.
    RenderMs(movie, 50);
    std::vector<std::int16_t> low;
    for (int i = 0; i < 30; ++i) {
        movie.GetMoviePlayer()->WaitForDecoded(10000);
        const auto part = Render(kRate / 100);
        low.insert(low.end(), part.begin(), part.end());
    }
    const double ratio = audiotest::Rms(low, 2, 0) / audiotest::Rms(full, 2, 0);
    // -600 hundredths of a decibel is -6 dB, an amplitude ratio of 10^(-600/2000) = 10^-0.3, about
    // 0.501.
    EXPECT_NEAR(ratio, std::pow(10.0, -600 / 2000.0), 0.01);
    // Outside -10000..0: refused, the volume kept.
    EXPECT_EQ(movie.SetVolume(100), 1);
    EXPECT_EQ(movie.GetVolume(), -600);
    // The first call returns 0 and a repeat with the same value returns 1.
    EXPECT_EQ(movie.SetLoopPlay(true), 0);
    EXPECT_EQ(movie.SetLoopPlay(true), 1);
    EXPECT_TRUE(movie.IsLoopPlay());
}
