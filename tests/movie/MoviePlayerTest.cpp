// The movie player on an MPEG-1 file with MP2 sound made by ffmpeg. The sound
// is pulled through the shared mixer in manual output mode, so the clock moves
// exactly by the frames the test renders; without sound a fake clock drives it.
#include "MovieFixtures.h"
#include "platform/Clock.h"
#include "platform/audio/SoundDevice.h"
#include "platform/movie/MoviePlayer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace movietest;

namespace {

// Output frames per second that all frame counts here are built from, e.g. 40 ms is 40 * 44100 /
// 1000 = 1764 frames.
constexpr std::size_t kRate = 44100;

// Every test runs in manual output mode, so the shared mixer, and with it the sound clock, moves
// only when a test calls Render.
class MoviePlayerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Saved before the switch so TearDown can put back whatever mode the process had; the
        // field's default is overwritten here.
        m_saved = GetOutputMode();
        SetOutputMode(OutputMode::Manual);
    }
    void TearDown() override
    {
        // Tests point the clock source at a FakeClock that lives in the test body, so it is
        // cleared before the next test reads the clock.
        SetClockSource(nullptr);
        SetOutputMode(m_saved);
    }

    // Returns null when opening fails, recording the error text as a test failure; on success it
    // also expects WaitForDecoded(10000) to succeed, so the first Update finds decoded pictures.
    static std::unique_ptr<MoviePlayer> Open(const std::string& path)
    {
        std::string error;
        auto player = MoviePlayer::Open(path, &error);
        EXPECT_TRUE(player) << error;
        if (player) {
            EXPECT_TRUE(player->WaitForDecoded(10000));
        }
        return player;
    }

    // Renders `frames` of output in 10 ms steps, letting the decoder keep up.
    static std::vector<std::int16_t> Render(MoviePlayer& player, std::size_t frames)
    {
        // Interleaved stereo: two samples per frame.
        std::vector<std::int16_t> out(2 * frames);
        for (std::size_t done = 0; done < frames;) {
            // 441 frames are 10 ms at kRate; the last step takes what is left, e.g. 1000 frames
            // render as 441, 441 and 118.
            const std::size_t n = std::min<std::size_t>(441, frames - done);
            // Waiting before each step lets the decoder get ahead of the mixer; its result is not
            // checked here.
            player.WaitForDecoded(10000);
            SharedMixer().Render(out.data() + 2 * done, n);
            done += n;
        }
        return out;
    }

    // True only when every sample is zero; an empty vector also counts as silent.
    static bool Silent(const std::vector<std::int16_t>& s)
    {
        for (std::int16_t v : s)
            if (v != 0) return false;
        return true;
    }

    OutputMode m_saved = OutputMode::Device;
};

} // namespace

// A player that was opened but not run reports the fixture's size and both streams; the expected
// duration is the probe's seconds truncated to whole milliseconds, and Update before Run draws
// nothing.
TEST_F(MoviePlayerTest, ReportsSizeStreamsAndDuration)
{
    auto player = Open(GetFixtures().mpeg);
    ASSERT_TRUE(player);
    const Probe probe = ProbeVideo(GetFixtures().mpeg);
    EXPECT_TRUE(player->HasVideo());
    EXPECT_TRUE(player->HasAudio());
    EXPECT_EQ(player->Width(), 320);
    EXPECT_EQ(player->Height(), 240);
    EXPECT_EQ(player->DurationMs(), static_cast<DWORD>(probe.duration * 1000));
    EXPECT_FALSE(player->IsRunning());
    EXPECT_EQ(player->PositionMs(), 0u);
    Plane plane(320, 240, kFormat565);
    EXPECT_EQ(player->Update(plane.target), MovieUpdate::NotRunning);
}

TEST_F(MoviePlayerTest, PicturesFollowTheSoundClock)
{
    auto player = Open(GetFixtures().mpeg);
    ASSERT_TRUE(player);
    const Probe probe = ProbeVideo(GetFixtures().mpeg);
    Plane plane(320, 240, kFormatBgrx32);
    player->Run();
    std::size_t rendered = 0;
    for (int ms : {40, 200, 520, 1000, 1500, 1900}) {
        SCOPED_TRACE(ms);
        // Render gets only the difference from the previous checkpoint, e.g. 520 ms is 22932
        // frames in total, of which 8820 were already rendered for 200 ms.
        const std::size_t to = static_cast<std::size_t>(ms) * kRate / 1000;
        Render(*player, to - rendered);
        rendered = to;
        EXPECT_EQ(player->PositionMs(), static_cast<DWORD>(ms));
        // The first Update after the clock moved draws the due picture; a second one with no time
        // passed must report SameFrame.
        ASSERT_EQ(player->Update(plane.target), MovieUpdate::NewFrame);
        EXPECT_EQ(PictureNumber(plane.target), DueIndex(probe, ms));
        // The left half of the picture has a fixed colour, so one point checks the conversion into
        // this plane format.
        const Rgb left = ReadPixel(plane.target, 80, 120);
        EXPECT_NEAR(left.r, kLeftR, 6);
        EXPECT_NEAR(left.g, kLeftG, 6);
        EXPECT_NEAR(left.b, kLeftB, 6);
        EXPECT_EQ(player->Update(plane.target), MovieUpdate::SameFrame);
    }
}

