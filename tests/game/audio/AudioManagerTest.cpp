// The audio manager on the kit's real loaders with the sound output in
// manual mode: the volume rule, the music modes (files, CD audio on the fake
// disc, none), the voice and sound switches, the error lines of numbers
// outside the lists, the fades of the music's mixer line; and, under SDL's
// disk driver, the level of music at volume 9 against 10 measured by sox.
#include "game/audio/CAudioManager.h"

#include "app/CAppIntervalTimer.h"
#include "platform/cd/FakeCdAudio.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace soundtest;
using platform::MixerLine;

namespace {

constexpr WORD kLineLevel = 40000;

// Two entries in each list: short tones written as WAVE files.
class AudioManagerTest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        // Every mixer line at a known level before the mixers save them.
        for (int line = 0; line < platform::kMixerLineCount; ++line)
            platform::SharedMixer().SetLineVolume(static_cast<MixerLine>(line), kLineLevel, kLineLevel);
        const std::string dir = WorkDir() + "/audio-manager";
        for (const char* kind : {"bgm", "voice", "sound", "se"}) {
            for (int i = 0; i < 2; ++i) {
                const std::string path = dir + "/" + kind + std::to_string(i) + ".wav";
                WriteBytes(path,
                           PcmWave(1, 22050, 16, audiotest::Tone16(440.0 * (i + 1), 22050, 11025, 1, 8000)));
                m_names[kind].push_back(Kit(path));
            }
        }
    }
    void TearDown() override
    {
        platform::SetCdAudioSystem(nullptr);
        for (int line = 0; line < platform::kMixerLineCount; ++line)
            platform::SharedMixer().SetLineVolume(static_cast<MixerLine>(line), 0xFFFF, 0xFFFF);
        SoundTest::TearDown();
    }

    // The lists given to a manager's loaders, as the game's start-up does
    // (the music streams, effects start at most once in 3 steps).
    void LoadLists(CAudioManager& audio)
    {
        audio.GetBGMLoader()->SetTable(Table("bgm"));
        audio.GetBGMLoader()->m_bStreaming = true;
        audio.GetVoiceLoader()->SetTable(Table("voice"));
        audio.GetSoundLoader()->SetTable(Table("sound"));
        audio.GetSELoader()->SetTable(Table("se"));
        audio.GetSELoader()->m_nMark = 3;
    }
    SLOAD_CACHE* Table(const char* kind)
    {
        auto& table = m_tables[kind];
        table.clear();
        for (const std::string& name : m_names[kind])
            table.push_back({name.c_str(), 0});
        table.push_back({nullptr, 0});
        return table.data();
    }
    static SAudioOptions Options(int bgmMode, int volume = 10, bool voice = true, bool se = true)
    {
        SAudioOptions o;
        o.nBGMMode = bgmMode;
        o.bUseVoice = voice;
        o.bUseSE = se;
        o.nBGMVolume = o.nVoiceVolume = o.nSEVolume = volume;
        return o;
    }
    static int Level(MixerLine line)
    {
        WORD l = 0, r = 0;
        platform::SharedMixer().GetLineVolume(line, &l, &r);
        EXPECT_EQ(l, r);
        return l;
    }
    void Tick(DWORD ms)
    {
        m_clock.SleepMs(ms);
        CAppIntervalTimer::TickAll();
    }

    // Every reading moves it 1 ms on (a stop's fade waits on the clock).
    SteppingClock m_clock{1};
    std::map<std::string, std::vector<std::string>> m_names;
    std::map<std::string, std::vector<SLOAD_CACHE>> m_tables;
};

// The four loads and the sound object each gives its volume to.
struct Kind
{
    const char* name;
    int (CAudioManager::*load)(int);
    CSoundBase* (*sound)(CAudioManager&, int);
};
const Kind kKinds[] = {
    {"music", &CAudioManager::BGMLoad, [](CAudioManager& a, int n) { return a.GetBGMLoader()->GetSound(n); }},
    {"voice", &CAudioManager::VoiceLoad,
     [](CAudioManager& a, int n) { return a.GetVoiceLoader()->GetSound(n); }},
    {"sound", &CAudioManager::SoundLoad,
     [](CAudioManager& a, int n) -> CSoundBase* { return a.GetSoundLoader()->GetSound(n); }},
    {"effect", &CAudioManager::SELoad,
     [](CAudioManager& a, int n) -> CSoundBase* { return a.GetSELoader()->GetSound(n); }},
};

} // namespace

