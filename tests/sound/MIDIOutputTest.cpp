// MIDI output through the sequencer device, rendered by the shared mixer in
// manual output mode (every rendered frame moves the piece on by exactly
// that much), with the completion notices reaching the application window's
// hooks through its message queue.
#include "SoundTestSupport.h"
#include "app/AppWindow.h"
#include "midi/MidiBuilder.h"
#include "platform/window/Window.h"
#include "platform/midi/MidiSequencer.h"
#include "screen/ScreenTestSupport.h"
#include "sound/CBGMLoader.h"
#include "sound/CMIDIOutput.h"
#include "sound/CMIDIOutputMCI.h"
#include "sound/CSoundNullDevice.h"
#include "tools/PackWriter.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace soundtest;
using screentest::BodyApp;
using screentest::RunInApp;

namespace {

// Sample rate that FramesOf assumes for Render. A position read back in milliseconds equals the
// milliseconds rendered only while the mixer renders at this rate: 300 ms is 13230 frames.
constexpr std::size_t kRate = 44100;

// One held A4 on a flute for a second: 480 ticks a quarter at 500,000 us a
// quarter is 960 ticks a second, so the piece is 1000 ms long.
miditest::Bytes OneSecond()
{
    miditest::Track t;
    // Program change, then note on at tick 0, note off 960 ticks later and the end of the track
    // right after. The 1000 ms length that the tests check rests on that 960.
    t.Ev(0, {0xC0, 73}).Ev(0, {0x90, 69, 110}).Ev(960, {0x80, 69, 0}).End(0);
    // Format 0 with a single track at 480 ticks a quarter. There is no tempo event, so the
    // standard default of 500,000 us a quarter sets the length.
    return miditest::Smf(0, 480, {t});
}

// Each test gets a fresh one-second MIDI file in the work directory. It also gets the synthesizer
// settings that SetUp puts back, so an earlier test's soundfont path, injected faults or muted
// line cannot carry over.
class MIDIOutputTest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // Undoes a soundfont path set by an earlier test; the probe test below sets one that names
        // no soundfont.
        platform::SetSoundFontPath("");
        // Clears any injected sequencer failures before the test begins.
        platform::SetMidiSequencerFaults({});
        m_file = WorkDir() + "/midi-output/one.mid";
        WriteBytes(m_file, OneSecond());
    }
    void TearDown() override
    {
        // Clears faults and unmutes the synthesizer line, which
        // PlayRendersThePieceOnTheSynthesizerLine sets to zero, so the next test hears output.
        platform::SetMidiSequencerFaults({});
        platform::SharedMixer().SetLineVolume(platform::MixerLine::Synthesizer, 0xFFFF, 0xFFFF);
        SoundTest::TearDown();
    }
    // True for an empty vector as well, so a Render that returns nothing would pass as silence.
    static bool Silent(const std::vector<std::int16_t>& s)
    {
        for (std::int16_t v : s)
            if (v != 0) return false;
        return true;
    }
    // Integer division truncates: FramesOf(1100) is 48510 and FramesOf(1) is 44.
    static std::size_t FramesOf(int ms) { return kRate * static_cast<std::size_t>(ms) / 1000; }
    std::string m_file;
};

} // namespace

TEST_F(MIDIOutputTest, PlayRendersThePieceOnTheSynthesizerLine)
{
    RunInApp([&](BodyApp&) {
        CMIDIOutputMCI midi;
        ASSERT_EQ(midi.Open(Kit(m_file).c_str()), 0);
        // The device opens with the first Play.
        EXPECT_EQ(midi.GetDeviceID(), -1);
        EXPECT_EQ(midi.GetLength(), -1);
        ASSERT_EQ(midi.Play(), 0);
        EXPECT_TRUE(midi.IsPlay());
        EXPECT_NE(midi.GetDeviceID(), -1);
        EXPECT_EQ(midi.GetLength(), 1000);
        // 200 ms with sound, then 100 ms with the line muted: the position reaches 300. The piece
        // advances with every rendered frame whatever the line volume.
        EXPECT_FALSE(Silent(Render(FramesOf(200))));
        // Its sound is the synthesizer line's.
        platform::SharedMixer().SetLineVolume(platform::MixerLine::Synthesizer, 0, 0);
        EXPECT_TRUE(Silent(Render(FramesOf(100))));
        EXPECT_EQ(midi.GetCurrentPos(), 300);
        // The volume is not the sequencer's to set.
        EXPECT_EQ(midi.SetVolume(-500), -1);
        EXPECT_EQ(midi.GetVolume(), 0);
    });
}

