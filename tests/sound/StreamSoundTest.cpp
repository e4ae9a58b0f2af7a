#include "StreamTestSupport.h"
#include "sound/CStreamSound.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace soundtest;
using namespace streamtest;

namespace {

// Manual output, every mixer line at full volume (so frames pass through the
// mixer unchanged) and a clock that moves on every reading (the 25 ms fade of
// Stop takes no real time).
class StreamTest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        for (int line = 0; line < platform::kMixerLineCount; ++line)
            platform::SharedMixer().SetLineVolume(static_cast<platform::MixerLine>(line), 0xFFFF, 0xFFFF);
    }
    SteppingClock m_clock{1};
};

zeltLib::ztLongSound* PlayerOf(CStreamSound& sound)
{
    return dynamic_cast<zeltLib::ztLongSound*>(sound.GetPlayer());
}

bool Logged(const LogCapture& log, const std::string& line)
{
    for (const std::string& l : log.Lines())
        if (l == line) return true;
    return false;
}

} // namespace

// Looping streams played for 7 s come out as their frames repeated, frame
// for frame, and no write of the player thread reaches frames not yet played:
// 1.5 s through the WAVE reader (four loops; the ring turns almost twice), and
// 1 s through the media decoder's reader, whose read at the end of each loop
// comes up short (the rest is carried to the next write).
TEST_F(StreamTest, LoopingStreamRepeatsItsDataWithoutOverwritingUnplayedFrames)
{
    for (const std::size_t frames : {std::size_t{kRate * 3 / 2}, std::size_t{kRate}}) {
        SCOPED_TRACE(frames);
        const std::string file = NumberedWave("loop-" + std::to_string(frames) + ".wav", frames);
        auto* factory = new CheckingFactory();
        factory->mediaDecoder = frames == kRate;
        smart_ptr<CPCMReaderFactory> holder(factory);
        {
            CStreamSound sound;
            sound.SetPCMReaderFactory(holder);
            EXPECT_EQ(sound.SetLoopPlay(true), 0);
            ASSERT_EQ(sound.Open(file.c_str()), 0);
            const int length = static_cast<int>(frames * 1000 / kRate);
            EXPECT_EQ(sound.GetLength(), length);
            zeltLib::ztLongSound* player = PlayerOf(sound);
            ASSERT_NE(player, nullptr);
            factory->player = player;
            StreamRig rig(player);
            ASSERT_EQ(sound.Play(), 0);
            // Play returns with the buffer playing: a mix rendered at once
            // already holds the stream's first frames.
            const auto buffer = player->GetBuffer();
            EXPECT_TRUE(buffer && (buffer->Status() & platform::kStatusPlaying));
            ASSERT_TRUE(rig.Started());
            EXPECT_TRUE(player->IsNotifyReady());
            ASSERT_TRUE(rig.Advance(7 * kRate, kRate / 2));
            EXPECT_EQ(FirstMismatch(rig.out, 0, 0, frames, true, 7 * kRate), -1);
            EXPECT_TRUE(sound.IsPlay());
            EXPECT_EQ(sound.GetCurrentPos(), 7000 % length);
            factory->player = nullptr;
        }
        EXPECT_GE(factory->checks.load(), 10);
        EXPECT_EQ(factory->violations.load(), 0);
    }
}