// Volume v reaches the sound at its load as (v x 1000 - 10000) / 3
// hundredths of a decibel; 10 gives 0, the sound's own level, also to a
// sound that had a lower one; values outside 0-10 (from a save file) are
// taken as the nearest end.
TEST_F(AudioManagerTest, TheVolumeRuleAppliesAtEachLoad)
{
    constexpr int kKept = -1234; // what the sound had before the load
    const struct
    {
        int volume;
        int hundredths;
    } cases[] = {
        {0, -3333}, {1, -3000},  {2, -2666},       {3, -2333},   {4, -2000}, {5, -1666},
        {6, -1333}, {7, -1000},  {8, -666},        {9, -333},    {10, 0},    {11, 0},
        {99, 0},    {-1, -3333}, {INT_MIN, -3333}, {INT_MAX, 0},
    };
    for (const Kind& kind : kKinds) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << kind.name << " at volume " << c.volume);
            CAudioManager audio;
            LoadLists(audio);
            audio.SetOptions(Options(0));
            ASSERT_EQ((audio.*kind.load)(1), 0);
            CSoundBase* sound = kind.sound(audio, 1);
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->GetVolume(), 0); // loaded at 10: its own level
            sound->SetVolume(kKept);
            audio.SetOptions(Options(0, c.volume));
            EXPECT_EQ(audio.GetOptions().nBGMVolume, std::clamp(c.volume, 0, 10));
            ASSERT_EQ((audio.*kind.load)(1), 0);
            EXPECT_EQ(sound->GetVolume(), c.hundredths);
        }
    }
}

// What the player hears: music played at volume 5, then the volume set back
// to 10 and the music played again, is mixed at the level it had before it
// was turned down; at 5 it was 10^(-1666/2000) of that.
TEST_F(AudioManagerTest, MusicTurnedDownAndBackToTenIsMixedAtItsFullLevelAgain)
{
    CAudioManager audio;
    LoadLists(audio);
    audio.GetBGMLoader()->m_bStreaming = false; // the whole tone in one buffer, mixed at once
    const auto loudest = [&](int volume) {
        audio.SetOptions(Options(0, volume));
        EXPECT_EQ(audio.PlayBGM(0), 0);
        const std::vector<std::int16_t> out = Render(4410);
        audio.StopBGM();
        int peak = 0;
        for (std::size_t i = out.size() / 2; i < out.size(); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(out[i])));
        return peak;
    };
    const int full = loudest(10);
    const int lowered = loudest(5);
    const int back = loudest(10);
    ASSERT_GT(full, 1000) << "the music was not mixed";
    EXPECT_NEAR(static_cast<double>(lowered) / full, std::pow(10.0, -1666.0 / 2000.0), 0.01);
    EXPECT_EQ(back, full);
}

TEST_F(AudioManagerTest, MusicFromFilesInModeZero)
{
    CAudioManager audio;
    LoadLists(audio);
    audio.SetOptions(Options(0, 9));
    EXPECT_EQ(audio.StopBGM(), 0); // before any music: nothing
    EXPECT_EQ(audio.ReplayBGM(), 0);
    EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), -1);

    EXPECT_EQ(audio.PlayBGM(1), 0);
    EXPECT_EQ(audio.GetCurrentBGM(), 1);
    EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), 1);
    CSoundBase* music = audio.GetBGMLoader()->GetSound(1);
    EXPECT_TRUE(music->IsLoopPlay());
    EXPECT_TRUE(music->IsPlay());
    EXPECT_EQ(music->GetVolume(), -333);
    EXPECT_EQ(audio.SetBGMVolume(-500), 0);
    EXPECT_EQ(music->GetVolume(), -500);

    EXPECT_EQ(audio.PlayBGMOnce(0), 0);
    EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), 0);
    EXPECT_FALSE(audio.GetBGMLoader()->GetSound(0)->IsLoopPlay());
    EXPECT_FALSE(music->IsPlay());

    EXPECT_EQ(audio.StopBGM(), 0);
    EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), -1);
    EXPECT_EQ(audio.ReplayBGM(), 0); // the last music, looping
    EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), 0);
    EXPECT_TRUE(audio.GetBGMLoader()->GetSound(0)->IsLoopPlay());
}

