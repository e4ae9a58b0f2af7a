// The demo's compressed effects, stored in its effect archive sound/se.dat
// (the crowd's murmur in MS ADPCM, the chime in IMA ADPCM), load on every
// request of the game's audio manager, set up as the game's start-up sets it
// (the demo's lists and its reader plug-in): played,
// stopped and released again and again while the music streams on its own
// thread (a WAVE and an MP3 in turn, the MP3 through the media decoder) and
// voices load from disk. No request falls through to the media decoder,
// which reads disk files only, and none fails: the log holds no open,
// reader or load failure.
#include "game/audio/CAudioManager.h"

#include "file/FilePath.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

using namespace soundtest;

namespace {

constexpr int kChime = 5;
constexpr int kCrowd = 6;

// The effect's length against what the demo generator makes: the seconds it
// asks sox for, up to one ADPCM block more (sox ends on a whole block).
struct SEffect
{
    int entry;
    const char* file;
    int madeMs;
};
constexpr SEffect kEffects[] = {{kChime, "se_chime.wav", 1000}, {kCrowd, "se_crowd.wav", 3000}};
constexpr int kBlockSlackMs = 100;

class DemoEffectsTest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        m_savedDir = GetCurrentDir();
        const std::filesystem::path run = WorkDir() + "/demo-effects";
        std::filesystem::remove_all(run);
        std::filesystem::create_directories(run);
        for (const char* top : {"data", "sound"})
            std::filesystem::create_directory_symlink(std::filesystem::path(BuildPath("demo-out")) / top,
                                                      run / top);
        SetCurrentDir(Kit(run.string()));
    }
    void TearDown() override
    {
        SetCurrentDir(m_savedDir);
        SoundTest::TearDown();
    }
    std::string m_savedDir;
};

TEST_F(DemoEffectsTest, ArchivedCompressedEffectsLoadOnEveryRequestWhileMusicStreams)
{
    ASSERT_TRUE(std::filesystem::is_regular_file(BuildPath("demo-out") + "/sound/se.dat"));
    // The output pulls on its own thread, so the music's player decodes while
    // the effects load.
    platform::SetOutputMode(platform::OutputMode::Device);
    LogCapture log("demo-effects");
    {
        CAudioManager audio;
        audio.GetBGMLoader()->LoadListFile(CAudioManager::kBGMList);
        audio.GetBGMLoader()->m_bStreaming = true;
        audio.GetVoiceLoader()->LoadListFile(CAudioManager::kVoiceList);
        audio.GetSELoader()->LoadListFile(CAudioManager::kSEList);
        audio.GetSELoader()->m_nMark = 3;
        for (auto factory :
             {audio.GetBGMLoader()->GetPCMReaderFactory(), audio.GetSELoader()->GetPCMReaderFactory(),
              audio.GetVoiceLoader()->GetPCMReaderFactory()})
            factory->AddPluginFile("sound/plugin/sound.dll");
        SAudioOptions options;
        options.nBGMMode = 0;
        options.bUseVoice = options.bUseSE = true;
        options.nBGMVolume = options.nVoiceVolume = options.nSEVolume = 9;
        audio.SetOptions(options);
        const int voices = audio.GetVoiceLoader()->GetSize();
        ASSERT_GT(voices, 0);

        for (int round = 0; round < 12; ++round) {
            SCOPED_TRACE(round);
            // The court's WAVE and the tension's MP3 in turn, each started anew.
            if (round % 3 == 0) {
                ASSERT_EQ(audio.PlayBGM(round % 2), 0);
            }
            ASSERT_EQ(audio.PlayVoice(round % voices), 0);
            for (const SEffect& e : kEffects) {
                ASSERT_EQ(e.entry == kCrowd ? audio.PlaySELoopIfStopped(e.entry) : audio.PlaySE(e.entry), 0)
                    << e.file;
                CSound* sound = audio.GetSELoader()->GetSound(e.entry);
                ASSERT_NE(sound, nullptr) << e.file;
                EXPECT_GE(sound->GetLength(), e.madeMs) << e.file;
                EXPECT_LE(sound->GetLength(), e.madeMs + kBlockSlackMs) << e.file;
            }
            for (int step = 0; step < 3; ++step)
                audio.GetSELoader()->Step();
            // The crowd's request has started it, and it loops.
            EXPECT_TRUE(audio.GetSELoader()->GetSound(kCrowd)->IsPlay());
            audio.StopSE(kCrowd);
            // Released, so that the next round loads them anew.
            audio.GetSELoader()->ReleaseByLevel(INT_MAX);
            if (round % 4 == 3) audio.ReleaseVoices();
            platform::SleepMs(3);
        }
        audio.StopBGM();
    }
    EXPECT_EQ(log.With("OpenError"), "");
    EXPECT_EQ(log.With("Open"), "");
    EXPECT_EQ(log.With("CSound::Load"), "");
    EXPECT_EQ(log.With("読み込みに失敗"), "");
}

} // namespace