TEST_F(MoviePlayerTest, TheEndIsReported)
{
    // The fake clock only matters once the sound has run out; it stands still until Advance.
    FakeClock clock(1000);
    SetClockSource(&clock);
    auto player = Open(GetFixtures().mpeg);
    ASSERT_TRUE(player);
    Plane plane(320, 240, kFormatRgb24);
    player->Run();
    // 19 steps of 100 ms of sound, each moving the clock far enough for a new picture.
    for (int step = 0; step < 19; ++step) {
        Render(*player, kRate / 10);
        EXPECT_EQ(player->Update(plane.target), MovieUpdate::NewFrame);
    }
    EXPECT_FALSE(player->AtEnd());
    // Past the end of the sound the clock runs on the (fake) wall clock until
    // the last picture's time is over.
    Render(*player, kRate);
    // The second of mixer output goes past the end of the sound, and advancing the fake clock by
    // 1000 then covers the last picture's time.
    clock.Advance(1000);
    MovieUpdate u = MovieUpdate::NewFrame;
    // Pictures still due may be drawn first, so Update is called up to 10 times until it stops
    // reporting NewFrame.
    for (int i = 0; i < 10 && u == MovieUpdate::NewFrame; ++i)
        u = player->Update(plane.target);
    EXPECT_EQ(u, MovieUpdate::EndOfStream);
    EXPECT_TRUE(player->AtEnd());
    // EndOfStream repeats, and the plane keeps the last picture, index pts.size() - 1.
    EXPECT_EQ(player->Update(plane.target), MovieUpdate::EndOfStream);
    EXPECT_EQ(PictureNumber(plane.target), static_cast<int>(ProbeVideo(GetFixtures().mpeg).pts.size()) - 1);
}

TEST_F(MoviePlayerTest, StopAndResumeWithinOneFrame)
{
    auto player = Open(GetFixtures().mpeg);
    ASSERT_TRUE(player);
    const Probe probe = ProbeVideo(GetFixtures().mpeg);
    Plane plane(320, 240, kFormatBgrx32);
    player->Run();
    Render(*player, kRate);
    ASSERT_EQ(player->Update(plane.target), MovieUpdate::NewFrame);
    const int shown = PictureNumber(plane.target);
    player->Stop();
    EXPECT_FALSE(player->IsRunning());
    const DWORD stoppedAt = player->PositionMs();
    // kRate frames are exactly 1000 ms of sound clock.
    EXPECT_EQ(stoppedAt, 1000u);

    // Stopped: no sound, the clock stands, nothing is drawn.
    EXPECT_TRUE(Silent(Render(*player, kRate / 2)));
    EXPECT_EQ(player->PositionMs(), stoppedAt);
    EXPECT_EQ(player->Update(plane.target), MovieUpdate::NotRunning);

    // Resume where it stopped (seek to the saved position, run).
    ASSERT_TRUE(player->Seek(stoppedAt));
    player->Run();
    // kRate / 25 = 1764 frames = 40 ms, hence 1000 + 40 = 1040.
    const auto sound = Render(*player, kRate / 25); // one picture's time
    EXPECT_GT(audiotest::Rms(sound, 2, 0), 1000.0);
    EXPECT_EQ(player->PositionMs(), 1040u);
    // SameFrame is allowed when the picture due at 1040 is the one already drawn; either way the
    // plane must end up showing the picture due at 1040.
    if (player->Update(plane.target) == MovieUpdate::NewFrame) {
        EXPECT_GE(PictureNumber(plane.target), shown);
        EXPECT_LE(PictureNumber(plane.target), shown + 1);
    }
    EXPECT_EQ(PictureNumber(plane.target), DueIndex(probe, 1040));
}

