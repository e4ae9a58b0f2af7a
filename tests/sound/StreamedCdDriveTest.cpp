// CD audio read from a disc's digital audio: a disc in memory stands for the
// drive, the player plays through the streaming drive into the mixer's CD
// line, and its end reaches the player as the completion notice. The
// machine's own drives are tried where there are any.
#include "SoundTestSupport.h"
#include "fakes/LogCapture.h"
#include "platform/audio/SoundDevice.h"
#include "platform/cd/StreamedCdDrive.h"
#include "screen/ScreenTestSupport.h"
#include "sound/CCDDA.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using platform::MakeMsf;
using platform::MixerLine;
using namespace soundtest;
using screentest::BodyApp;
using screentest::RunInApp;

namespace {

constexpr int kFrames = platform::kCdSectorFrames;

// The sample of channel c at frame f of sector s, different everywhere.
std::int16_t Sample(int s, int f, int c)
{
    return static_cast<std::int16_t>((s * 131 + f * 3 + c * 1000) % 20000 - 10000);
}

// A disc: tracks of the given lengths (sectors) and kinds, from sector 0.
struct MemoryDisc
{
    std::vector<int> lengths;
    std::vector<bool> audio;
    std::atomic<bool> readable{true}; // false: the tray open, the drive gone
    std::atomic<int> failFrom{-1};    // sectors from here cannot be read
    std::atomic<int> sectorsRead{0};
};

class MemoryRom : public platform::CdRom
{
  public:
    explicit MemoryRom(MemoryDisc* disc) : m_lpDisc(disc) {}
    bool ReadToc(platform::CdToc* toc) override
    {
        if (!m_lpDisc->readable) return false;
        toc->starts = {0};
        for (int n : m_lpDisc->lengths)
            toc->starts.push_back(toc->starts.back() + n);
        toc->audio = m_lpDisc->audio;
        return true;
    }
    bool ReadAudio(std::int32_t sector, int count, std::int16_t* out) override
    {
        for (int i = 0; i < count; ++i) {
            const int s = sector + i;
            if (!m_lpDisc->readable || (m_lpDisc->failFrom >= 0 && s >= m_lpDisc->failFrom)) return false;
            for (int f = 0; f < kFrames; ++f) {
                *out++ = Sample(s, f, 0);
                *out++ = Sample(s, f, 1);
            }
        }
        m_lpDisc->sectorsRead += count;
        return true;
    }

  private:
    MemoryDisc* m_lpDisc;
};

// The drive system of the test: drive "D:" holds the disc.
class MemoryDrives : public platform::CdAudioSystem
{
  public:
    explicit MemoryDrives(MemoryDisc* disc) : m_lpDisc(disc) {}
    std::unique_ptr<platform::CdAudioDrive> Open(char letter) override
    {
        if (letter != '\0' && letter != 'D') return nullptr;
        auto drive = platform::StreamedCdDrive::Open(std::make_unique<MemoryRom>(m_lpDisc), m_nId++);
        last = drive.get();
        return drive;
    }
    std::string DriveLetters() override { return "D"; }
    // The drive opened last (the player keeps it).
    platform::StreamedCdDrive* last = nullptr;

  private:
    MemoryDisc* m_lpDisc;
    UINT m_nId = 1;
};

class StreamedCdTest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        platform::SharedMixer().GetLineVolume(MixerLine::Master, &m_saved[0][0], &m_saved[0][1]);
        platform::SharedMixer().GetLineVolume(MixerLine::CompactDisc, &m_saved[1][0], &m_saved[1][1]);
        platform::SharedMixer().SetLineVolume(MixerLine::Master, 0xFFFF, 0xFFFF);
        platform::SharedMixer().SetLineVolume(MixerLine::CompactDisc, 0xFFFF, 0xFFFF);
    }
    void TearDown() override
    {
        platform::SetCdAudioSystem(nullptr);
        platform::SharedMixer().SetLineVolume(MixerLine::Master, m_saved[0][0], m_saved[0][1]);
        platform::SharedMixer().SetLineVolume(MixerLine::CompactDisc, m_saved[1][0], m_saved[1][1]);
        SoundTest::TearDown();
    }
    // Waits until the drive's play has read its range (all of them here fit
    // the buffer) and checks the disc gave n sectors in all.
    static void WaitRead(MemoryDrives& drives, MemoryDisc& disc, int n)
    {
        ASSERT_NE(drives.last, nullptr);
        ASSERT_TRUE(drives.last->WaitBuffered(10000));
        EXPECT_EQ(disc.sectorsRead, n);
    }
    WORD m_saved[2][2] = {};
};

} // namespace

