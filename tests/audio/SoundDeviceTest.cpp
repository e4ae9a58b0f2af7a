/*
 * Checks how the sound device depends on the global output mode. In Manual mode, buffers can only
 * be created after Initialize, and the test itself advances the shared mixer. In Missing mode, no
 * device exists. In Device mode, a tone is played through SDL's disk driver into a raw file, whose
 * length, pitch and level are then measured here and by sox. Each test holds a ModeGuard so that
 * the output mode it sets is undone when the test ends.
 */
#include "AudioTestUtil.h"
#include "platform/Clock.h"
#include "platform/audio/SoundDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;
using namespace audiotest;

namespace {
struct ModeGuard
{
    // Captured when the guard is constructed, so the guard must be declared before any
    // SetOutputMode call.
    OutputMode saved = GetOutputMode();
    ~ModeGuard() { SetOutputMode(saved); }
};
} // namespace

TEST(SoundDevice, BuffersNeedAnInitialisedDevice)
{
    ModeGuard guard;
    SetOutputMode(OutputMode::Manual);
    AudioResult r = AudioResult::Failed;
    auto device = SoundDevice::Create(&r);
    ASSERT_EQ(r, AudioResult::Ok);
    ASSERT_TRUE(device);
    BufferDesc desc{400, kBufferCtrlVolume, MakePcmFormat(2, 44100, 16)};
    std::shared_ptr<SoundBuffer> buffer;
    // Before Initialize, creation is refused and the out pointer stays empty.
    EXPECT_EQ(device->CreateBuffer(desc, &buffer), AudioResult::Uninitialized);
    EXPECT_FALSE(buffer);
    ASSERT_EQ(device->Initialize(), AudioResult::Ok);
    ASSERT_EQ(device->CreateBuffer(desc, &buffer), AudioResult::Ok);
    std::shared_ptr<SoundBuffer> copy;
    EXPECT_EQ(device->DuplicateBuffer(*buffer, &copy), AudioResult::Ok);

    // Manual output: only the test moves the shared mixer.
    buffer->Play(false);
    // Starts nonzero so that the zero check proves GetCurrentPosition wrote the value.
    DWORD play = 1;
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 0u);
    std::vector<std::int16_t> out(2 * 50);
    // Fifty stereo 16-bit frames are 50 × 2 × 2 = 200 bytes, so the play cursor should advance
    // from 0 to 200 inside the 400-byte buffer.
    SharedMixer().Render(out.data(), 50);
    buffer->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 200u);
}

TEST(SoundDevice, AMachineWithoutSoundHasNoDevice)
{
    ModeGuard guard;
    SetOutputMode(OutputMode::Missing);
    AudioResult r = AudioResult::Ok;
    EXPECT_FALSE(SoundDevice::Create(&r));
    EXPECT_EQ(r, AudioResult::NoDriver);
}

// The whole output path: a tone played through the SDL device under the disk
// driver appears in the captured file at its pitch and level.
TEST(SoundDevice, PlayedToneIsCapturedByTheDiskDriver)
{
    ModeGuard guard;
    SetOutputMode(OutputMode::Device);
    const std::string capture = WorkDir() + "/capture.raw";
    // Removes any earlier capture so the file read later holds only this run's output.
    std::remove(capture.c_str());
    const char* savedDriver = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because a later setenv may overwrite the memory that getenv returned.
    const std::string driver = savedDriver ? savedDriver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    {
        auto device = SoundDevice::Create(nullptr);
        ASSERT_TRUE(device);
        ASSERT_EQ(device->Initialize(), AudioResult::Ok);
        // Half a second of 1 kHz at 22,050 Hz mono, played at -600 (gain 0.501).
        const auto tone = Tone16(1000, 22050, 11025, 1, 20000);
        std::shared_ptr<SoundBuffer> buffer;
        ASSERT_EQ(
            device->CreateBuffer(
                {static_cast<DWORD>(tone.size()), kBufferCtrlVolume, MakePcmFormat(1, 22050, 16)}, &buffer),
            AudioResult::Ok);
        LockRegion r;
        ASSERT_EQ(buffer->Lock(0, 0, kLockEntireBuffer, &r), AudioResult::Ok);
        // A lock from offset 0 over the entire buffer gives it all as the first region, so one
        // copy fills it.
        std::memcpy(r.first, tone.data(), r.firstBytes);
        buffer->Unlock(r);
        buffer->SetVolume(-600);
        buffer->Play(false);
        // Waits up to 300 × 10 ms = 3 s for the half-second tone to stop playing.
        for (int i = 0; i < 300 && (buffer->Status() & kStatusPlaying); ++i)
            SleepMs(10);
        EXPECT_FALSE(buffer->Status() & kStatusPlaying);
        // Gives the driver time to write the tail to the file before the device is destroyed at
        // the end of the scope.
        SleepMs(100);
    }
    if (savedDriver) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");

    const auto samples = ToSamples(ReadFile(capture));
    ASSERT_GT(samples.size(), 2u * 22050);
    // The tone's stretch: from the first to the last clearly non-silent frame.
    std::size_t first = samples.size(), last = 0;
    // Scans only the left channel; 1000 separates the tone (peak near 20000 × 0.501 ≈ 10000) from
    // silence.
    for (std::size_t i = 0; i < samples.size() / 2; ++i)
        if (std::abs(samples[2 * i]) > 1000) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, last);
    EXPECT_NEAR(static_cast<double>(last - first), 22050.0, 50.0); // half a second at 44,100 Hz
    const std::vector<std::int16_t> toneOnly(samples.begin() + 2 * first, samples.begin() + 2 * last);
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_NEAR(MeasurePitch(toneOnly, 2, ch, 44100), 1000.0, 1.0);
        // A sine of amplitude 20000 has an RMS of 20000/√2 ≈ 14142, so this ratio is the applied
        // gain.
        EXPECT_NEAR(Rms(toneOnly, 2, ch) / (20000 / std::sqrt(2.0)), 0.501, 0.01);
    }
    // sox agrees on the level: RMS amplitude of the capture's tone stretch.
    const std::string cut = WorkDir() + "/capture-tone.raw";
    {
        std::ofstream out(cut, std::ios::binary);
        out.write(reinterpret_cast<const char*>(toneOnly.data()),
                  static_cast<std::streamsize>(toneOnly.size() * 2));
    }
    const std::string stats = WorkDir() + "/capture-stats.txt";
    const std::string command =
        "sox -t raw -r 44100 -e signed -b 16 -c 2 '" + cut + "' -n stat 2> '" + stats + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(stats);
    std::string line;
    double rms = -1;
    while (std::getline(in, line))
        if (line.rfind("RMS     amplitude:", 0) == 0) rms = std::stod(line.substr(18));
    // sox gives amplitude relative to full scale (32768), so the reference is 20000/32768/√2 ≈
    // 0.432. If the line is missing, rms stays at -1 and the check fails.
    EXPECT_NEAR(rms / (20000 / 32768.0 / std::sqrt(2.0)), 0.501, 0.01);
}