TEST_F(MIDIOutputTest, StopAndReplayResumeWherePlayStopped)
{
    RunInApp([&](BodyApp&) {
        CMIDIOutputMCI midi;
        ASSERT_EQ(midi.Open(Kit(m_file).c_str()), 0);
        // Stop before any Play returns 1, because the device only exists after Play.
        EXPECT_EQ(midi.Stop(), 1); // no device yet
        EXPECT_EQ(midi.Replay(), 0);
        ASSERT_EQ(midi.Play(), 0);
        Render(FramesOf(300));
        EXPECT_EQ(midi.Stop(), 0);
        EXPECT_FALSE(midi.IsPlay());
        EXPECT_TRUE(Silent(Render(FramesOf(50))));
        EXPECT_EQ(midi.GetCurrentPos(), 300);
        // Stopping a stopped piece returns 0 but counts as another pause. The two Replay calls
        // below show that each Stop needs its own Replay before playback resumes.
        EXPECT_EQ(midi.Stop(), 0); // not playing
        // Replay goes on from 300 ms: one Replay for each Stop, the second
        // Stop having raised the pause count.
        EXPECT_EQ(midi.Replay(), 0);
        EXPECT_FALSE(midi.IsPlay());
        EXPECT_EQ(midi.Replay(), 0);
        EXPECT_TRUE(midi.IsPlay());
        EXPECT_FALSE(Silent(Render(FramesOf(100))));
        EXPECT_EQ(midi.GetCurrentPos(), 400);
        // A Replay while playing changes nothing.
        EXPECT_EQ(midi.Replay(), 0);
        EXPECT_EQ(midi.GetCurrentPos(), 400);
        // Pause is Stop; Play starts over from 0, also while playing.
        EXPECT_EQ(midi.Pause(), 0);
        EXPECT_EQ(midi.Replay(), 0);
        EXPECT_TRUE(midi.IsPlay());
        // Play restarts from 0 even while the piece is playing, unlike Replay.
        EXPECT_EQ(midi.Play(), 0);
        EXPECT_EQ(midi.GetCurrentPos(), 0);
        Render(FramesOf(100));
        EXPECT_EQ(midi.GetCurrentPos(), 100);
        // A position while playing plays on from there; past the end is refused.
        EXPECT_EQ(midi.SetCurrentPos(700), 0);
        EXPECT_TRUE(midi.IsPlay());
        Render(FramesOf(100));
        EXPECT_EQ(midi.GetCurrentPos(), 800);
        LogCapture log("midi-seek");
        // 1001 lies past the 1000 ms length and is refused with a log line; a negative position is
        // refused too.
        EXPECT_EQ(midi.SetCurrentPos(1001), -1);
        EXPECT_EQ(log.Last(), "Err SetCurrentPos");
        EXPECT_EQ(midi.SetCurrentPos(-1), -1);
    });
}

TEST_F(MIDIOutputTest, TheCompletionNoticeRestartsALoopAndStopsAPiece)
{
    RunInApp([&](BodyApp& app) {
        for (bool loop : {true, false}) {
            SCOPED_TRACE(loop ? "loop" : "once");
            CMIDIOutputMCI midi;
            ASSERT_EQ(midi.Open(Kit(m_file).c_str()), 0);
            EXPECT_EQ(midi.SetLoopPlay(loop), 0);
            EXPECT_EQ(midi.IsLoopPlay(), loop);
            ASSERT_EQ(midi.Play(), 0);
            // 1100 ms renders past the 1000 ms end. The completion notice sits in the window's
            // queue until PumpMessage hands it to the hooks, which then restart or stop the piece.
            Render(FramesOf(1100));
            app.PumpMessage();
            if (loop) {
                EXPECT_TRUE(midi.IsPlay());
                EXPECT_EQ(midi.GetCurrentPos(), 0);
                EXPECT_FALSE(Silent(Render(FramesOf(200))));
            } else {
                EXPECT_FALSE(midi.IsPlay());
                // The end position is saved.
                EXPECT_EQ(midi.GetCurrentPos(), 1000);
                EXPECT_TRUE(Silent(Render(FramesOf(100))));
            }
        }
    });
}

TEST_F(MIDIOutputTest, NoticesOfOtherDevicesAreLeftToTheOtherHooks)
{
    RunInApp([&](BodyApp& app) {
        CMIDIOutputMCI a, b;
        ASSERT_EQ(a.Open(Kit(m_file).c_str()), 0);
        ASSERT_EQ(b.Open(Kit(m_file).c_str()), 0);
        ASSERT_EQ(a.Play(), 0);
        ASSERT_EQ(b.Play(), 0);
        ASSERT_NE(a.GetDeviceID(), b.GetDeviceID());
        // A successful notice for b and a notice with a different code for a. Only b stops, so
        // each device acts just on its own ID and on the successful code.
        platform::PostMessage(GetAppHWnd(), MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, b.GetDeviceID());
        platform::PostMessage(GetAppHWnd(), MM_MCINOTIFY, 4, a.GetDeviceID());
        app.PumpMessage();
        EXPECT_TRUE(a.IsPlay());
        EXPECT_FALSE(b.IsPlay());
    });
}