TEST_F(StreamedCdTest, TheTableOfContentsInMsf)
{
    // Tracks of 4:28, 0:01:10 and 0:00:05 (frames of 1/75 s).
    MemoryDisc disc;
    disc.lengths = {(4 * 60 + 28) * 75, 75 + 10, 5};
    disc.audio = {true, true, true};
    auto drive = platform::StreamedCdDrive::Open(std::make_unique<MemoryRom>(&disc), 7);
    ASSERT_NE(drive, nullptr);
    EXPECT_EQ(drive->DeviceId(), 7u);
    DWORD v = 0;
    ASSERT_TRUE(drive->TrackCount(&v));
    EXPECT_EQ(v, 3u);
    struct Case
    {
        int track;
        DWORD start, length;
    };
    // Track 1 starts after the 2-second lead-in.
    const Case cases[] = {{1, MakeMsf(0, 2, 0), MakeMsf(4, 28, 0)},
                          {2, MakeMsf(4, 30, 0), MakeMsf(0, 1, 10)},
                          {3, MakeMsf(4, 31, 10), MakeMsf(0, 0, 5)}};
    for (const Case& k : cases) {
        ASSERT_TRUE(drive->TrackStart(k.track, &v));
        EXPECT_EQ(v, k.start) << k.track;
        ASSERT_TRUE(drive->TrackLength(k.track, &v));
        EXPECT_EQ(v, k.length) << k.track;
    }
    EXPECT_FALSE(drive->TrackStart(4, &v));
    EXPECT_FALSE(drive->TrackLength(0, &v));
    ASSERT_TRUE(drive->DiscLength(&v));
    EXPECT_EQ(v, MakeMsf(4, 29, 15));
    // No disc (the tray open): the drive does not open.
    disc.readable = false;
    EXPECT_EQ(platform::StreamedCdDrive::Open(std::make_unique<MemoryRom>(&disc), 8), nullptr);
}

// Play (2, 3) on a disc of four tracks: the sectors of tracks 2 and 3 are
// heard on the CD line, then silence, and the notice stops the player.
TEST_F(StreamedCdTest, TracksTwoToThreeAreHeardOnTheCdLineAndEndWithTheNotice)
{
    MemoryDisc disc;
    disc.lengths = {10, 12, 8, 5};
    disc.audio = {true, true, true, true};
    MemoryDrives drives(&disc);
    platform::SetCdAudioSystem(&drives);
    RunInApp([&](BodyApp& app) {
        CCDDA cd;
        ASSERT_EQ(cd.Play(2, 3), 0);
        EXPECT_TRUE(cd.IsPlay());
        WaitRead(drives, disc, 20);
        const std::vector<std::int16_t> out = Render(20 * kFrames + 500);
        for (int s = 10; s < 30; ++s)
            for (int f = 0; f < kFrames; f += 7) {
                const std::size_t i = 2 * (static_cast<std::size_t>(s - 10) * kFrames + f);
                ASSERT_EQ(out[i], Sample(s, f, 0)) << "sector " << s << " frame " << f;
                ASSERT_EQ(out[i + 1], Sample(s, f, 1)) << "sector " << s << " frame " << f;
            }
        for (std::size_t i = 2 * 20 * kFrames; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0) << i;
        app.PumpMessage();
        EXPECT_FALSE(cd.IsPlay());

        // With the loop flag the notice starts the range again; the CD line's
        // volume, not the wave line's, carries it.
        platform::SharedMixer().SetLineVolume(MixerLine::Wave, 0, 0);
        cd.SetLoopPlay(true);
        ASSERT_EQ(cd.Play(4, 4), 0);
        WaitRead(drives, disc, 25);
        Render(5 * kFrames);
        app.PumpMessage();
        EXPECT_TRUE(cd.IsPlay());
        WaitRead(drives, disc, 30);
        std::vector<std::int16_t> again = Render(kFrames);
        EXPECT_EQ(again[0], Sample(30, 0, 0));
        platform::SharedMixer().SetLineVolume(MixerLine::CompactDisc, 0, 0);
        again = Render(kFrames);
        EXPECT_EQ(again[2], 0);
        platform::SharedMixer().SetLineVolume(MixerLine::Wave, 0xFFFF, 0xFFFF);
        EXPECT_EQ(cd.Stop(), 0);
    });
}

