// The sequencer device, rendered through the shared mixer in manual output
// mode: every frame the test renders moves the piece on by exactly that much.
#include "MidiBuilder.h"
#include "audio/AudioTestUtil.h"
#include "platform/Clock.h"
#include "platform/window/Window.h"
#include "platform/audio/SoundDevice.h"
#include "platform/midi/MidiSequencer.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace platform;
using namespace miditest;

namespace {

constexpr std::size_t kRate = 44100;

class MidiSequencerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_saved = GetOutputMode();
        SetOutputMode(OutputMode::Manual);
        SetSoundFontPath("");
    }
    void TearDown() override
    {
        SetSoundFontPath("");
        SetOutputMode(m_saved);
        for (MixerLine l : {MixerLine::Master, MixerLine::Wave, MixerLine::Synthesizer})
            SharedMixer().SetLineVolume(l, 0xFFFF, 0xFFFF);
    }

    static std::string Write(const std::string& name, const Bytes& bytes)
    {
        const std::string path = audiotest::WorkDir() + "/" + name;
        WriteFile(path, bytes);
        return path;
    }

    static std::unique_ptr<MidiSequencer> OpenFile(const std::string& name, const Bytes& bytes)
    {
        std::string error;
        auto seq = MidiSequencer::Open(Write(name, bytes), &error);
        EXPECT_TRUE(seq) << error;
        return seq;
    }

    static std::vector<std::int16_t> Render(std::size_t frames)
    {
        std::vector<std::int16_t> out(2 * frames);
        SharedMixer().Render(out.data(), frames);
        return out;
    }

    static bool Silent(const std::vector<std::int16_t>& s)
    {
        for (std::int16_t v : s)
            if (v != 0) return false;
        return true;
    }

    OutputMode m_saved = OutputMode::Device;
};

// The strongest frequency between 300 and 700 Hz (the fundamental of the
// notes played here; their overtones lie above), from the magnitude of the
// discrete Fourier transform of the left channel from `skip` on: a search in
// 2 Hz steps, refined in 0.1 Hz steps around the best.
double DftMagnitude(const std::vector<std::int16_t>& stereo, std::size_t skip, double hz)
{
    // The phasor advances by a rotation per sample.
    const double w = 2 * audiotest::kPi * hz / kRate;
    const double c = std::cos(w), s = std::sin(w);
    double pr = 1, pi = 0, re = 0, im = 0;
    for (std::size_t i = skip; i < stereo.size() / 2; ++i) {
        re += stereo[2 * i] * pr;
        im += stereo[2 * i] * pi;
        const double nr = pr * c - pi * s;
        pi = pr * s + pi * c;
        pr = nr;
    }
    return re * re + im * im;
}

double PeakPitch(const std::vector<std::int16_t>& stereo, std::size_t skip)
{
    auto best = [&](double from, double to, double step) {
        double top = -1, topHz = from;
        for (double hz = from; hz <= to; hz += step) {
            const double m = DftMagnitude(stereo, skip, hz);
            if (m > top) {
                top = m;
                topHz = hz;
            }
        }
        return topHz;
    };
    const double coarse = best(300, 700, 2);
    return best(coarse - 2, coarse + 2, 0.1);
}

// A held A4 (440 Hz) on a flute from `onTick` to `offTick`, 480 ticks per
// quarter at 500,000 us per quarter (960 ticks a second), after `setup`
// messages on channel 0 at tick 0.
Bytes HeldNote(std::uint32_t onTick, std::uint32_t offTick,
               std::initializer_list<std::initializer_list<int>> setup = {})
{
    Track t;
    t.Ev(0, {0xC0, 73});
    for (auto m : setup)
        t.Ev(0, m);
    t.Ev(onTick, {0x90, 69, 110}).Ev(offTick - onTick, {0x80, 69, 0}).End(0);
    return Smf(0, 480, {t});
}

} // namespace

TEST_F(MidiSequencerTest, PlayRendersIntoTheSynthesizerLine)
{
    auto seq = OpenFile("held.mid", HeldNote(0, 960));
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq->LengthMs(), 1000u);
    ASSERT_TRUE(seq->Play(0, nullptr));
    EXPECT_TRUE(seq->IsPlaying());
    const auto sound = Render(kRate / 2);
    EXPECT_GT(audiotest::Rms(sound, 2, 0, kRate / 10), 300.0);
    EXPECT_NEAR(PeakPitch(sound, kRate / 10), 440.0, 440.0 * 0.015);

    // The wave line does not carry it; the synthesizer line does.
    SharedMixer().SetLineVolume(MixerLine::Wave, 0, 0);
    EXPECT_GT(audiotest::Rms(Render(kRate / 20), 2, 0), 300.0);
    SharedMixer().SetLineVolume(MixerLine::Synthesizer, 0, 0);
    EXPECT_TRUE(Silent(Render(kRate / 20)));
}