TEST_F(MIDIOutputTest, AMissingFileIsReportedWithItsName)
{
    RunInApp([&](BodyApp&) {
        LogCapture log("midi-missing");
        CMIDIOutputMCI midi;
        const std::string name = Kit(WorkDir() + "/midi-output/none.mid");
        // A missing file makes Open return 1 and log the name. Play then fails with the device log
        // line, and the position calls return -1.
        EXPECT_EQ(midi.Open(name.c_str()), 1);
        EXPECT_EQ(log.Last(), "CMIDIOutputMCI::Openで読み込むファイルが無い" + name);
        EXPECT_EQ(midi.Play(), 1);
        EXPECT_EQ(log.Last(), "CMIDIOutput::MIDIデバイスがオープンできない。");
        EXPECT_FALSE(midi.IsPlay());
        EXPECT_EQ(midi.GetCurrentPos(), -1);
        EXPECT_EQ(midi.SetCurrentPos(0), -1);
    });
}

TEST_F(MIDIOutputTest, DataFromAnArchivePlaysFromATemporaryCopy)
{
    const std::filesystem::path dir = WorkDir() + "/midi-archive";
    std::filesystem::remove_all(dir);
    WriteBytes((dir / "sound.dat").string(),
               vmo_tools::BuildArchive(vmo_tools::ArchiveFormat::Pack, {{"bgm.mid", OneSecond(), true}}));
    RunInApp([&](BodyApp&) {
        CMIDIOutputMCI midi;
        // The archive entry gets extracted to a temporary system file whose path contains "VMO".
        // Close deletes it and resets the device ID to -1.
        ASSERT_EQ(midi.Open(Kit((dir / "sound" / "bgm.mid").string()).c_str()), 0);
        std::string copy;
        ASSERT_TRUE(platform::KitToSystemPath(midi.GetFileName(), &copy));
        EXPECT_NE(copy.find("VMO"), std::string::npos) << copy;
        EXPECT_EQ(ReadFile(copy), OneSecond());
        ASSERT_EQ(midi.Play(), 0);
        EXPECT_FALSE(Silent(Render(FramesOf(200))));
        EXPECT_EQ(midi.Close(), 0);
        EXPECT_FALSE(std::filesystem::exists(copy));
        EXPECT_FALSE(midi.IsPlay());
        EXPECT_EQ(midi.GetDeviceID(), -1);
    });
}

TEST_F(MIDIOutputTest, AFailedStatusReadStillLeavesAStoppedPieceStopped)
{
    RunInApp([&](BodyApp&) {
        LogCapture log("midi-faults");
        CMIDIOutputMCI midi;
        ASSERT_EQ(midi.Open(Kit(m_file).c_str()), 0);
        ASSERT_EQ(midi.Play(), 0);
        Render(FramesOf(300));
        platform::MidiSequencerFaults status;
        status.failPosition = 1;
        platform::SetMidiSequencerFaults(status);
        // When the status read fails, Stop returns 2 and logs, yet the piece still stops. The
        // saved position is lost, so Replay below starts again from 0.
        EXPECT_EQ(midi.Stop(), 2);
        EXPECT_EQ(log.Last(), "CMIDIOutput::MIDIデバイスステータスが読み出せない。");
        EXPECT_FALSE(midi.IsPlay());
        // The position was lost: Replay starts from 0.
        EXPECT_EQ(midi.Replay(), 0);
        EXPECT_TRUE(midi.IsPlay());
        EXPECT_EQ(midi.GetCurrentPos(), 0);
        // A device that does not stop keeps playing.
        platform::MidiSequencerFaults stop;
        stop.failStop = 1;
        platform::SetMidiSequencerFaults(stop);
        // When the device refuses to stop, Stop returns 2 and the piece goes on sounding.
        EXPECT_EQ(midi.Stop(), 2);
        EXPECT_EQ(log.Last(), "CMIDIOutput::MIDIデバイスが停止できない。");
        EXPECT_TRUE(midi.IsPlay());
        EXPECT_FALSE(Silent(Render(FramesOf(100))));
        // A position the device cannot tell.
        status.failPosition = 1;
        // Setting this fault set again replaces the stop fault. That is why the later Stop
        // succeeds while GetCurrentPos still fails.
        platform::SetMidiSequencerFaults(status);
        EXPECT_EQ(midi.GetCurrentPos(), -1);
        EXPECT_EQ(log.Last(), "CMIDIOutputMCI::GetCurrentPosでMCI_STATUS(MCI_STATUS_POSITION)に失敗");
        EXPECT_EQ(midi.Stop(), 0);
        EXPECT_FALSE(midi.IsPlay());
    });
}