// Mode 2 (and any other but 0 and 1): no music; the calls answer 0.
TEST_F(AudioManagerTest, NoMusicInModeTwo)
{
    platform::FakeCdAudio disc("D", {platform::MakeMsf(3, 0, 0), platform::MakeMsf(3, 0, 0)});
    platform::SetCdAudioSystem(&disc);
    for (int mode : {2, -1, 7}) {
        SCOPED_TRACE(mode);
        CAudioManager audio;
        LoadLists(audio);
        audio.SetOptions(Options(mode));
        EXPECT_EQ(audio.PlayBGM(0), 0);
        EXPECT_EQ(audio.PlayBGMOnce(1), 0);
        EXPECT_EQ(audio.BGMLoad(5), 0);
        EXPECT_EQ(audio.FadeOutBGM(1000), 0);
        EXPECT_EQ(audio.StopBGM(), 0);
        EXPECT_EQ(audio.ResetBGMVolume(), 0);
        EXPECT_EQ(audio.GetCurrentBGM(), -1);
        EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), -1);
        EXPECT_FALSE(audio.GetBGMLoader()->GetFader()->IsActive());
        EXPECT_EQ(disc.OpenAttempts(), 0);
        EXPECT_EQ(Level(MixerLine::CompactDisc), kLineLevel);
    }
}

// Mode 1 with drive 4: the first music opens drive "D" once and plays track
// n + 2 (looping or once); the CD line gets the music volume / 10, also at
// 10, at each load and each change of the volume.
TEST_F(AudioManagerTest, MusicFromTheCompactDiscInModeOne)
{
    std::vector<DWORD> tracks(12, platform::MakeMsf(3, 0, 0));
    platform::FakeCdAudio disc("D", tracks);
    platform::SetCdAudioSystem(&disc);
    CAudioManager audio;
    LoadLists(audio);
    SAudioOptions options = Options(1, 7);
    options.nCDDADrive = 4;
    audio.SetOptions(options);

    EXPECT_EQ(audio.PlayBGM(0), 0);
    EXPECT_EQ(disc.OpenAttempts(), 1);
    EXPECT_EQ(disc.OpenDrives(), 1);
    ASSERT_EQ(disc.PlayCalls().size(), 1u);
    EXPECT_EQ(disc.PlayCalls().back().from, disc.TrackStartMsf(2));
    EXPECT_EQ(disc.PlayCalls().back().to, disc.TrackStartMsf(3));
    EXPECT_EQ(Level(MixerLine::CompactDisc), kLineLevel * 7 / 10);
    EXPECT_EQ(audio.GetCurrentBGM(), 0);
    EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), -1); // no music file

    // The sound dialog's bar back at the top: the line gets all of its level.
    options.nBGMVolume = 10;
    audio.SetOptions(options);
    EXPECT_EQ(audio.SetBGMVolume(0), 0);
    EXPECT_EQ(Level(MixerLine::CompactDisc), kLineLevel);
    options.nBGMVolume = 7;
    audio.SetOptions(options);
    EXPECT_EQ(audio.SetBGMVolume(-1000), 0);
    EXPECT_EQ(Level(MixerLine::CompactDisc), kLineLevel * 7 / 10);
    options.nBGMVolume = 10;
    audio.SetOptions(options);
    EXPECT_EQ(audio.PlayBGMOnce(3), 0);
    EXPECT_EQ(disc.OpenAttempts(), 1); // the same drive: not opened again
    ASSERT_EQ(disc.PlayCalls().size(), 2u);
    EXPECT_EQ(disc.PlayCalls().back().from, disc.TrackStartMsf(5));
    EXPECT_EQ(Level(MixerLine::CompactDisc), kLineLevel);
    EXPECT_TRUE(disc.IsPlaying());
    EXPECT_TRUE(audio.GetCDDA().IsPlay());

    EXPECT_EQ(audio.StopBGM(), 0);
    EXPECT_FALSE(disc.IsPlaying());
    // A negative number names no track.
    LogCapture log("audio-cd-negative");
    EXPECT_EQ(audio.PlayBGM(-2), 1);
    EXPECT_EQ(log.Last(), "CAudioManager::BGMLoadで、BGMNo(-2)の読み込みに失敗");
    EXPECT_EQ(disc.PlayCalls().size(), 2u);
}