TEST_F(MoviePlayerTest, SeekShowsThePictureDueThere)
{
    auto player = Open(GetFixtures().mpeg);
    ASSERT_TRUE(player);
    const Probe probe = ProbeVideo(GetFixtures().mpeg);
    Plane plane(320, 240, kFormatBgr24);
    // Seeks go forward and back; Stop comes first each time, and the position equals the target
    // before Run.
    for (DWORD ms : {1500u, 300u, 1020u}) {
        SCOPED_TRACE(ms);
        player->Stop();
        ASSERT_TRUE(player->Seek(ms));
        EXPECT_EQ(player->PositionMs(), ms);
        player->Run();
        Render(*player, 441); // 10 ms
        ASSERT_EQ(player->Update(plane.target), MovieUpdate::NewFrame);
        EXPECT_EQ(PictureNumber(plane.target), DueIndex(probe, ms + 10));
    }
}

TEST_F(MoviePlayerTest, VolumeIsInHundredthsOfADecibel)
{
    auto player = Open(GetFixtures().mpeg);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->GetVolume(), 0);
    player->Run();
    // The level with no attenuation, measured on the left channel past its first 0.1 s, is the
    // reference for the gains.
    const double full = audiotest::Rms(Render(*player, kRate / 2), 2, 0, kRate / 10);
    const std::pair<LONG, double> cases[] = {
        {-600, std::pow(10.0, -600 / 2000.0)}, {-2000, 0.1}, {-10000, 0.0}};
    for (auto [volume, gain] : cases) {
        SCOPED_TRACE(volume);
        player->Stop();
        ASSERT_TRUE(player->Seek(0));
        ASSERT_TRUE(player->SetVolume(volume));
        EXPECT_EQ(player->GetVolume(), volume);
        player->Run();
        const double level = audiotest::Rms(Render(*player, kRate / 2), 2, 0, kRate / 10);
        // The extra 1.0 lets the -10000 case, expected 0, pass with rounding left in the samples.
        EXPECT_NEAR(level, full * gain, full * 0.01 + 1.0);
    }
    // Values above 0 and below -10000 are rejected and leave the last accepted volume in place.
    EXPECT_FALSE(player->SetVolume(1));
    EXPECT_FALSE(player->SetVolume(-10001));
    EXPECT_EQ(player->GetVolume(), -10000);
}

TEST_F(MoviePlayerTest, WithoutSoundTheWallClockDrives)
{
    FakeClock clock(5000);
    SetClockSource(&clock);
    // Both cases leave the player without sound: a file with no sound stream, or the sound fixture
    // with output mode Missing.
    struct Case
    {
        const char* name;
        std::string file;
        OutputMode mode;
    } cases[] = {
        {"no sound stream", GetFixtures().mpegSilent, OutputMode::Manual},
        {"no sound output", GetFixtures().mpeg, OutputMode::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOutputMode(c.mode);
        auto player = Open(c.file);
        ASSERT_TRUE(player);
        const Probe probe = ProbeVideo(c.file);
        EXPECT_FALSE(player->HasAudio());
        Plane plane(320, 240, kFormatRgbx32);
        player->Run();
        for (int ms : {0, 500, 1000}) {
            EXPECT_EQ(player->PositionMs(), static_cast<DWORD>(ms));
            ASSERT_TRUE(player->WaitForDecoded(10000));
            // A negative index means no picture is due yet at that time.
            const int due = DueIndex(probe, ms);
            if (due < 0) {
                // The file starts with its sound; the first picture comes a little later.
                EXPECT_EQ(player->Update(plane.target), MovieUpdate::SameFrame) << ms;
            } else {
                ASSERT_EQ(player->Update(plane.target), MovieUpdate::NewFrame) << ms;
                EXPECT_EQ(PictureNumber(plane.target), due) << ms;
            }
            clock.Advance(500);
        }
        // After Stop the position stays where three advances left it (1500) even though the fake
        // clock moves on.
        player->Stop();
        clock.Advance(500);
        EXPECT_EQ(player->PositionMs(), 1500u);
    }
}

TEST_F(MoviePlayerTest, BadTargetsAndFilesFailCleanly)
{
    auto player = Open(GetFixtures().mpeg);
    ASSERT_TRUE(player);
    player->Run();
    // Update must fail on a plane smaller than the movie's 320 x 240 and on an 8-bit palette
    // plane.
    Plane small(160, 120, kFormat565);
    Plane palette(320, 240, kFormatPalette8);
    EXPECT_EQ(player->Update(small.target), MovieUpdate::Failed);
    EXPECT_EQ(player->Update(palette.target), MovieUpdate::Failed);

    const std::string text = audiotest::WorkDir() + "/not-a-movie.mpg";
    {
        std::ofstream out(text);
        out << "not a movie at all\n";
    }
    // Both a missing path and a text file must fail to open and fill the error text.
    for (const std::string& path : {audiotest::WorkDir() + "/missing.mpg", text}) {
        std::string error;
        EXPECT_FALSE(MoviePlayer::Open(path, &error)) << path;
        EXPECT_FALSE(error.empty());
    }
}
