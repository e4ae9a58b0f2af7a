// The AVI player of the kit on an MPEG-4 AVI made by ffmpeg (160 x 120, 15
// pictures a second, 3 s, 16-bit mono sound at 22,050 Hz): pictures follow
// the player's clock (a fake wall clock), each sample is decoded once, Stop
// and Replay go on from where they stopped in picture and sound (ffmpeg's
// own decoding of the sound is the reference), and the failures of Open.
#include "MovieKitSupport.h"
#include "movie/CMovie.h"
#include "movie/CMovieAVI.h"
#include "movie/CMovieAVIAUDIO.h"
#include "platform/audio/Mixer.h"
#include "platform/movie/MovieFile.h"

using namespace moviekit;
using namespace movietest;

namespace {

constexpr int kFps = 15;

class CMovieAVITest : public MovieKitTest
{
  protected:
    void SetUp() override
    {
        MovieKitTest::SetUp();
        Display(7);
        platform::SetClockSource(&m_clock);
    }
    // Opens a movie drawn 1:1 at (0, 0).
    void Open(CMovieAVI& movie, const std::string& file)
    {
        ASSERT_EQ(movie.Open(Kit(file).c_str()), 0);
        movie.SetSize(640, 480, false);
        movie.GetDrawFlag() = true;
    }
    int Shown()
    {
        DrawLayers();
        return PictureAt(120, 60);
    }
    // The bytes of the sound buffer from offset, n of them.
    static std::vector<BYTE> BufferBytes(CMovieAVI& movie, DWORD offset, DWORD n)
    {
        platform::SoundBuffer* buffer = movie.GetAudio()->GetBuffer();
        platform::LockRegion r;
        if (buffer == nullptr || buffer->Lock(offset, n, 0, &r) != platform::AudioResult::Ok) return {};
        std::vector<BYTE> bytes(r.first, r.first + r.firstBytes);
        bytes.insert(bytes.end(), r.second, r.second + r.secondBytes);
        buffer->Unlock(r);
        return bytes;
    }
    // ffmpeg's decoding of the sound from frame `first` (2 bytes a frame), n bytes.
    static std::vector<BYTE> Reference(std::size_t first, std::size_t n)
    {
        const std::vector<BYTE> all = audiotest::ReadFile(GetFixtures().aviPcm);
        if (2 * first + n > all.size()) return {};
        return std::vector<BYTE>(all.begin() + static_cast<long>(2 * first),
                                 all.begin() + static_cast<long>(2 * first + n));
    }

    platform::FakeClock m_clock{10000};
};

} // namespace