TEST_F(AudioManagerTest, WithTheSwitchesOffVoicesAndEffectsPlayNothing)
{
    CAudioManager audio;
    LoadLists(audio);
    audio.SetOptions(Options(0, 10, false, false));
    EXPECT_EQ(audio.PlayVoice(0), 0);
    EXPECT_EQ(audio.GetCurrentVoice(), -1);
    EXPECT_EQ(audio.GetVoiceLoader()->GetCurrent(), -1);
    EXPECT_FALSE(audio.IsVoicePlaying(0));
    EXPECT_EQ(audio.StopVoice(), 0);
    EXPECT_EQ(audio.PlaySE(0), 0);
    EXPECT_EQ(audio.PlaySEIfStopped(1), 0);
    EXPECT_EQ(audio.PlaySELoopIfStopped(1), 0);
    EXPECT_EQ(audio.PlaySERepeat(1, 2, 3), 0);
    EXPECT_EQ(audio.GetSELoader()->GetRequest(0), 0);
    EXPECT_EQ(audio.GetSELoader()->GetRequest(1), 0);
    audio.FlushSE();
    EXPECT_EQ(audio.PlaySound(0), 0);
    EXPECT_FALSE(audio.IsSoundPlaying(0));
    EXPECT_FALSE(audio.GetSELoader()->GetSound(0)->IsPlay());
    EXPECT_FALSE(audio.GetSoundLoader()->GetSound(0)->IsPlay());

    // Switched on, the same calls play.
    audio.SetOptions(Options(0));
    EXPECT_EQ(audio.PlayVoice(0), 0);
    EXPECT_TRUE(audio.IsVoicePlaying(0));
    EXPECT_EQ(audio.PlaySE(0), 0);
    EXPECT_EQ(audio.GetSELoader()->GetRequest(0), 3);
    audio.FlushSE();
    EXPECT_TRUE(audio.GetSELoader()->GetSound(0)->IsPlay());
    EXPECT_EQ(audio.PlaySound(1), 0);
    EXPECT_TRUE(audio.IsSoundPlaying(1));
    EXPECT_EQ(audio.StopSound(1), 0);
    EXPECT_FALSE(audio.IsSoundPlaying(1));
}

// A number outside its list: the manager's line (after the loader's own),
// result 1, and nothing plays (entry 0 least of all).
TEST_F(AudioManagerTest, NumbersOutsideTheListsAreLoggedAndPlayNothing)
{
    const struct
    {
        const char* what;
        int (*play)(CAudioManager&, int);
        const char* text;
    } cases[] = {
        {"music", [](CAudioManager& a, int n) { return a.PlayBGM(n); },
         "CAudioManager::BGMLoadで、BGMNo(%d)の読み込みに失敗"},
        {"voice", [](CAudioManager& a, int n) { return a.PlayVoice(n); },
         "CAudioManager::VoiceLoadで、VoiceNo(%d)の読み込みに失敗"},
        {"sound", [](CAudioManager& a, int n) { return a.PlaySound(n); },
         "CAudioManager::SoundLoadで、SoundNo(%d)の読み込みに失敗"},
        {"effect", [](CAudioManager& a, int n) { return a.PlaySE(n); },
         "CAudioManager::SELoadで、SENo(%d)の読み込みに失敗"},
        {"repeated effect", [](CAudioManager& a, int n) { return a.PlaySERepeat(n, 2, 5); },
         "CAudioManager::SELoadで、SENo(%d)の読み込みに失敗"},
    };
    for (const auto& c : cases) {
        for (int n : {2, -1, 1000000}) {
            SCOPED_TRACE(testing::Message() << c.what << " " << n);
            CAudioManager audio;
            LoadLists(audio);
            audio.SetOptions(Options(0));
            LogCapture log("audio-range");
            EXPECT_EQ(c.play(audio, n), 1);
            char expected[128];
            std::snprintf(expected, sizeof expected, c.text, n);
            const auto lines = log.Lines();
            ASSERT_EQ(lines.size(), 2u); // the loader's line, then the manager's
            EXPECT_EQ(lines.back(), expected);
            EXPECT_EQ(audio.GetBGMLoader()->GetCurrent(), -1);
            EXPECT_EQ(audio.GetVoiceLoader()->GetCurrent(), -1);
            EXPECT_EQ(audio.GetSELoader()->GetRequest(0), 0);
            audio.FlushSE();
            EXPECT_FALSE(audio.GetSELoader()->GetSound(0)->IsPlay());
            EXPECT_FALSE(audio.GetSoundLoader()->GetSound(0)->IsPlay());
            EXPECT_EQ(audio.StopSE(n), 1);
            EXPECT_EQ(audio.StopSound(n), 1);
        }
    }
}

