#include "SoundTestSupport.h"
#include "sound/CSound.h"

#include <gtest/gtest.h>

using namespace soundtest;

namespace {

constexpr double kAmplitude = 16000;

// A 1 kHz tone: 22,050 Hz mono 16-bit, `frames` long.
std::string ToneFile(const std::string& name, std::size_t frames = 22050)
{
    const std::string path = WorkDir() + "/csound/" + name;
    WriteBytes(path, PcmWave(1, 22050, 16, audiotest::Tone16(1000, 22050, frames, 1, kAmplitude)));
    return Kit(path);
}

int Peak(const std::vector<std::int16_t>& s)
{
    int peak = 0;
    for (std::int16_t v : s)
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}

DWORD PlayCursor(CSound& s)
{
    DWORD play = 0;
    s.GetBuffer()->GetCurrentPosition(&play, nullptr);
    return play;
}

} // namespace

// Load results and their log lines, through injected failures of the device.
TEST_F(SoundTest, LoadResults)
{
    const std::string tone = ToneFile("load.wav");
    const std::string missing = Kit(WorkDir() + "/csound/missing.wav");
    auto faults = [](int create, int lock, int unlock, int empty = 0) {
        platform::MixerFaults f;
        f.failCreate = create;
        f.failLock = lock;
        f.failUnlock = unlock;
        f.emptyCreate = empty;
        return f;
    };
    const struct Case
    {
        const char* what;
        platform::MixerFaults faults;
        std::string name;
        int result;
        std::vector<std::string> lastLines;
    } cases[] = {
        {"loads", {}, tone, 0, {}},
        {"without frequency control", faults(1, 0, 0), tone, 0, {}},
        {"no buffer", faults(2, 0, 0), tone, 7, {"CSound::LoadのCreateSoundBuffer()で失敗！"}},
        {"success without a buffer",
         faults(0, 0, 0, 1),
         tone,
         7,
         {"CSound::LoadのCreateSoundBuffer()で失敗！[0]"}},
        {"second try succeeds without a buffer",
         faults(1, 0, 0, 1),
         tone,
         7,
         {"CSound::LoadのCreateSoundBuffer()で失敗！[0]"}},
        {"no lock", faults(0, 1, 0), tone, 8, {"CSound::LoadのLock()に失敗！"}},
        {"no unlock", faults(0, 0, 1), tone, 10, {"CSound::LoadのUnlock()に失敗！"}},
        {"no reader",
         {},
         missing,
         1,
         {"CPCMReaderFactory::CreateReader Openできない-" + missing,
          "CSound::Load " + missing + "のファイル読み込み時のエラー"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSound sound;
        platform::SharedMixer().SetFaults(c.faults);
        LogCapture log("load");
        EXPECT_EQ(sound.Load(c.name), c.result);
        platform::SharedMixer().SetFaults({});
        auto lines = log.Lines();
        ASSERT_GE(lines.size(), c.lastLines.size());
        lines.erase(lines.begin(), lines.end() - static_cast<long>(c.lastLines.size()));
        EXPECT_EQ(lines, c.lastLines);
        if (c.result == 0) {
            ASSERT_NE(sound.GetBuffer(), nullptr);
            EXPECT_EQ(sound.GetFileName(), c.name);
            EXPECT_EQ(sound.GetLength(), 1000);
            continue;
        }
        // A failed load leaves the sound unloaded.
        EXPECT_EQ(sound.GetBuffer(), nullptr);
        EXPECT_TRUE(sound.GetFileName().empty());
        EXPECT_EQ(sound.Play(), 1);
        EXPECT_EQ(sound.GetCurrentPos(), -1);
    }
}

// A buffer made without frequency control keeps its own rate.
TEST_F(SoundTest, SecondTryHasNoFrequencyControl)
{
    const std::string tone = ToneFile("nofreq.wav");
    CSound sound;
    platform::MixerFaults f;
    f.failCreate = 1;
    platform::SharedMixer().SetFaults(f);
    ASSERT_EQ(sound.Load(tone), 0);
    EXPECT_EQ(sound.SetFrequency(44100), 2);
    EXPECT_EQ(sound.GetFrequency(), -2);
    EXPECT_EQ(sound.SetVolume(-100), 0);
}

TEST_F(SoundTest, Frequency)
{
    const std::string tone = ToneFile("freq.wav");
    CSound sound;
    EXPECT_EQ(sound.SetFrequency(22050), 1);
    EXPECT_EQ(sound.GetFrequency(), -1);
    ASSERT_EQ(sound.Load(tone), 0);
    EXPECT_EQ(sound.GetFrequency(), 22050);
    const struct
    {
        DWORD hz;
        int result;
        int after;
    } cases[] = {
        {99, 2, 22050}, {100, 0, 100},     {100000, 0, 100000},    {100001, 2, 100000},
        {0, 0, 22050},  {44100, 0, 44100}, {0xFFFFFFFF, 2, 44100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sound.SetFrequency(c.hz), c.result) << c.hz;
        EXPECT_EQ(sound.GetFrequency(), c.after) << c.hz;
    }
    // Played at twice its rate, the tone sounds an octave higher.
    ASSERT_EQ(sound.Play(), 0);
    EXPECT_NEAR(audiotest::MeasurePitch(Render(4410), 2, 0, 44100), 2000.0, 2.0);
}

TEST_F(SoundTest, Volume)
{
    const std::string tone = ToneFile("volume.wav");
    CSound sound;
    EXPECT_EQ(sound.SetVolume(-600), 1);
    EXPECT_EQ(sound.GetVolume(), 1);
    ASSERT_EQ(sound.Load(tone), 0);
    EXPECT_EQ(sound.GetVolume(), 0);
    EXPECT_EQ(sound.SetVolume(-600), 0);
    EXPECT_EQ(sound.GetVolume(), -600);
    EXPECT_NE(sound.SetVolume(1), 0);
    EXPECT_NE(sound.SetVolume(-10001), 0);
    EXPECT_EQ(sound.GetVolume(), -600);
    sound.SetLoopPlay(true);
    ASSERT_EQ(sound.Play(), 0);
    const auto out = Render(8820);
    EXPECT_NEAR(audiotest::Rms(out, 2, 0) / (kAmplitude / std::sqrt(2.0)), 0.501, 0.01);
}

// Loading the file of another sound shares its samples: it is not decoded
// again (it loads even when the file is gone), and each sound plays, stops and
// sets its volume on its own. Names are compared byte for byte.
TEST_F(SoundTest, DuplicatesShareTheSamples)
{
    const std::string tone = ToneFile("shared.wav");
    CSound a, b, c;
    ASSERT_EQ(a.Load(tone), 0);
    std::filesystem::remove(WorkDir() + "/csound/shared.wav");
    ASSERT_EQ(b.Load(tone), 0);
    EXPECT_EQ(b.GetLength(), a.GetLength());
    EXPECT_NE(b.GetBuffer(), a.GetBuffer());
    std::string other = tone;
    other.back() = 'V'; // "...shared.waV": the same file on disk, another name
    EXPECT_EQ(c.Load(other), 1);

    a.SetLoopPlay(true);
    b.SetLoopPlay(true);
    ASSERT_EQ(a.Play(), 0);
    ASSERT_EQ(b.SetVolume(-10000), 0);
    ASSERT_EQ(b.Play(), 0);
    EXPECT_NEAR(audiotest::Rms(Render(4410), 2, 0) / (kAmplitude / std::sqrt(2.0)), 1.0, 0.01);
    ASSERT_EQ(a.Stop(), 0);
    EXPECT_TRUE(b.IsPlay());
    EXPECT_EQ(Peak(Render(4410)), 0);
    ASSERT_EQ(b.SetVolume(0), 0);
    EXPECT_NEAR(audiotest::Rms(Render(4410), 2, 0) / (kAmplitude / std::sqrt(2.0)), 1.0, 0.01);

    // The duplication itself may fail: the sound stays unloaded, nothing logged.
    platform::MixerFaults f;
    f.failDuplicate = 1;
    platform::SharedMixer().SetFaults(f);
    LogCapture log("duplicate");
    EXPECT_EQ(c.Load(tone), 1);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(c.GetBuffer(), nullptr);
}

TEST_F(SoundTest, EmptyNameUnloads)
{
    const std::string tone = ToneFile("empty-name.wav");
    CSound sound;
    ASSERT_EQ(sound.Load(tone), 0);
    ASSERT_EQ(sound.Play(), 0);
    EXPECT_EQ(sound.Open(""), 0);
    EXPECT_EQ(sound.GetBuffer(), nullptr);
    EXPECT_TRUE(sound.GetFileName().empty());
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_EQ(sound.Open(tone.c_str()), 0);
    EXPECT_EQ(sound.Close(), 0);
    EXPECT_EQ(sound.GetBuffer(), nullptr);
}

// Pauses nest: each Pause of a paused sound must be matched by one more
// Replay before it is heard again; Play forgets the pauses.
TEST_F(SoundTest, PauseCounting)
{
    const std::string tone = ToneFile("pause.wav");
    CSound sound;
    ASSERT_EQ(sound.Load(tone), 0);
    enum Op { Play, Pause, Replay, Stop };
    const struct
    {
        Op op;
        bool audible;
    } steps[] = {
        {Play, true},   {Pause, false}, {Pause, false},  {Replay, false}, {Replay, true},
        {Replay, true}, {Pause, false}, {Play, true},    {Pause, false},  {Replay, true},
        {Stop, false},  {Pause, false}, {Replay, false}, {Play, true},
    };
    int i = 0;
    for (const auto& s : steps) {
        switch (s.op) {
        case Play:
            EXPECT_EQ(sound.Play(), 0);
            break;
        case Pause:
            EXPECT_EQ(sound.Pause(), 0);
            break;
        case Replay:
            EXPECT_EQ(sound.Replay(), 0);
            break;
        case Stop:
            EXPECT_EQ(sound.Stop(), 0);
            break;
        }
        EXPECT_EQ(sound.IsPlay(), s.audible) << "step " << i;
        Render(100);
        ++i;
    }
}

// Pause, Pause, Replay leaves the sound silent where it stopped; a second
// Replay resumes it at that position.
TEST_F(SoundTest, ReplayResumesWherePauseStopped)
{
    const std::string tone = ToneFile("resume.wav");
    CSound sound;
    ASSERT_EQ(sound.Load(tone), 0);
    ASSERT_EQ(sound.Play(), 0);
    Render(8820); // 0.2 s
    ASSERT_EQ(sound.Pause(), 0);
    const DWORD paused = PlayCursor(sound);
    EXPECT_EQ(paused, 22050u * 2 / 5);
    EXPECT_EQ(sound.GetCurrentPos(), 200);
    ASSERT_EQ(sound.Pause(), 0);
    ASSERT_EQ(sound.Replay(), 0);
    EXPECT_EQ(Peak(Render(4410)), 0);
    EXPECT_EQ(PlayCursor(sound), paused);
    ASSERT_EQ(sound.Replay(), 0);
    EXPECT_TRUE(sound.IsPlay());
    EXPECT_EQ(PlayCursor(sound), paused);
    EXPECT_GT(Peak(Render(441)), 15000);

    // A pause count left on a sound that is then released: Replay has no buffer.
    ASSERT_EQ(sound.Pause(), 0);
    ASSERT_EQ(sound.Release(), 0);
    EXPECT_EQ(sound.Replay(), 1);
}

// Positions in ms are exact over minutes at 176,400 bytes per second: the
// play cursor is ms x 176,400 / 1000 bytes (down to whole frames) and back.
TEST_F(SoundTest, PositionsOverMinutes)
{
    const std::string path = WorkDir() + "/csound/three-minutes.wav";
    WriteBytes(path, PcmWave(2, 44100, 16, std::vector<BYTE>(180 * 176400)));
    CSound sound;
    ASSERT_EQ(sound.Load(Kit(path)), 0);
    std::filesystem::remove(path);
    EXPECT_EQ(sound.GetLength(), 180000);
    const struct
    {
        int ms;
        DWORD cursor;
        int back;
    } cases[] = {
        {0, 0, 0},
        {3, 528, 2},
        {10, 1764, 10},
        {25000, 4410000, 25000}, // past 2^32 / 176,400 ms: needs 64 bits
        {60000, 10584000, 60000},
        {123450, 21776580, 123450},
        {179990, 31750236, 179990},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sound.SetCurrentPos(c.ms), 0) << c.ms;
        EXPECT_EQ(PlayCursor(sound), c.cursor) << c.ms;
        EXPECT_EQ(sound.GetCurrentPos(), c.back) << c.ms;
    }
    EXPECT_NE(sound.SetCurrentPos(180000), 0); // the end is no position
    EXPECT_NE(sound.SetCurrentPos(-1), 0);
    sound.Release();
    EXPECT_EQ(sound.SetCurrentPos(10), -1);
    EXPECT_EQ(sound.GetCurrentPos(), -1);
}

// Stop fades out over 25 ms: the volume steps down from where it was by
// (v + 10000) / 25 per millisecond, the caller is held until 25 ms have
// passed, and the sound ends silent, rewound, with its volume back.
TEST_F(SoundTest, StopFadesOverTwentyFiveMs)
{
    const std::string tone = ToneFile("fade.wav");
    for (int volume : {0, -2000}) {
        SCOPED_TRACE(volume);
        CSound sound;
        ASSERT_EQ(sound.Load(tone), 0);
        sound.SetLoopPlay(true);
        ASSERT_EQ(sound.SetVolume(volume), 0);
        ASSERT_EQ(sound.Play(), 0);
        Render(2205);
        std::vector<int> volumes, peaks;
        std::vector<DWORD> times;
        SteppingClock clock(1);
        clock.m_onRead = [&](DWORD now) {
            volumes.push_back(sound.GetVolume());
            peaks.push_back(Peak(Render(44)));
            times.push_back(now);
        };
        ASSERT_EQ(sound.Stop(), 0);
        clock.m_onRead = nullptr;
        const int step = (volume + 10000) / 25;
        ASSERT_EQ(volumes.size(), 26u);
        EXPECT_EQ(volumes[0], volume); // the timer starts before the first step
        for (int t = 0; t < 25; ++t)
            EXPECT_EQ(volumes[t + 1], volume - step * t) << t;
        EXPECT_GE(times.back() - times.front(), 25u);
        for (std::size_t k = 1; k < peaks.size(); ++k)
            EXPECT_LE(peaks[k], peaks[k - 1] + 1) << k;
        EXPECT_LE(peaks.back(), 1);
        EXPECT_FALSE(sound.IsPlay());
        EXPECT_EQ(sound.GetVolume(), volume);
        EXPECT_EQ(PlayCursor(sound), 0u);
        EXPECT_EQ(Peak(Render(441)), 0);
    }
}

// Under a clock that moves only when told (the run harness's), the fade's
// busy wait moves it: Stop ends after the fade's 25 ms, with no sleep, and
// the sound ends as on a real clock.
TEST_F(SoundTest, StopEndsUnderAClockThatMovesOnlyWhenTold)
{
    const std::string tone = ToneFile("fake-clock.wav");
    CSound sound;
    ASSERT_EQ(sound.Load(tone), 0);
    sound.SetLoopPlay(true);
    ASSERT_EQ(sound.SetVolume(-600), 0);
    ASSERT_EQ(sound.Play(), 0);
    platform::FakeClock clock(7000);
    platform::SetClockSource(&clock);
    const int result = sound.Stop();
    platform::SetClockSource(nullptr);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(clock.NowMs(), 7025u);
    EXPECT_EQ(clock.Spun(), 25u);
    EXPECT_EQ(clock.Slept(), 0u);
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_EQ(sound.GetVolume(), -600);
    EXPECT_EQ(PlayCursor(sound), 0u);
}

// Stop of a sound that is not playing returns at once and leaves its position.
TEST_F(SoundTest, StopWhenStoppedDoesNothing)
{
    const std::string tone = ToneFile("stopped.wav");
    CSound sound;
    EXPECT_EQ(sound.Stop(), 0);
    EXPECT_EQ(sound.Pause(), 0);
    ASSERT_EQ(sound.Load(tone), 0);
    ASSERT_EQ(sound.SetCurrentPos(500), 0);
    int reads = 0;
    SteppingClock clock(1);
    clock.m_onRead = [&](DWORD) { ++reads; };
    EXPECT_EQ(sound.Stop(), 0);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(sound.GetCurrentPos(), 500);
}

// One-shot sounds stop at their end; looping ones wrap.
TEST_F(SoundTest, OneShotAndLooping)
{
    const std::string tone = ToneFile("short.wav", 2205); // 0.1 s
    CSound sound;
    ASSERT_EQ(sound.Load(tone), 0);
    EXPECT_EQ(sound.GetLength(), 100);
    ASSERT_EQ(sound.Play(), 0);
    Render(4410 + 100);
    EXPECT_FALSE(sound.IsPlay());
    EXPECT_EQ(sound.GetCurrentPos(), 100);
    EXPECT_EQ(sound.Play(), 0); // again from the beginning
    EXPECT_TRUE(sound.IsPlay());
    EXPECT_EQ(sound.GetCurrentPos(), 0);
    sound.SetLoopPlay(true);
    EXPECT_TRUE(sound.IsLoopPlay());
    ASSERT_EQ(sound.Play(), 0);
    const auto out = Render(3 * 4410);
    EXPECT_TRUE(sound.IsPlay());
    EXPECT_NEAR(audiotest::MeasurePitch(out, 2, 0, 44100), 1000.0, 1.0);
    EXPECT_GT(Peak(std::vector<std::int16_t>(out.end() - 200, out.end())), 15000);
}

// Play on a buffer that reports itself lost reloads the file and leaves the
// sound stopped; the next Play starts it.
TEST_F(SoundTest, PlayOnALostBufferReloads)
{
    const std::string tone = ToneFile("lost.wav");
    CSound sound;
    ASSERT_EQ(sound.Load(tone), 0);
    sound.GetBuffer()->SetLost();
    EXPECT_EQ(sound.Play(), 0);
    EXPECT_FALSE(sound.IsPlay());
    ASSERT_NE(sound.GetBuffer(), nullptr);
    EXPECT_FALSE(sound.GetBuffer()->Status() & platform::kStatusLost);
    EXPECT_EQ(sound.GetFileName(), tone);
    EXPECT_EQ(sound.Play(), 0);
    EXPECT_TRUE(sound.IsPlay());
    EXPECT_GT(Peak(Render(441)), 15000);
    // Nothing to restore: Restore leaves the buffer.
    platform::SoundBuffer* buffer = sound.GetBuffer();
    EXPECT_EQ(sound.Restore(), 0);
    EXPECT_EQ(sound.GetBuffer(), buffer);
}

// Compressed files load through the decoding readers.
TEST_F(SoundTest, CompressedFilesPlay)
{
    for (const char* fixture : {"ima.wav", "ms.wav", "mp3_44k.mp3"}) {
        SCOPED_TRACE(fixture);
        for (int order : {0, 1}) {
            CPCMReaderFactory::s_decoderOrder = order;
            CSound sound;
            ASSERT_EQ(sound.Load(Kit(GetFixture(fixture).file)), 0);
            EXPECT_NEAR(sound.GetLength(), 2000, 150);
            ASSERT_EQ(sound.Play(), 0);
            Render(4410);
            const auto out = Render(22050);
            EXPECT_NEAR(audiotest::MeasurePitch(out, 2, 0, 44100), 440.0, 1.0);
            EXPECT_NEAR(audiotest::MeasurePitch(out, 2, 1, 44100), 660.0, 1.0);
        }
    }
}

TEST_F(SoundTest, FactoryIsShared)
{
    smart_ptr<CPCMReaderFactory> shared(new CPCMReaderFactory());
    CSound a, b;
    EXPECT_NE(a.GetPCMReaderFactory().get(), b.GetPCMReaderFactory().get());
    a.SetPCMReaderFactory(shared);
    b.SetPCMReaderFactory(shared);
    EXPECT_EQ(a.GetPCMReaderFactory().get(), shared.get());
    EXPECT_EQ(b.GetPCMReaderFactory().get(), shared.get());
    a.SetPCMReaderFactory(a.GetPCMReaderFactory());
    EXPECT_EQ(a.GetPCMReaderFactory().get(), shared.get());
    EXPECT_EQ(shared.RingSize(), 3);
}
