// CD audio on a fake disc: the ranges asked of the drive, the completion
// notice that loops or stops the player, and the failures of each step; on
// this machine's production drive system, the failed open.
#include "SoundTestSupport.h"
#include "app/AppWindow.h"
#include "platform/window/Window.h"
#include "platform/cd/FakeCdAudio.h"
#include "screen/ScreenTestSupport.h"
#include "sound/CCDDA.h"

#include <gtest/gtest.h>

using platform::FakeCdAudio;
using platform::MakeMsf;
using namespace soundtest;
using screentest::BodyApp;
using screentest::RunInApp;

namespace {

// The end position the drive receives when a range runs to the end of the disc: playing through
// track 12, or PlayDW with 0xFFFFFFFF as its end, both arrive as this value.
constexpr DWORD kToEnd = platform::CdAudioDrive::kToEnd;

// Twelve tracks; track 1 of 4:28 puts track 2 at 4:30 (after the 2 s lead-in).
const std::vector<DWORD> kTwelve = {MakeMsf(4, 28, 0),  MakeMsf(3, 10, 5), MakeMsf(2, 0, 0),
                                    MakeMsf(3, 33, 74), MakeMsf(1, 0, 1),  MakeMsf(4, 4, 4),
                                    MakeMsf(0, 30, 0),  MakeMsf(5, 0, 0),  MakeMsf(2, 22, 22),
                                    MakeMsf(3, 45, 10), MakeMsf(1, 1, 1),  MakeMsf(2, 2, 2)};

// MSF arithmetic done here from the disc's description: frames of 1/75 s.
DWORD Frames(DWORD msf)
{
    // Reads minutes from the low byte, seconds from the next and frames from the third, the layout
    // this file takes MakeMsf to build. Example: MakeMsf(4, 28, 0) gives (4 * 60 + 28) * 75 =
    // 20100 frames.
    return ((msf & 0xFF) * 60 + ((msf >> 8) & 0xFF)) * 75 + ((msf >> 16) & 0xFF);
}
DWORD Msf(DWORD frames)
{
    // The inverse of Frames: 20250 frames is 270 s, which packs back as 4 minutes, 30 seconds, 0
    // frames.
    return MakeMsf(static_cast<int>(frames / 75 / 60), static_cast<int>(frames / 75 % 60),
                   static_cast<int>(frames % 75));
}
DWORD Start(int track)
{
    // 150 frames is the 2 s lead-in, so track 1 starts at 0:02:00.
    DWORD at = 150;
    for (int i = 1; i < track; ++i)
        at += Frames(kTwelve[static_cast<std::size_t>(i - 1)]);
    return Msf(at);
}
DWORD LengthMs(int track)
{
    // Integer division can round down, and the + 1 keeps an advance of this many ms at or past the
    // track's end. Track 3 is 2:00:00, which is 9000 frames, 120000 ms, so this returns 120001.
    return Frames(kTwelve[static_cast<std::size_t>(track - 1)]) * 1000 / 75 + 1;
}

class CDDATest : public SoundTest
{
  protected:
    // The fake discs live on each test's stack, so the drive system is cleared before the base
    // teardown. A later test then cannot reach a disc that no longer exists.
    void TearDown() override
    {
        platform::SetCdAudioSystem(nullptr);
        SoundTest::TearDown();
    }
    // The test body runs as an application with a window, whose hook list
    // the player joins and whose queue the notices reach.
    static void InApp(const std::function<void(BodyApp&)>& body) { RunInApp(body); }
};

} // namespace

// The drive is asked to play from the first track's start to the start of the track after the
// last. When the last track is 12 there is no next track, and the range runs to kToEnd. The notice
// window is always the application's window.
TEST_F(CDDATest, PlayAsksTheDriveForTheTracksRange)
{
    struct Case
    {
        int first, last;
        int result;
        DWORD from, to;
    };
    const Case cases[] = {
        {3, 3, 0, Start(3), Start(4)}, {12, 12, 0, Start(12), kToEnd},    {1, 12, 0, Start(1), kToEnd},
        {2, 5, 0, Start(2), Start(6)}, {11, 11, 0, Start(11), Start(12)}, {1, 11, 0, Start(1), Start(12)},
    };
    InApp([&](BodyApp&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
            // Each case gets a new disc, so its PlayCalls holds only that case's request.
            FakeCdAudio disc("D", kTwelve);
            platform::SetCdAudioSystem(&disc);
            CCDDA cd;
            EXPECT_EQ(cd.Play(c.first, c.last), c.result);
            ASSERT_EQ(disc.PlayCalls().size(), 1u);
            EXPECT_EQ(disc.PlayCalls()[0].from, c.from);
            EXPECT_EQ(disc.PlayCalls()[0].to, c.to);
            EXPECT_EQ(disc.PlayCalls()[0].window, GetAppHWnd());
            EXPECT_TRUE(cd.IsPlay());
            EXPECT_EQ(cd.GetTrackCount(), 12);
            platform::SetCdAudioSystem(nullptr);
        }
    });
}

