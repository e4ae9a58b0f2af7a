#include "SoundTestSupport.h"
#include "sound/CSound.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace soundtest;

// The whole program's path: a tone file loaded through CSound and played by
// the SDL output under the disk driver appears in the captured output at its
// pitch and at the level its volume gives (measured here and by sox).
TEST_F(SoundTest, ToneIsHeardThroughTheDevice)
{
    platform::SetOutputMode(platform::OutputMode::Device);
    const std::string capture = WorkDir() + "/capture.raw";
    std::filesystem::remove(capture);
    const std::string tonePath = WorkDir() + "/playback-tone.wav";
    // Half a second of 1 kHz at 22,050 Hz mono, made by sox.
    ASSERT_TRUE(RunTool("sox -n -r 22050 -c 1 -b 16 '" + tonePath + "' synth 0.5 sine 1000 vol 0.5"));
    const char* savedDriver = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = savedDriver ? savedDriver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    {
        CSound sound;
        ASSERT_EQ(sound.Load(Kit(tonePath)), 0);
        EXPECT_EQ(sound.GetLength(), 500);
        ASSERT_EQ(sound.SetVolume(-600), 0);
        ASSERT_EQ(sound.Play(), 0);
        for (int i = 0; i < 300 && sound.IsPlay(); ++i)
            platform::SleepMs(10);
        EXPECT_FALSE(sound.IsPlay());
        platform::SleepMs(100);
    }
    if (savedDriver) {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    unsetenv("SDL_DISKAUDIOFILE");

    const auto samples = audiotest::ToSamples(ReadFile(capture));
    ASSERT_GT(samples.size(), 2u * 22050);
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size() / 2; ++i)
        if (std::abs(samples[2 * i]) > 1000) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, last);
    EXPECT_NEAR(static_cast<double>(last - first), 22050.0, 50.0);
    const std::vector<std::int16_t> tone(samples.begin() + 2 * first, samples.begin() + 2 * last);
    const double amplitude = 0.5 * 32767;
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_NEAR(audiotest::MeasurePitch(tone, 2, ch, 44100), 1000.0, 1.0);
        EXPECT_NEAR(audiotest::Rms(tone, 2, ch) / (amplitude / std::sqrt(2.0)), 0.501, 0.01);
    }
    // sox's own measurement of the captured tone: frequency and RMS amplitude.
    const std::string cut = WorkDir() + "/capture-tone.raw";
    WriteBytes(cut, std::vector<BYTE>(reinterpret_cast<const BYTE*>(tone.data()),
                                      reinterpret_cast<const BYTE*>(tone.data() + tone.size())));
    const std::string stats = WorkDir() + "/capture-stats.txt";
    ASSERT_EQ(std::system(("sox -t raw -r 44100 -e signed -b 16 -c 2 '" + cut + "' -n remix 1 stat 2> '" +
                           stats + "'")
                              .c_str()),
              0);
    std::ifstream in(stats);
    std::string line;
    double rms = -1, freq = -1;
    while (std::getline(in, line)) {
        if (line.rfind("RMS     amplitude:", 0) == 0) rms = std::stod(line.substr(18));
        if (line.rfind("Rough   frequency:", 0) == 0) freq = std::stod(line.substr(18));
    }
    EXPECT_NEAR(rms / (0.5 / std::sqrt(2.0)), 0.501, 0.01);
    EXPECT_NEAR(freq, 1000.0, 20.0);
}