// The writer's arithmetic: a write that would cross the end of the ring is
// cut there and the rest carried; when the reader then gives less than asked,
// that shortfall is carried as well, so nothing due is lost.
TEST_F(StreamTest, WriterCarriesTheCutAndTheShortfall)
{
    const std::size_t frames = 650000 / kFrameBytes;
    const std::string file = NumberedWave("writer.wav", frames);
    CPCMReaderFactory factory;
    zeltLib::IztPCMstream* reader = factory.CreateReader(file);
    ASSERT_NE(reader, nullptr);
    reader->SetLoop(false);
    {
        std::unique_ptr<zeltLib::ztStreamSoundHelper> writer(
            zeltLib::CreateStreamSoundHelper(CDirectSound::AddRef(), reader));
        CDirectSound::DelRef();
        const auto buffer = writer->CreateDirectSoundBuffer(4);
        ASSERT_TRUE(buffer);
        EXPECT_EQ(writer->GetBufferSize(), kRingBytes);
        EXPECT_TRUE(writer->Seek(0));
        EXPECT_EQ(writer->UpdateDirectSound(600000), 600000u);
        EXPECT_EQ(writer->GetWriteOffset(), 600000u);
        EXPECT_EQ(writer->GetCarry(), 0u);
        // 105,600 bytes of room before the end; the reader has 50,000 left.
        EXPECT_EQ(writer->UpdateDirectSound(200000), 50000u);
        EXPECT_EQ(writer->GetWriteOffset(), 650000u);
        EXPECT_EQ(writer->GetCarry(), 150000u);
        // The data went where it belongs.
        platform::LockRegion whole;
        ASSERT_EQ(buffer->Lock(0, 0, platform::kLockEntireBuffer, &whole), platform::AudioResult::Ok);
        std::int16_t last[2];
        std::memcpy(last, whole.first + 650000 - kFrameBytes, kFrameBytes);
        buffer->Unlock(whole);
        EXPECT_EQ(last[0], LeftOf(frames - 1));
        EXPECT_EQ(last[1], RightOf(frames - 1));
        // The next call asks for the carry too; the reader has nothing more.
        EXPECT_EQ(writer->UpdateDirectSound(1000), 0u);
        EXPECT_EQ(writer->GetCarry(), 151000u);
    }
    reader->Release();
}

// Without position notifications (they cannot be set) the player polls and
// the stream still comes out whole.
TEST_F(StreamTest, PlaysByPollingWithoutNotifications)
{
    const std::size_t frames = kRate * 3 / 2;
    const std::string file = NumberedWave("poll.wav", frames);
    LogCapture log("stream-poll");
    platform::MixerFaults faults;
    faults.failNotify = 1;
    platform::SharedMixer().SetFaults(faults);
    CStreamSound sound;
    sound.SetLoopPlay(true);
    ASSERT_EQ(sound.Open(file.c_str()), 0);
    zeltLib::ztLongSound* player = PlayerOf(sound);
    StreamRig rig(player);
    ASSERT_EQ(sound.Play(), 0);
    ASSERT_TRUE(rig.Started());
    EXPECT_FALSE(player->IsNotifyReady());
    EXPECT_TRUE(Logged(log, "SLongSound::open IdirectSoundNotify Setに失敗"));
    ASSERT_TRUE(rig.Advance(5 * kRate, kRate / 2));
    EXPECT_EQ(FirstMismatch(rig.out, 0, 0, frames, true, 5 * kRate), -1);
}

// A three-second stream that does not loop: the player thread stops the
// buffer and ends by itself once the position is within 100 ms of the end.
TEST_F(StreamTest, NonLoopingPlayerEndsByItself)
{
    const std::size_t frames = 3 * kRate;
    const std::string file = NumberedWave("three.wav", frames);
    zeltLib::ztLongSound player;
    ASSERT_TRUE(player.Open(file, false));
    EXPECT_EQ(player.GetLength(), 3000);
    StreamRig rig(&player);
    ASSERT_TRUE(player.Play());
    ASSERT_TRUE(rig.Started(frames * kFrameBytes));
    ASSERT_TRUE(rig.Advance(kRate * 285 / 100, kRate / 10));
    EXPECT_EQ(player.GetCurrentPos(), 2850);
    EXPECT_TRUE(player.IsPlay());
    EXPECT_TRUE(player.IsThreadRunning());
    ASSERT_TRUE(rig.Advance(kRate / 10, kRate / 10));
    EXPECT_TRUE(StreamRig::WaitFor([&] { return !player.IsThreadRunning(); }));
    EXPECT_FALSE(player.IsPlay());
    EXPECT_FALSE(player.GetBuffer()->Status() & platform::kStatusPlaying);
    EXPECT_EQ(FirstMismatch(rig.out, 0, 0, frames, false, kRate * 295 / 100), -1);
}