TEST_F(CDDATest, TracksPastTheDiscAreRefusedWithTheirMessage)
{
    InApp([&](BodyApp&) {
        FakeCdAudio disc("D", kTwelve);
        platform::SetCdAudioSystem(&disc);
        // A track past 12, or a first track of 0 or below, gives 2 and the same message. None of
        // these reaches the drive, as the check after the loop shows.
        for (auto range : {std::pair{13, 13}, std::pair{3, 13}, std::pair{0, 3}, std::pair{-4, 2}}) {
            LogCapture log("cd-range");
            CCDDA cd;
            EXPECT_EQ(cd.Play(range.first, range.second), 2);
            EXPECT_EQ(log.Last(), "CCDDA::Playで再生トラックが最大トラック数を超えています");
            EXPECT_FALSE(cd.IsPlay());
        }
        EXPECT_TRUE(disc.PlayCalls().empty());
    });
}

TEST_F(CDDATest, MsfPositionsInSeconds)
{
    // Frames are dropped rather than rounded: 40 or 74 frames add nothing, and 3:20 is 200 s.
    EXPECT_EQ(CCDDA::MSFToSeconds(MakeMsf(3, 20, 40)), 200);
    EXPECT_EQ(CCDDA::MSFToSeconds(MakeMsf(0, 0, 74)), 0);
    EXPECT_EQ(CCDDA::MSFToSeconds(MakeMsf(74, 59, 0)), 4499);
}

TEST_F(CDDATest, TheEndOfTheRangeLoopsOrStops)
{
    InApp([&](BodyApp& app) {
        for (bool loop : {true, false}) {
            SCOPED_TRACE(loop ? "loop" : "once");
            FakeCdAudio disc("D", kTwelve);
            platform::SetCdAudioSystem(&disc);
            CCDDA cd;
            cd.SetLoopPlay(loop);
            ASSERT_EQ(cd.PlayTrack(3), 0);
            // Just before the end nothing happens.
            disc.Advance(LengthMs(3) - 30);
            app.PumpMessage();
            EXPECT_TRUE(cd.IsPlay());
            EXPECT_EQ(disc.PlayCalls().size(), 1u);
            // The remaining 30 ms reach the end, and the disc stops at once. Its completion notice
            // only acts on the player when the queue is pumped.
            disc.Advance(30);
            EXPECT_FALSE(disc.IsPlaying());
            app.PumpMessage();
            if (loop) {
                ASSERT_EQ(disc.PlayCalls().size(), 2u);
                // Looping replays the same range, from track 3's start to track 4's start.
                EXPECT_EQ(disc.PlayCalls()[1].from, Start(3));
                EXPECT_EQ(disc.PlayCalls()[1].to, Start(4));
                EXPECT_TRUE(disc.IsPlaying());
                EXPECT_TRUE(cd.IsPlay());
                // And again, through the second notice.
                disc.Advance(LengthMs(3));
                app.PumpMessage();
                EXPECT_EQ(disc.PlayCalls().size(), 3u);
            } else {
                EXPECT_EQ(disc.PlayCalls().size(), 1u);
                EXPECT_FALSE(cd.IsPlay());
            }
            platform::SetCdAudioSystem(nullptr);
        }
    });
}

TEST_F(CDDATest, OtherNoticesAreNotTheEnd)
{
    InApp([&](BodyApp& app) {
        FakeCdAudio disc("D", kTwelve);
        platform::SetCdAudioSystem(&disc);
        CCDDA cd;
        ASSERT_EQ(cd.Play(12, 12), 0);
        const HWND window = GetAppHWnd();
        // Another device's success, and this device's supersede, abort and failure.
        platform::PostMessage(window, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 77);
        // Superseded, aborted and failed notices for the player's own device neither stop it nor
        // call the drive's stop.
        for (WPARAM how :
             {platform::MCI_NOTIFY_SUPERSEDED, platform::MCI_NOTIFY_ABORTED, platform::MCI_NOTIFY_FAILURE})
            platform::PostMessage(window, MM_MCINOTIFY, how, 1);
        app.PumpMessage();
        EXPECT_TRUE(cd.IsPlay());
        EXPECT_EQ(disc.StopCalls(), 0);
        // Track 12 plays to the end of the disc.
        disc.Advance(LengthMs(12));
        app.PumpMessage();
        EXPECT_FALSE(cd.IsPlay());
        EXPECT_EQ(disc.Position(), disc.DiscEndMsf());
    });
}