TEST_F(MIDIOutputTest, TheFirstMIDISoundProbesTheOutputOnceForTheProcess)
{
    RunInApp([&](BodyApp&) {
        // Forces a fresh probe so this test sees the first MIDI sound of the process. The call at
        // the end does the same for later tests.
        CMIDIOutput::RestartProbe();
        {
            CMIDIOutput midi;
            // Mode 2 comes with the sequencer-backed device, which gives real position and length.
            EXPECT_EQ(CMIDIOutput::GetMIDIMode(), 2);
            ASSERT_NE(dynamic_cast<CMIDIOutputMCI*>(midi.GetDevice()), nullptr);
            ASSERT_EQ(midi.Open(Kit(m_file).c_str()), 0);
            ASSERT_EQ(midi.Play(), 0);
            EXPECT_TRUE(midi.IsPlay());
            EXPECT_FALSE(Silent(Render(FramesOf(200))));
            EXPECT_EQ(midi.GetCurrentPos(), 200);
            EXPECT_EQ(midi.GetLength(), 1000);
            EXPECT_EQ(midi.Stop(), 0);
            EXPECT_FALSE(midi.IsPlay());
        }
        // A machine without MIDI output: a soundfont setting that names no
        // soundfont leaves the synthesizer without one.
        platform::SetSoundFontPath(WorkDir() + "/midi-output/one.mid");
        CMIDIOutput::RestartProbe();
        LogCapture log("midi-null");
        for (int i = 0; i < 2; ++i) {
            // The answer holds for every later MIDI sound, even once a
            // soundfont would be found again.
            if (i == 1) platform::SetSoundFontPath("");
            CMIDIOutput midi;
            EXPECT_EQ(CMIDIOutput::GetMIDIMode(), 0);
            // The null device accepts every call with success codes but never plays. It reports
            // volume -10000 and -1 for length and position, and it logs nothing.
            ASSERT_NE(dynamic_cast<CSoundNullDevice*>(midi.GetDevice()), nullptr);
            EXPECT_EQ(midi.Open(Kit(m_file).c_str()), 0);
            EXPECT_EQ(midi.Play(), 0);
            EXPECT_FALSE(midi.IsPlay());
            EXPECT_TRUE(Silent(Render(FramesOf(100))));
            EXPECT_EQ(midi.GetVolume(), -10000);
            EXPECT_EQ(midi.GetLength(), -1);
            EXPECT_EQ(midi.GetCurrentPos(), -1);
            EXPECT_EQ(midi.SetLoopPlay(true), 0);
            EXPECT_TRUE(midi.IsLoopPlay());
        }
        EXPECT_TRUE(log.Lines().empty());
        CMIDIOutput::RestartProbe();
    });
}

TEST_F(MIDIOutputTest, AMidiEntryOfAMusicListPlaysThroughTheSequencer)
{
    const std::filesystem::path dir = WorkDir() + "/midi-list";
    std::filesystem::remove_all(dir);
    WriteBytes((dir / "bgm.dat").string(),
               vmo_tools::BuildArchive(vmo_tools::ArchiveFormat::Pack, {{"title.MID", OneSecond(), true}}));
    const std::string name = Kit((dir / "bgm" / "title.MID").string());
    // The null entry ends the table. Index 0 is the only sound, named with an upper-case extension
    // inside an archive.
    SLOAD_CACHE table[] = {{name.c_str(), 0}, {nullptr, 0}};
    RunInApp([&](BodyApp& app) {
        // Probes again so the list gets the sequencer device even if an earlier test left the
        // process on the null one.
        CMIDIOutput::RestartProbe();
        CBGMLoader loader;
        loader.m_bStreaming = true;
        ASSERT_EQ(loader.SetTable(table), 0);
        ASSERT_TRUE(loader.IsMidi(0));
        loader.Play(0);
        EXPECT_TRUE(loader.IsPlay(0));
        EXPECT_FALSE(Silent(Render(FramesOf(1100))));
        // Played once: the completion notice stops it.
        app.PumpMessage();
        EXPECT_FALSE(loader.IsPlay(0));
    });
}