// The same stream through the sound interface: IsPlay turns false within
// 100 ms of the end, and the next Play starts again from the beginning.
TEST_F(StreamTest, StreamSoundEndsWithin100msOfItsEndAndPlaysAgainFromTheStart)
{
    const std::size_t frames = 3 * kRate;
    const std::string file = NumberedWave("three-sound.wav", frames);
    CStreamSound sound;
    ASSERT_EQ(sound.Open(file.c_str()), 0);
    zeltLib::ztLongSound* player = PlayerOf(sound);
    StreamRig rig(player);
    ASSERT_EQ(sound.Play(), 0);
    ASSERT_TRUE(rig.Started(frames * kFrameBytes));
    ASSERT_TRUE(rig.Advance(kRate * 285 / 100, kRate / 10));
    EXPECT_TRUE(sound.IsPlay());
    ASSERT_TRUE(rig.Advance(kRate / 10, kRate / 10));
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_FALSE(player->IsThreadRunning());
    EXPECT_EQ(sound.GetCurrentPos(), 3000);

    ASSERT_EQ(sound.Play(), 0);
    EXPECT_EQ(sound.GetCurrentPos(), 0);
    ASSERT_TRUE(rig.Started(frames * kFrameBytes));
    ASSERT_TRUE(rig.Advance(kRate / 2));
    EXPECT_EQ(FirstMismatch(rig.out, 0, 0, frames, false, kRate / 2), -1);
}

// Pause at 10.7 s keeps that position; Replay restarts the player from the
// whole second, 10.0 s.
TEST_F(StreamTest, PauseAt10_7sAndReplayResumesAt10s)
{
    const std::size_t frames = 12 * kRate;
    const std::string file = NumberedWave("twelve.wav", frames);
    CStreamSound sound;
    ASSERT_EQ(sound.Open(file.c_str()), 0);
    zeltLib::ztLongSound* player = PlayerOf(sound);
    StreamRig rig(player);
    EXPECT_EQ(sound.Replay(), 99);
    ASSERT_EQ(sound.Play(), 0);
    ASSERT_TRUE(rig.Started(frames * kFrameBytes));
    ASSERT_TRUE(rig.Advance(kRate * 107 / 10));
    EXPECT_EQ(sound.GetCurrentPos(), 10700);

    EXPECT_EQ(sound.Pause(), 0);
    EXPECT_FALSE(player->IsThreadRunning());
    EXPECT_TRUE(sound.IsPaused());
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_EQ(sound.GetCurrentPos(), 10700);
    EXPECT_EQ(sound.Pause(), 99);

    EXPECT_EQ(sound.Replay(), 0);
    EXPECT_FALSE(sound.IsPaused());
    ASSERT_TRUE(rig.Started((frames - 10 * kRate) * kFrameBytes));
    EXPECT_EQ(sound.GetCurrentPos(), 10000);
    ASSERT_TRUE(rig.Advance(kRate / 2));
    EXPECT_EQ(FirstMismatch(rig.out, 0, 10 * kRate, frames, false, kRate / 2), -1);
    EXPECT_EQ(sound.GetCurrentPos(), 10500);
    EXPECT_EQ(sound.Replay(), 99);
}

// Stop returns only once the player thread is gone, whether the stream was
// looping, waiting for its end, or had just begun; the next Play starts at 0.
TEST_F(StreamTest, StopReturnsAfterThePlayerThreadHasEnded)
{
    const std::size_t frames = 3 * kRate;
    const std::string file = NumberedWave("stop.wav", frames);
    const struct
    {
        bool loop;
        std::size_t render;
    } cases[] = {{true, kRate * 3 / 2}, {false, kRate * 285 / 100}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", rendered " << c.render);
        CStreamSound sound;
        sound.SetLoopPlay(c.loop);
        ASSERT_EQ(sound.Open(file.c_str()), 0);
        zeltLib::ztLongSound* player = PlayerOf(sound);
        StreamRig rig(player);
        ASSERT_EQ(sound.Play(), 0);
        ASSERT_TRUE(rig.Started(c.loop ? 0xFFFFFFFF : frames * kFrameBytes));
        ASSERT_TRUE(rig.Advance(c.render, kRate / 4));
        EXPECT_TRUE(player->IsThreadRunning());
        EXPECT_EQ(sound.Stop(), 1);
        EXPECT_FALSE(player->IsThreadRunning());
        EXPECT_FALSE(sound.IsPlay());
        EXPECT_EQ(sound.GetCurrentPos(), 0);

        ASSERT_EQ(sound.Play(), 0);
        ASSERT_TRUE(rig.Started(c.loop ? 0xFFFFFFFF : frames * kFrameBytes));
        ASSERT_TRUE(rig.Advance(kRate / 4));
        EXPECT_EQ(FirstMismatch(rig.out, 0, 0, frames, c.loop, kRate / 4), -1);
    }
}