TEST_F(CDDATest, StopCloseAndTheRangeOfPositions)
{
    InApp([&](BodyApp&) {
        FakeCdAudio disc("D", kTwelve);
        platform::SetCdAudioSystem(&disc);
        CCDDA cd;
        {
            LogCapture log("cd-stop-closed");
            // Before Open, Stop, PlayDW and Replay each return 1 without touching the drive.
            EXPECT_EQ(cd.Stop(), 1);
            EXPECT_EQ(log.Last(), "CCDDA::Stopが、Openされていないのに呼び出されました");
            EXPECT_EQ(cd.PlayDW(Start(2), Start(3), false), 1);
            EXPECT_EQ(log.Last(), "CCDDA::PlayDWが、Openされていないのに呼び出されました");
            EXPECT_EQ(cd.Replay(), 1);
        }
        ASSERT_EQ(cd.Open("d"), 0);
        // After Open with nothing playing, Stop returns 2 and sends no stop to the drive.
        EXPECT_EQ(cd.Stop(), 2);
        EXPECT_EQ(disc.StopCalls(), 0);
        // A range of positions; from == to plays nothing.
        EXPECT_EQ(cd.PlayDW(Start(5), Start(5), false), 0);
        EXPECT_TRUE(disc.PlayCalls().empty());
        // An end of 0xFFFFFFFF reaches the drive as kToEnd.
        EXPECT_EQ(cd.PlayDW(Start(5), 0xFFFFFFFFu, false), 0);
        ASSERT_EQ(disc.PlayCalls().size(), 1u);
        EXPECT_EQ(disc.PlayCalls()[0].to, kToEnd);
        EXPECT_EQ(cd.Stop(), 0);
        EXPECT_EQ(disc.StopCalls(), 1);
        EXPECT_FALSE(disc.IsPlaying());
        // Nothing pauses, so Replay has nothing to resume.
        EXPECT_EQ(cd.Replay(), 0);
        EXPECT_EQ(disc.PlayCalls().size(), 1u);
        // Close stops a playing disc and releases the drive.
        ASSERT_EQ(cd.PlayTrack(4), 0);
        // Closing twice returns 0 both times. The second Close has no drive left to release.
        EXPECT_EQ(cd.Close(), 0);
        EXPECT_FALSE(cd.IsPlay());
        EXPECT_FALSE(disc.IsPlaying());
        EXPECT_EQ(disc.OpenDrives(), 0);
        EXPECT_EQ(cd.Close(), 0);
    });
}

TEST_F(CDDATest, TrackTimesAndDiscPositions)
{
    InApp([&](BodyApp&) {
        FakeCdAudio disc("D", kTwelve);
        platform::SetCdAudioSystem(&disc);
        CCDDA cd;
        DWORD pos = 0;
        int track = 0, h = 0, m = 0, s = 0, ms = 0;
        // Both conversions return -1 until the disc's table has been read by Open.
        EXPECT_EQ(cd.TrackTimeToPos(pos, 2, 0, 1, 5, 0), -1);
        EXPECT_EQ(cd.PosToTrackTime(MakeMsf(5, 0, 0), track, h, m, s, ms), -1);
        ASSERT_EQ(cd.Open(), 0);
        ASSERT_EQ(Start(2), MakeMsf(4, 30, 0));
        // Track 2 starts at 4:30, so 1:05 into it is 5:35. The 999 ms do not show in the position.
        ASSERT_EQ(cd.TrackTimeToPos(pos, 2, 0, 1, 5, 999), 0);
        EXPECT_EQ(pos, MakeMsf(5, 35, 0));
        // PosToTrackTime reports the track and the disc position itself, 5:35, not the 1:05 within
        // track 2.
        ASSERT_EQ(cd.PosToTrackTime(pos, track, h, m, s, ms), 0);
        EXPECT_EQ(track, 2);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(m, 5);
        EXPECT_EQ(s, 35);
        EXPECT_EQ(ms, 0);
        // Past the track's length (3:10), past the disc, before track 1.
        EXPECT_EQ(cd.TrackTimeToPos(pos, 2, 0, 3, 11, 0), -1);
        EXPECT_EQ(cd.TrackTimeToPos(pos, 13, 0, 0, 0, 0), -1);
        EXPECT_EQ(cd.TrackTimeToPos(pos, 0, 0, 0, 0, 0), -1);
        // 0:01:00 lies inside the lead-in before track 1's start at 0:02:00. It succeeds with
        // track 0.
        ASSERT_EQ(cd.PosToTrackTime(MakeMsf(0, 1, 0), track, h, m, s, ms), 0);
        EXPECT_EQ(track, 0);
    });
}