TEST_F(CMovieAVITest, ReportsItsStreamsAndLength)
{
    CMovieAVI movie;
    Open(movie, GetFixtures().avi);
    EXPECT_TRUE(movie.HasVideo());
    EXPECT_TRUE(movie.HasAudio());
    const int samples = static_cast<int>(ProbeVideo(GetFixtures().avi).pts.size());
    EXPECT_EQ(movie.GetLength(), samples * 1000 / kFps);
    ASSERT_NE(movie.GetPlane(), nullptr);
    int w = 0, h = 0;
    movie.GetPlane()->GetSize(&w, &h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_EQ(movie.SetLoopPlay(true), 0);
    EXPECT_EQ(movie.SetLoopPlay(true), 1);
}

TEST_F(CMovieAVITest, FifteenFramesASecondShowSample15AtOneSecondDecodingEachSampleOnce)
{
    CMovieAVI movie;
    Open(movie, GetFixtures().avi);
    ASSERT_EQ(movie.Play(), 0);
    EXPECT_TRUE(movie.IsPlay());
    // Every 33 ms up to 2990 ms, about two draws per picture interval.
    for (int ms = 0; ms <= 2990; ms += 33) {
        m_clock.Advance(static_cast<DWORD>(ms - movie.GetCurrentPos()));
        ASSERT_EQ(movie.GetCurrentPos(), ms);
        ASSERT_EQ(Shown(), ms * kFps / 1000) << ms;
        EXPECT_TRUE(IsLeftColour(20, 60));
    }
    EXPECT_EQ(movie.GetFile()->FramesDecoded(), 45u);
    // And after a jump back, at one second: sample 15.
    ASSERT_EQ(movie.SetCurrentPos(1000), 0);
    EXPECT_EQ(Shown(), 15);
    const std::uint64_t decoded = movie.GetFile()->FramesDecoded();
    m_clock.Advance(60); // still sample 15
    EXPECT_EQ(Shown(), 15);
    ASSERT_NE(movie.GetDIB(), nullptr);
    EXPECT_EQ(movie.GetFile()->FramesDecoded(), decoded);
}

TEST_F(CMovieAVITest, StopAtTwoSecondsThenReplayGoesOnInPictureAndSound)
{
    CMovieAVI movie;
    Open(movie, GetFixtures().avi);
    ASSERT_EQ(movie.Play(), 0);
    // Play fills the buffer from the start of the sound.
    EXPECT_EQ(BufferBytes(movie, 0, 4410), Reference(0, 4410));
    EXPECT_FALSE(Silent(Render(kRate / 5)));
    m_clock.Advance(2000 - static_cast<DWORD>(movie.GetCurrentPos()));
    EXPECT_EQ(Shown(), 30);
    EXPECT_EQ(movie.Stop(), 0);
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_EQ(movie.GetCurrentPos(), 2000);
    m_clock.Advance(700);
    EXPECT_EQ(movie.GetCurrentPos(), 2000);
    EXPECT_TRUE(Silent(Render(kRate / 10)));
    EXPECT_EQ(movie.Replay(), 0);
    EXPECT_TRUE(movie.IsPlay());
    EXPECT_EQ(movie.GetCurrentPos(), 2000);
    // The sound from 2000 ms: frame 44,100 of the reference.
    EXPECT_EQ(BufferBytes(movie, 0, 4410), Reference(2000 * 22050 / 1000, 4410));
    m_clock.Advance(100);
    EXPECT_EQ(Shown(), 2100 * kFps / 1000);
    EXPECT_FALSE(Silent(Render(kRate / 10)));
    // A second Replay does nothing; Play starts from 0.
    EXPECT_EQ(movie.Replay(), 0);
    EXPECT_EQ(movie.GetCurrentPos(), 2100);
    EXPECT_EQ(movie.Play(), 0);
    EXPECT_EQ(movie.GetCurrentPos(), 0);
}

TEST_F(CMovieAVITest, TheThreadRefillsWhatWasPlayed)
{
    // The audio thread works in real time.
    platform::SetClockSource(nullptr);
    CMovieAVI movie;
    Open(movie, GetFixtures().avi);
    ASSERT_EQ(movie.Play(), 0);
    const DWORD size = movie.GetAudio()->GetBuffer()->Size();
    ASSERT_EQ(size, 2u * 22050 * 4);
    // 7/8 is filled at the start; one second played makes room for more.
    const DWORD filled = size / 8 * 7;
    for (int i = 0; i < 10; ++i)
        Render(kRate / 10);
    const std::vector<BYTE> expected = Reference(filled / 2, size - filled);
    std::vector<BYTE> seen;
    for (int i = 0; i < 500 && seen != expected; ++i) {
        platform::SleepMs(10);
        seen = BufferBytes(movie, filled, size - filled);
    }
    EXPECT_TRUE(seen == expected);
}

TEST_F(CMovieAVITest, TheEndOfTheVideoStopsTheMovie)
{
    CMovieAVI movie;
    Open(movie, GetFixtures().avi);
    ASSERT_EQ(movie.Play(), 0);
    m_clock.Advance(2999);
    EXPECT_TRUE(movie.IsPlay());
    m_clock.Advance(1);
    EXPECT_FALSE(movie.IsPlay());
    EXPECT_EQ(Shown(), 44);
    EXPECT_TRUE(Silent(Render(kRate / 10)));
}

TEST_F(CMovieAVITest, WithoutSoundTheVolumeIsKept)
{
    CMovieAVI movie;
    Open(movie, GetKitFixtures().aviSilent);
    EXPECT_TRUE(movie.HasVideo());
    EXPECT_FALSE(movie.HasAudio());
    EXPECT_EQ(movie.SetVolume(-300), -1);
    EXPECT_EQ(movie.GetVolume(), -300);
    ASSERT_EQ(movie.Play(), 0);
    m_clock.Advance(1000);
    EXPECT_EQ(Shown(), 15);

    // With sound the buffer's volume.
    CMovieAVI loud;
    Open(loud, GetFixtures().avi);
    EXPECT_EQ(loud.GetVolume(), 0);
    EXPECT_EQ(loud.SetVolume(-1500), 0);
    EXPECT_EQ(loud.GetVolume(), -1500);
}

TEST_F(CMovieAVITest, OpenFailuresAreLoggedAndTheMovieNeverPlays)
{
    struct Case
    {
        std::string file;
        const char* message;
    };
    const Case cases[] = {
        {audiotest::WorkDir() + "/no-such-movie.avi", "CMovieAVI::Open AviFile Open Error"},
        {GetKitFixtures().notAMovie, "CMovieAVI::Open AviFile Open Error"},
        {GetKitFixtures().soundOnly, "CMovieAVI::Open StreamOpenError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CMovieAVI movie;
        EXPECT_EQ(movie.Open(Kit(c.file).c_str()), -1);
        EXPECT_EQ(LogMessages().back(), c.message);
        EXPECT_EQ(movie.Play(), -1);
        EXPECT_FALSE(movie.IsPlay());
        EXPECT_EQ(movie.Stop(), 0);
        EXPECT_EQ(movie.Replay(), 0);
        EXPECT_FALSE(movie.IsPlay());
        EXPECT_TRUE(Silent(Render(kRate / 10)));
    }
    CMovieAVI movie;
    EXPECT_EQ(movie.Open(""), -1);
    EXPECT_EQ(movie.Open(nullptr), -1);
}