// What a stream answers when it cannot play: no file, a file no reader takes,
// a ring buffer that cannot be made, no sound output at all.
TEST_F(StreamTest, StreamsThatCannotPlay)
{
    const std::string file = NumberedWave("fail.wav", kRate);
    const std::string missing = Kit(WorkDir() + "/stream/missing.wav");
    char createFailed[96];
    std::snprintf(createFailed, sizeof createFailed,
                  "ztStreamSoundHelper::CreateDirectSoundBufferのCreateSoundBuffer()で失敗！:%x",
                  static_cast<int>(platform::AudioResult::Failed));
    const struct Case
    {
        const char* what;
        std::string name;
        int failCreate;
        platform::OutputMode mode;
        int open, play;
        std::string logged;
    } cases[] = {
        {"no file", "", 0, platform::OutputMode::Manual, 1, 2, ""},
        {"missing file", missing, 0, platform::OutputMode::Manual, 1, 1,
         "CPCMReaderFactory::CreateReader Openできない-" + missing},
        {"no ring buffer", file, 1, platform::OutputMode::Manual, 0, 0, createFailed},
        {"no sound output", file, 0, platform::OutputMode::Missing, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::SetOutputMode(c.mode);
        LogCapture log(std::string("stream-fail-") + std::to_string(&c - cases));
        {
            CStreamSound sound;
            EXPECT_EQ(sound.Open(c.name.c_str()), c.open);
            platform::MixerFaults faults;
            faults.failCreate = c.failCreate;
            platform::SharedMixer().SetFaults(faults);
            EXPECT_EQ(sound.Play(), c.play);
            EXPECT_FALSE(PlayerOf(sound)->IsPlay());
            EXPECT_FALSE(sound.IsPlay());
            if (!c.logged.empty()) {
                EXPECT_TRUE(Logged(log, c.logged)) << log.Last();
            }
        }
        platform::SharedMixer().SetFaults({});
        platform::SetOutputMode(platform::OutputMode::Manual);
    }
}

// Frequency and volume of a playing stream: the ring buffer has no frequency
// control, so frequencies are refused (99 Hz before anything is asked of it);
// the volume reaches the buffer, and Stop gives it back after its fade.
TEST_F(StreamTest, FrequencyAndVolumeOfAPlayingStream)
{
    const std::string file = NumberedWave("controls.wav", kRate);
    CStreamSound sound;
    sound.SetLoopPlay(true);
    ASSERT_EQ(sound.Open(file.c_str()), 0);
    zeltLib::ztLongSound* player = PlayerOf(sound);
    EXPECT_EQ(player->GetFrequency(), -1);
    EXPECT_EQ(player->SetFrequency(22050), 1);
    EXPECT_EQ(sound.SetVolume(-600), 1); // kept for the buffer to come
    ASSERT_EQ(sound.Play(), 0);
    EXPECT_EQ(sound.GetVolume(), -600);
    EXPECT_EQ(player->SetFrequency(99), 2);
    EXPECT_EQ(player->SetFrequency(100001), 2);
    EXPECT_EQ(player->GetFrequency(), -2);
    LONG volume = 0;
    player->GetBuffer()->GetVolume(&volume);
    EXPECT_EQ(volume, -600);
    EXPECT_EQ(sound.Stop(), 1);
    EXPECT_EQ(sound.GetVolume(), -600);
}

// Under a clock that moves only when told (the run harness's), the fade's busy
// wait moves it: Stop ends after the fade's 25 ms without sleeping.
TEST_F(StreamTest, StopEndsUnderAClockThatMovesOnlyWhenTold)
{
    const std::string file = NumberedWave("fake-clock.wav", kRate);
    CStreamSound sound;
    sound.SetLoopPlay(true);
    ASSERT_EQ(sound.Open(file.c_str()), 0);
    ASSERT_EQ(sound.Play(), 0);
    platform::FakeClock clock(3000);
    platform::SetClockSource(&clock);
    const int result = sound.Stop();
    platform::SetClockSource(nullptr);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(clock.Spun(), 25u);
    EXPECT_EQ(clock.NowMs() - clock.Slept(), 3025u);
    EXPECT_FALSE(sound.IsPlay());
}