// FadeOutBGM lowers the wave-output line (1) in file mode and the CD line
// (3) in CD mode, through the music loader's fader; ResetBGMVolume puts the
// line back.
TEST_F(AudioManagerTest, FadeOutBGMWorksOnTheLineOfTheMode)
{
    platform::FakeCdAudio disc(
        "D", {platform::MakeMsf(3, 0, 0), platform::MakeMsf(3, 0, 0), platform::MakeMsf(3, 0, 0)});
    platform::SetCdAudioSystem(&disc);
    const struct
    {
        int mode;
        MixerLine faded;
        MixerLine other;
    } cases[] = {{0, MixerLine::Wave, MixerLine::CompactDisc}, {1, MixerLine::CompactDisc, MixerLine::Wave}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        CAudioManager audio;
        LoadLists(audio);
        audio.SetOptions(Options(c.mode));
        ASSERT_EQ(audio.PlayBGM(0), 0);
        smart_ptr<CVolumeFader> fader = audio.GetBGMLoader()->GetFader();
        EXPECT_EQ(audio.FadeOutBGM(1000), 0);
        EXPECT_TRUE(fader->IsFading(static_cast<int>(c.faded)));
        EXPECT_FALSE(fader->IsFading(static_cast<int>(c.other)));
        Tick(500);
        EXPECT_NEAR(Level(c.faded), kLineLevel / 2, kLineLevel / 100); // a few readings later
        Tick(600);
        EXPECT_EQ(Level(c.faded), 0);
        EXPECT_EQ(Level(c.other), kLineLevel);
        EXPECT_EQ(audio.ResetBGMVolume(), 0);
        EXPECT_FALSE(fader->IsFading(static_cast<int>(c.faded)));
        EXPECT_EQ(Level(c.faded), kLineLevel);
        audio.StopBGM();
    }
}

// Under the disk driver, music played at volume 9 and at volume 10: the
// captured levels (sox) stand in the ratio 10^(-333/2000) of the rule.
TEST_F(AudioManagerTest, MusicAtVolumeNineSoundsAtTheRulesLevel)
{
    platform::SetClockSource(nullptr); // the output runs on the real clock
    const std::string dir = WorkDir() + "/audio-manager";
    const std::string tone = dir + "/music-tone.wav";
    ASSERT_TRUE(RunTool("sox -n -r 44100 -c 2 -b 16 '" + tone + "' synth 1 sine 1000 vol 0.5"));
    m_names["bgm"] = {Kit(tone)};
    double rms[2] = {-1, -1};
    for (int volume : {10, 9}) {
        SCOPED_TRACE(volume);
        const std::string capture = dir + "/music-" + std::to_string(volume) + ".raw";
        {
            DiskAudioCapture disk(capture);
            CAudioManager audio;
            LoadLists(audio);
            audio.SetOptions(Options(0, volume));
            ASSERT_EQ(audio.PlayBGMOnce(0), 0);
            for (int i = 0; i < 200 && audio.GetBGMLoader()->IsPlay(0); ++i)
                platform::SleepMs(10);
            EXPECT_FALSE(audio.GetBGMLoader()->IsPlay(0));
            platform::SleepMs(100);
        }
        const auto samples = audiotest::ToSamples(ReadFile(capture));
        std::size_t first = samples.size(), last = 0;
        for (std::size_t i = 0; i < samples.size() / 2; ++i) {
            if (std::abs(samples[2 * i]) > 1000) {
                first = std::min(first, i);
                last = i;
            }
        }
        ASSERT_LT(first + 44100 / 2, last) << "the music was not captured";
        // The middle of the tone, clear of its edges.
        rms[volume == 10 ? 0 : 1] =
            SoxRms(samples, first + 4410, last - first - 8820, 0, "audio-manager-" + std::to_string(volume));
    }
    ASSERT_GT(rms[0], 0.1);
    const double expected = std::pow(10.0, -333.0 / 2000.0);
    EXPECT_NEAR(rms[1] / rms[0] / expected, 1.0, 0.02);
}