TEST_F(StreamedCdTest, DataDiscsOpenTraysAndDrivesGoneWhilePlaying)
{
    RunInApp([&](BodyApp& app) {
        {
            // Only data: the disc opens, nothing plays.
            MemoryDisc disc;
            disc.lengths = {100};
            disc.audio = {false};
            MemoryDrives drives(&disc);
            platform::SetCdAudioSystem(&drives);
            LogCapture log("cd-data");
            CCDDA cd;
            EXPECT_EQ(cd.Play(1, 1), 3);
            EXPECT_EQ(log.Last(), "CCDDA::PlayでMCI_PLAYに失敗");
            EXPECT_FALSE(cd.IsPlay());
        }
        {
            // A data track after the audio: the range ends where it starts.
            MemoryDisc disc;
            disc.lengths = {4, 50};
            disc.audio = {true, false};
            MemoryDrives drives(&disc);
            platform::SetCdAudioSystem(&drives);
            CCDDA cd;
            ASSERT_EQ(cd.Play(1, 2), 0);
            WaitRead(drives, disc, 4);
            Render(6 * kFrames);
            app.PumpMessage();
            EXPECT_EQ(disc.sectorsRead, 4);
            EXPECT_FALSE(cd.IsPlay());
        }
        {
            // The tray open: both attempts fail.
            MemoryDisc disc;
            disc.lengths = {10};
            disc.audio = {true};
            disc.readable = false;
            MemoryDrives drives(&disc);
            platform::SetCdAudioSystem(&drives);
            LogCapture log("cd-open-tray");
            CCDDA cd;
            EXPECT_EQ(cd.Open("D"), 1);
            EXPECT_EQ(log.Lines(), std::vector<std::string>{"CCDDA::OpenでMCI_OPENに失敗"});
        }
        {
            // The drive taken away while track 1 plays: what was read is
            // heard, the failure notice does not end the player, and the next
            // play fails.
            MemoryDisc disc;
            disc.lengths = {20, 10};
            disc.audio = {true, true};
            disc.failFrom = 8;
            MemoryDrives drives(&disc);
            platform::SetCdAudioSystem(&drives);
            LogCapture log("cd-gone");
            CCDDA cd;
            ASSERT_EQ(cd.Play(1, 1), 0);
            WaitRead(drives, disc, 8);
            disc.readable = false;
            const std::vector<std::int16_t> out = Render(10 * kFrames);
            EXPECT_EQ(out[2 * 7 * kFrames], Sample(7, 0, 0));
            EXPECT_EQ(out[2 * 8 * kFrames], 0);
            app.PumpMessage();
            EXPECT_TRUE(cd.IsPlay());
            EXPECT_EQ(cd.Play(1, 1), 3);
            EXPECT_EQ(log.Last(), "CCDDA::PlayでMCI_PLAYに失敗");
        }
    });
}

// The machine's drives, where there are any: Play (2, 3) of the disc in the
// first drive is heard on the CD line.
TEST_F(StreamedCdTest, OnTheMachinesFirstDrive)
{
    const std::string letters = platform::CdAudioDriveLetters();
    if (letters.empty()) GTEST_SKIP() << "this machine has no CD drive";
    RunInApp([&](BodyApp&) {
        CCDDA cd;
        if (cd.Open(std::string(1, letters[0])) != 0)
            GTEST_SKIP() << "no readable disc in drive " << letters[0];
        if (cd.GetTrackCount() < 3) GTEST_SKIP() << "the disc has fewer than 3 tracks";
        ASSERT_EQ(cd.Play(2, 3), 0);
        bool heard = false;
        for (int i = 0; i < 500 && !heard; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (std::int16_t v : Render(441))
                heard = heard || v != 0;
        }
        EXPECT_TRUE(heard);
        EXPECT_EQ(cd.Stop(), 0);
    });
}