// Each reading step after the drive opens fails with its own code, 2 to 5, and logs only its own
// line. The player ends closed, with no drive left open.
TEST_F(CDDATest, EveryStepOfOpenThatFailsClosesWithItsMessage)
{
    struct Case
    {
        const char* name;
        FakeCdAudio::Faults faults;
        int result;
        const char* message;
    };
    FakeCdAudio::Faults count, length, start, trackLength;
    count.failTrackCount = true;
    length.failDiscLength = true;
    start.failTrackStart = 5;
    trackLength.failTrackLength = 7;
    const Case cases[] = {
        {"count", count, 2, "CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_NUMBER_OF_TRACKS)に失敗"},
        {"length", length, 3, "CCDDA::OpenでMCI_STATUS_ITEM(MCI_STATUS_LENGTH)に失敗"},
        {"start", start, 4, "CCDDA::OpenでMCI_STATUS(MCI_STATUS_POSITION)に失敗"},
        {"track length", trackLength, 5, "CCDDA::OpenでMCI_STATUS(MCI_STATUS_LENGTH)に失敗"},
    };
    InApp([&](BodyApp&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            FakeCdAudio disc("D", kTwelve);
            disc.SetFaults(c.faults);
            platform::SetCdAudioSystem(&disc);
            LogCapture log("cd-open");
            CCDDA cd;
            EXPECT_EQ(cd.Open(), c.result);
            EXPECT_EQ(log.Lines(), std::vector<std::string>{c.message});
            EXPECT_FALSE(cd.IsOpen());
            EXPECT_EQ(disc.OpenDrives(), 0);
            platform::SetCdAudioSystem(nullptr);
        }
        // A drive that claims more tracks than a disc holds is not read.
        FakeCdAudio many("D", std::vector<DWORD>(100, MakeMsf(0, 10, 0)));
        platform::SetCdAudioSystem(&many);
        CCDDA cd;
        EXPECT_EQ(cd.Open(), 2);
        EXPECT_FALSE(cd.IsOpen());
    });
}

TEST_F(CDDATest, AMissingDriveGetsTwoAttemptsAndOneMessage)
{
    InApp([&](BodyApp&) {
        FakeCdAudio disc("D", kTwelve);
        platform::SetCdAudioSystem(&disc);
        LogCapture log("cd-missing");
        CCDDA cd;
        // A drive letter the fake does not know fails both open attempts but logs a single line.
        EXPECT_EQ(cd.Open("E"), 1);
        EXPECT_EQ(disc.OpenAttempts(), 2);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{"CCDDA::OpenでMCI_OPENに失敗"});
        EXPECT_FALSE(cd.IsOpen());
        // Play tries the stored drive again.
        EXPECT_EQ(cd.Play(3, 3), 1);
        EXPECT_EQ(disc.OpenAttempts(), 4);
        EXPECT_EQ(log.Last(), "CCDDA::Playで、Openに失敗。");
        // The second attempt succeeds after a failed first one.
        FakeCdAudio::Faults once;
        once.failOpen = 1;
        disc.SetFaults(once);
        // The first attempt fails and the second succeeds, bringing the total to 6.
        EXPECT_EQ(cd.Open("D"), 0);
        EXPECT_EQ(disc.OpenAttempts(), 6);
        // An open player that opens again has a single attempt.
        FakeCdAudio::Faults again;
        again.failOpen = 1;
        disc.SetFaults(again);
        // Reopening an open player makes one attempt, bringing the total to 7. When it fails the
        // player is left closed.
        EXPECT_EQ(cd.Open("D"), 1);
        EXPECT_EQ(disc.OpenAttempts(), 7);
        EXPECT_FALSE(cd.IsOpen());
        // A play the drive refuses.
        FakeCdAudio::Faults refuse;
        refuse.failPlay = 1;
        disc.SetFaults(refuse);
        // A refused play returns 3 and leaves nothing playing.
        EXPECT_EQ(cd.Play(3, 3), 3);
        EXPECT_EQ(log.Last(), "CCDDA::PlayでMCI_PLAYに失敗");
        EXPECT_FALSE(cd.IsPlay());
    });
}

TEST_F(CDDATest, ThisMachineHasNoDrive)
{
    // The test runs only where the production drive system reports no CD drive letters. No fake is
    // installed, so Open, PlayTrack and Close all reach the production system.
    if (!platform::CdAudioDriveLetters().empty()) GTEST_SKIP() << "this machine has a CD drive";
    InApp([&](BodyApp&) {
        LogCapture log("cd-none");
        CCDDA cd;
        EXPECT_EQ(cd.Open(), 1);
        EXPECT_EQ(log.Last(), "CCDDA::OpenでMCI_OPENに失敗");
        EXPECT_EQ(cd.PlayTrack(3), 1);
        EXPECT_EQ(log.Last(), "CCDDA::Playで、Openに失敗。");
        EXPECT_FALSE(cd.IsPlay());
        // Close of a player that never opened returns 0.
        EXPECT_EQ(cd.Close(), 0);
    });
}