TEST_F(MidiSequencerTest, PositionFollowsTheRenderedFrames)
{
    auto seq = OpenFile("held2.mid", HeldNote(0, 1920)); // 2 s
    ASSERT_TRUE(seq);
    ASSERT_TRUE(seq->Play(0, nullptr));
    Render(kRate / 2);
    EXPECT_EQ(seq->PositionMs(), 500u);
    Render(441);
    EXPECT_EQ(seq->PositionMs(), 510u);

    // Stopped: silent, and the position stays.
    ASSERT_TRUE(seq->Stop());
    EXPECT_FALSE(seq->IsPlaying());
    EXPECT_TRUE(Silent(Render(4410)));
    EXPECT_EQ(seq->PositionMs(), 510u);

    // Playing on from the current position.
    ASSERT_TRUE(seq->Play(MidiSequencer::kFromCurrent, nullptr));
    EXPECT_GT(audiotest::Rms(Render(4410), 2, 0), 100.0);
    EXPECT_EQ(seq->PositionMs(), 610u);

    // Seek stops and moves; positions after the length are refused.
    ASSERT_TRUE(seq->Seek(200));
    EXPECT_FALSE(seq->IsPlaying());
    EXPECT_EQ(seq->PositionMs(), 200u);
    EXPECT_FALSE(seq->Seek(2001));
    EXPECT_FALSE(seq->Play(2001, nullptr));
    EXPECT_EQ(seq->PositionMs(), 200u);
    ASSERT_TRUE(seq->Play(1000, nullptr));
    Render(kRate / 10);
    EXPECT_EQ(seq->PositionMs(), 1100u);
}

TEST_F(MidiSequencerTest, TheEndPostsTheCompletionNotice)
{
    // 192 ticks: 200 ms, which is 8820 frames.
    auto seq = OpenFile("short.mid", HeldNote(0, 192));
    ASSERT_TRUE(seq);
    const HWND window = CreateWindow("LISTBOX", "", 0, 0, 0, 10, 10, nullptr);
    ASSERT_TRUE(window);
    MSG msg{};
    while (PeekMessage(&msg, true)) {
    }

    ASSERT_TRUE(seq->Play(0, window));
    Render(8819);
    EXPECT_TRUE(seq->IsPlaying());
    EXPECT_FALSE(PeekMessage(&msg, false));
    Render(1);
    EXPECT_FALSE(seq->IsPlaying());
    EXPECT_EQ(seq->PositionMs(), 200u);
    ASSERT_TRUE(PeekMessage(&msg, true));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.message, MM_MCINOTIFY);
    EXPECT_EQ(msg.wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(seq->DeviceId()));
    Render(kRate / 10);
    EXPECT_FALSE(PeekMessage(&msg, false));

    // A play stopped before its end posts nothing.
    ASSERT_TRUE(seq->Play(0, window));
    Render(4410);
    seq->Stop();
    Render(kRate / 2);
    EXPECT_FALSE(PeekMessage(&msg, false));

    // Starting at the end, or from a position at the end, ends at once.
    ASSERT_TRUE(seq->Play(200, window));
    EXPECT_FALSE(seq->IsPlaying());
    ASSERT_TRUE(PeekMessage(&msg, true));
    EXPECT_EQ(msg.message, MM_MCINOTIFY);
    ASSERT_TRUE(seq->Play(MidiSequencer::kFromCurrent, window));
    ASSERT_TRUE(PeekMessage(&msg, true));
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(seq->DeviceId()));
    EXPECT_FALSE(PeekMessage(&msg, false));
    DestroyWindow(window);
}

