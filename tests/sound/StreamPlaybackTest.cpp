#include "SoundTestSupport.h"
#include "app/CAppIntervalTimer.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"

#include <gtest/gtest.h>

using namespace soundtest;

// The whole path under the SDL disk driver: a music entry that is an MP3
// streams and loops without a gap (the captured left channel is ffmpeg's
// decoding of the file repeated), sound effects (on the right channel only)
// start when requested while it plays, and a fade-out of the wave line lowers
// the captured level as the fade says: half way at half the time, silent at
// the end.
// Plays through the real-time output: runs in a ctest entry of its own.
class SoundRealTime : public SoundTest
{
};

TEST_F(SoundRealTime, StreamedMusicLoopsWhileEffectsPlayAndFadesOut)
{
    const std::string dir = WorkDir() + "/stream";
    std::filesystem::create_directories(dir);
    const std::string sweep = dir + "/bgm-sweep.wav", bgm = dir + "/bgm.mp3", bgmRef = dir + "/bgm.raw";
    const std::string se = dir + "/se-right.wav";
    // A rising sweep on the left only (no two stretches alike), as MP3; a
    // short tone on the right only.
    ASSERT_TRUE(RunTool("sox -n -r 44100 -c 2 -b 16 '" + sweep +
                        "' synth 1 sine 300-900 sine 300 remix 1 0 gain -6"));
    ASSERT_TRUE(RunTool("ffmpeg -y -i '" + sweep + "' -c:a libmp3lame -b:a 192k '" + bgm + "'"));
    ASSERT_TRUE(RunTool("ffmpeg -y -i '" + bgm + "' -f s16le -c:a pcm_s16le '" + bgmRef + "'"));
    ASSERT_TRUE(
        RunTool("sox -n -r 44100 -c 2 -b 16 '" + se + "' synth 0.2 sine 1000 sine 1000 remix 0 1 gain -6"));
    const auto reference = audiotest::ToSamples(ReadFile(bgmRef));
    const std::size_t loopFrames = reference.size() / 2;
    ASSERT_GT(loopFrames, 40000u);

    const std::string capture = dir + "/capture.raw";
    std::filesystem::remove(capture);
    platform::SetOutputMode(platform::OutputMode::Device);
    const char* savedDriver = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = savedDriver ? savedDriver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);

    const std::string bgmName = Kit(bgm), seName = Kit(se);
    SLOAD_CACHE bgmTable[] = {{bgmName.c_str(), 0}, {nullptr, 0}};
    SLOAD_CACHE seTable[] = {{seName.c_str(), 0}, {nullptr, 0}};
    DWORD playAt = 0, fadeAt = 0;
    std::vector<DWORD> effectsAt;
    {
        CBGMLoader music;
        music.m_bStreaming = true;
        music.SetTable(bgmTable);
        CSELoader effects;
        effects.SetTable(seTable);
        effects.m_nMark = 3;
        ASSERT_NE(effects.GetSound(0), nullptr);
        music.PlayLoop(0);
        playAt = platform::TimeGetTime();
        ASSERT_TRUE(music.IsPlay(0));
        // The frame loop: 30 steps a second.
        const DWORD fadeStart = 2700, end = fadeStart + 1300;
        for (DWORD now = 0; now < end; now = platform::TimeGetTime() - playAt) {
            if ((effectsAt.size() == 0 && now >= 600) || (effectsAt.size() == 1 && now >= 1700)) {
                effects.Play(0);
                effects.Play(0);
                effectsAt.push_back(platform::TimeGetTime() - playAt);
            }
            if (fadeAt == 0 && now >= fadeStart) {
                music.GetFader()->FadeOut(1, 800);
                fadeAt = platform::TimeGetTime() - playAt;
            }
            effects.Step();
            CAppIntervalTimer::TickAll();
            platform::SleepMs(33);
        }
        EXPECT_TRUE(music.IsPlay(0));
        music.Stop();
    }
    platform::SleepMs(100);
    if (savedDriver) {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    unsetenv("SDL_DISKAUDIOFILE");

    const auto samples = audiotest::ToSamples(ReadFile(capture));
    const std::size_t frames = samples.size() / 2;
    ASSERT_GT(frames, 3u * 44100);
    // Where the music begins: the first frame from which 4096 frames of the
    // left channel match the reference's first ones.
    auto matches = [&](std::size_t at, std::size_t from, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            if (at + i >= frames) return false;
            if (std::abs(samples[2 * (at + i)] - reference[2 * ((from + i) % loopFrames)]) > 1) return false;
        }
        return true;
    };
    std::size_t start = 0;
    while (start < 44100 && !matches(start, 0, 4096))
        ++start;
    ASSERT_LT(start, 44100u) << "the music was not found in the capture";
    auto frameAt = [&](DWORD ms) { return start + static_cast<std::size_t>(ms) * 44100 / 1000; };

    // Gapless looping: every frame until the fade is the reference repeated
    // (more than two loops).
    const std::size_t looped = frameAt(fadeAt - 100) - start;
    ASSERT_GT(looped, 2 * loopFrames);
    std::size_t firstBad = looped;
    for (std::size_t i = 0; i < looped && firstBad == looped; ++i)
        if (std::abs(samples[2 * (start + i)] - reference[2 * (i % loopFrames)]) > 1) firstBad = i;
    EXPECT_EQ(firstBad, looped) << "the music breaks off " << firstBad << " frames in";

    // The effects: one burst on the right channel per request (two requests
    // before one step count once), starting within a few frames of it.
    std::vector<std::size_t> bursts;
    const std::size_t window = 441;
    bool inBurst = false;
    for (std::size_t at = start; at + window < frameAt(fadeAt); at += window) {
        double sum = 0;
        for (std::size_t i = 0; i < window; ++i)
            sum += static_cast<double>(samples[2 * (at + i) + 1]) * samples[2 * (at + i) + 1];
        const bool loud = std::sqrt(sum / window) > 2000;
        if (loud && !inBurst) bursts.push_back(at);
        inBurst = loud;
    }
    ASSERT_EQ(bursts.size(), effectsAt.size());
    for (std::size_t k = 0; k < bursts.size(); ++k) {
        const double late =
            (static_cast<double>(bursts[k]) - static_cast<double>(frameAt(effectsAt[k]))) / 44100;
        EXPECT_GT(late, -0.06) << "effect " << k;
        EXPECT_LT(late, 0.2) << "effect " << k;
    }

    // The fade, measured by sox on the left channel: before it, at half its
    // time (half the level), and after its end (silence).
    const double before = SoxRms(samples, frameAt(fadeAt - 500), 17640, 0, "fade-before");
    const double half = SoxRms(samples, frameAt(fadeAt + 350), 4410, 0, "fade-half");
    const double after = SoxRms(samples, frameAt(fadeAt + 900), 4410, 0, "fade-after");
    ASSERT_GT(before, 0.1);
    EXPECT_NEAR(half / before, 0.5, 0.15);
    EXPECT_LT(after / before, 0.02);
}
