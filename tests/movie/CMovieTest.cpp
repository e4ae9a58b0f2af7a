// The movie facade: the player it chooses, and the opening-movie sequence
// (open, stretched aspect-keeping centred 640 x 480, draw until it no longer
// plays) through it.
#include "MovieKitSupport.h"
#include "movie/CMovie.h"
#include "movie/CMovieAVI.h"
#include "movie/CMovieDS.h"
#include "movie/CMovieNull.h"
#include "platform/movie/MoviePlayer.h"

using namespace moviekit;
using namespace movietest;

namespace {

// The base fixture's setup runs before Display(7), so each test here starts on that display.
class CMovieTest : public MovieKitTest
{
  protected:
    void SetUp() override
    {
        MovieKitTest::SetUp();
        Display(7);
    }
};

} // namespace

TEST_F(CMovieTest, ThePlayerFollowsTheModeAndTheStreamingPlayersPresence)
{
    {
        CMovie movie;
        // With nothing changed, CMovie picks CMovieDS.
        EXPECT_NE(dynamic_cast<CMovieDS*>(movie.GetPlayer()), nullptr);
    }
    // Disabling the streaming player makes CMovie fall back to CMovieAVI, which still opens the
    // AVI fixture with a picture.
    platform::SetMoviePlayerDisabled(true);
    {
        CMovie movie;
        EXPECT_NE(dynamic_cast<CMovieAVI*>(movie.GetPlayer()), nullptr);
        ASSERT_EQ(movie.Open(Kit(GetFixtures().avi).c_str()), 0);
        EXPECT_TRUE(movie.HasVideo());
    }
    platform::SetMoviePlayerDisabled(false);
    // Mode 2 picks CMovieAVI even with the streaming player enabled again.
    CMovieBase::SetMovieMode(2);
    {
        CMovie movie;
        EXPECT_NE(dynamic_cast<CMovieAVI*>(movie.GetPlayer()), nullptr);
    }
    // Modes 0 and 7 give CMovieNull. Open and Play report success, yet nothing plays and every
    // query answers false, -1, null or -10000 for the volume.
    for (int mode : {0, 7}) {
        SCOPED_TRACE(mode);
        CMovieBase::SetMovieMode(mode);
        CMovie movie;
        EXPECT_NE(dynamic_cast<CMovieNull*>(movie.GetPlayer()), nullptr);
        EXPECT_EQ(movie.Open(Kit(GetFixtures().mpeg).c_str()), 0);
        EXPECT_EQ(movie.Play(), 0);
        EXPECT_FALSE(movie.IsPlay());
        EXPECT_FALSE(movie.HasVideo());
        EXPECT_FALSE(movie.HasAudio());
        EXPECT_EQ(movie.GetVolume(), -10000);
        EXPECT_EQ(movie.SetVolume(0), -1);
        EXPECT_EQ(movie.GetLength(), -1);
        EXPECT_EQ(movie.GetCurrentPos(), -1);
        EXPECT_EQ(movie.GetPlane(), nullptr);
        EXPECT_EQ(movie.GetDIB(), nullptr);
        // Its flags can be set like a player's.
        movie.GetDrawFlag() = true;
        movie.GetAspectFlag() = true;
        movie.GetCenterFlag() = true;
        EXPECT_TRUE(movie.GetDrawFlag());
        EXPECT_EQ(movie.SetLoopPlay(true), 0);
        EXPECT_TRUE(movie.IsLoopPlay());
    }
}

TEST_F(CMovieTest, TheOpeningMovieSequenceEndsWhenTheMovieEnds)
{
    for (bool avi : {false, true}) {
        SCOPED_TRACE(avi ? "avi" : "streaming");
        platform::SetMoviePlayerDisabled(avi);
        // Each pass gets its own fake clock, starting at 100 ms and installed as the clock source.
        // It is removed at the end of the pass, before the clock goes out of scope.
        platform::FakeClock clock(100);
        platform::SetClockSource(&clock);
        const std::string file = avi ? GetKitFixtures().aviSilent : GetFixtures().mpegSilent;
        CMovie movie;
        ASSERT_EQ(movie.Open(Kit(file).c_str()), 0);
        movie.SetSize(640, 480, true);
        movie.SetPos(0, 0);
        movie.GetAspectFlag() = true;
        movie.GetCenterFlag() = true;
        movie.GetDrawFlag() = true;
        ASSERT_EQ(movie.Play(), 0);
        int frames = 0;
        // Each pass draws the layers and moves the clock one 33 ms step. The 200-pass cap makes a
        // movie that never ends fail rather than hang.
        for (; frames < 200 && movie.IsPlay(); ++frames) {
            DrawLayers();
            clock.Advance(33);
            platform::SleepMs(0);
            // For the streaming player, the loop waits up to 10000 for its decoding before the
            // next pass; the AVI player gets no such wait.
            if (auto* ds = dynamic_cast<CMovieDS*>(movie.GetPlayer()))
                ds->GetMoviePlayer()->WaitForDecoded(10000);
        }
        EXPECT_FALSE(movie.IsPlay());
        // The expected lengths are 3000 ms for the AVI and 2000 ms for the streaming file. So at
        // least 3000 / 33 - 1 = 89 or 2000 / 33 - 1 = 59 passes, one below the length in 33 ms
        // steps.
        EXPECT_GE(frames, (avi ? 3000 : 2000) / 33 - 1);
        EXPECT_LT(frames, 200);
        // The picture covers the screen (4:3 into 4:3).
        EXPECT_TRUE(IsLeftColour(0, 0));
        EXPECT_FALSE(IsFill(639, 479));
        platform::SetClockSource(nullptr);
    }
}