TEST_F(MidiSequencerTest, StartingInTheMiddleChasesControllersAndBends)
{
    // The note starts at 500 ms; playing from 400 ms must still apply the
    // tick-0 messages: a full bend up (+2 semitones: 440 x 2^(2 x 8191/8192/12)
    // = 493.87 Hz), or the channel volume at 0 (silence).
    const double bent = 440.0 * std::pow(2.0, 2.0 * 8191.0 / 8192.0 / 12.0);
    struct Case
    {
        const char* name;
        Bytes file;
        double pitch; // 0: silent
    } cases[] = {
        {"pitch bend", HeldNote(480, 1440, {{0xE0, 0x7F, 0x7F}}), bent},
        {"channel volume", HeldNote(480, 1440, {{0xB0, 7, 0}}), 0},
        {"nothing to chase", HeldNote(480, 1440), 440.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto seq = OpenFile("chase.mid", c.file);
        ASSERT_TRUE(seq);
        ASSERT_TRUE(seq->Play(400, nullptr));
        const auto sound = Render(kRate * 6 / 10);
        const std::size_t noteOn = kRate / 10;
        if (c.pitch == 0) {
            EXPECT_LT(audiotest::Rms(sound, 2, 0), 2.0);
        } else {
            EXPECT_GT(audiotest::Rms(sound, 2, 0, noteOn), 300.0);
            EXPECT_NEAR(PeakPitch(sound, noteOn + kRate / 20), c.pitch, c.pitch * 0.01);
        }
    }
}

TEST_F(MidiSequencerTest, DevicesHaveTheirOwnIds)
{
    auto a = OpenFile("a.mid", HeldNote(0, 96));
    auto b = OpenFile("b.mid", HeldNote(0, 96));
    ASSERT_TRUE(a && b);
    EXPECT_GE(a->DeviceId(), 1u);
    EXPECT_NE(a->DeviceId(), b->DeviceId());
}

TEST_F(MidiSequencerTest, NoSoundFontOrNoOutputMeansNoMidiOutput)
{
    EXPECT_TRUE(MidiOutputAvailable());
    const std::string file = Write("probe.mid", HeldNote(0, 96));
    std::string error;
    struct Case
    {
        const char* name;
        std::string font;
        OutputMode mode;
    } cases[] = {
        {"missing soundfont", audiotest::WorkDir() + "/none.sf2", OutputMode::Manual},
        {"a file that is not a soundfont", file, OutputMode::Manual},
        {"no sound output", "", OutputMode::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetSoundFontPath(c.font);
        SetOutputMode(c.mode);
        EXPECT_FALSE(MidiOutputAvailable());
        EXPECT_FALSE(MidiSequencer::Open(file, &error));
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(MidiSequencerTest, UnreadableFilesDoNotOpen)
{
    std::string error;
    EXPECT_FALSE(MidiSequencer::Open(audiotest::WorkDir() + "/missing.mid", &error));
    EXPECT_FALSE(error.empty());
    Bytes broken = HeldNote(0, 96);
    broken.erase(broken.end() - 3, broken.end());
    error.clear();
    EXPECT_FALSE(MidiSequencer::Open(Write("broken.mid", broken), &error));
    EXPECT_FALSE(error.empty());
}

// The real output path: with SDL's disk driver the piece is heard in the
// capture, and the completion notice comes from the output thread.
TEST_F(MidiSequencerTest, PlaysThroughTheSoundDeviceIntoTheCapture)
{
    SetOutputMode(OutputMode::Device);
    const std::string capture = audiotest::WorkDir() + "/midi-capture.raw";
    std::remove(capture.c_str());
    const char* savedDriver = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = savedDriver ? savedDriver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    const HWND window = CreateWindow("LISTBOX", "", 0, 0, 0, 10, 10, nullptr);
    ASSERT_TRUE(window);
    {
        auto seq = OpenFile("device.mid", HeldNote(0, 288)); // 300 ms
        ASSERT_TRUE(seq);
        ASSERT_TRUE(seq->Play(0, window));
        MSG msg{};
        bool notified = false;
        for (int i = 0; i < 500 && !notified; ++i) {
            while (!notified && PeekMessage(&msg, true))
                notified = msg.message == MM_MCINOTIFY && msg.lParam == static_cast<LPARAM>(seq->DeviceId());
            if (!notified) SleepMs(10);
        }
        EXPECT_TRUE(notified);
        EXPECT_FALSE(seq->IsPlaying());
    }
    DestroyWindow(window);
    if (savedDriver) setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    unsetenv("SDL_DISKAUDIOFILE");

    const auto samples = audiotest::ToSamples(audiotest::ReadFile(capture));
    std::size_t first = samples.size(), last = 0;
    for (std::size_t i = 0; i < samples.size() / 2; ++i)
        if (std::abs(samples[2 * i]) > 300) {
            first = std::min(first, i);
            last = i;
        }
    ASSERT_LT(first, last);
    // The note sounds for 300 ms; its release and the reverb may ring a little
    // into the next output period, never longer than the piece plus a period.
    EXPECT_GT(last - first, kRate * 25 / 100);
    EXPECT_LT(last - first, kRate * 30 / 100 + 1024);
}
