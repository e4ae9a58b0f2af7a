// Compressed effects stored in an effect archive (as the demo's MS-ADPCM
// crowd murmur in sound/se.dat) load in full on every request: again and
// again, released and loaded anew, while music streams on its own thread
// through the media decoder and voices load from disk. The media decoder,
// which reads disk files only, is never offered an archived effect, so no
// request leaves its lines in the log.
#include "SoundTestSupport.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"
#include "tools/PackWriter.h"

#include <gtest/gtest.h>

#include <climits>

using namespace soundtest;

TEST_F(SoundTest, ArchivedCompressedEffectsLoadOnEveryRequest)
{
    const std::string game = WorkDir() + "/archived-effects";
    std::filesystem::remove_all(game);
    // The effect folder exists only as its archive, sound/se.dat.
    WriteBytes(game + "/sound/se.dat",
               vmo_tools::BuildArchive(vmo_tools::ArchiveFormat::Pack,
                                       {{"ms.wav", ReadFile(GetFixture("ms.wav").file), false},
                                        {"ms_mono.wav", ReadFile(GetFixture("ms_mono.wav").file), false},
                                        {"ima.wav", ReadFile(GetFixture("ima.wav").file), false},
                                        {"pcm16.wav", ReadFile(GetFixture("pcm16.wav").file), false}}));
    const std::string root = Kit(game);
    const std::vector<std::string> effects = {root + "\\sound\\se\\ms.wav", root + "\\sound\\se\\ms_mono.wav",
                                              root + "\\sound\\se\\ima.wav", root + "\\sound\\se\\pcm16.wav"};
    // Each effect's length from its own WAVE layout: whole blocks of the
    // samples per block its format declares (PCM: the data's bytes).
    std::vector<int> lengths;
    for (const char* fixture : {"ms.wav", "ms_mono.wav", "ima.wav", "pcm16.wav"}) {
        std::vector<BYTE> fmt, data;
        ASSERT_TRUE(audiotest::SplitWave(ReadFile(GetFixture(fixture).file), &fmt, &data)) << fixture;
        ASSERT_GE(fmt.size(), 16u);
        const DWORD rate = fmt[4] | fmt[5] << 8 | fmt[6] << 16 | static_cast<DWORD>(fmt[7]) << 24;
        const DWORD blockAlign = fmt[12] | fmt[13] << 8;
        const bool pcm = (fmt[0] | fmt[1] << 8) == 1;
        const DWORD framesPerBlock = pcm ? 1 : (fmt.size() >= 20 ? fmt[18] | fmt[19] << 8 : 0);
        ASSERT_GT(framesPerBlock, 0u) << fixture;
        const std::uint64_t frames = static_cast<std::uint64_t>(data.size() / blockAlign) * framesPerBlock;
        lengths.push_back(static_cast<int>(frames * 1000 / rate));
    }
    std::vector<SLOAD_CACHE> seTable;
    for (const std::string& name : effects)
        seTable.push_back({name.c_str(), 0});
    seTable.push_back({nullptr, 0});
    const std::string music = Kit(GetFixture("mp3_44k.mp3").file);
    const std::string voice = Kit(GetFixture("pcm8.wav").file);
    SLOAD_CACHE musicTable[] = {{music.c_str(), 0}, {nullptr, 0}};
    SLOAD_CACHE voiceTable[] = {{voice.c_str(), 0}, {effects[0].c_str(), 0}, {nullptr, 0}};

    // The output pulls on its own thread, so the music's player thread
    // decodes while the effects load.
    platform::SetOutputMode(platform::OutputMode::Device);
    LogCapture log("archived-effects");
    {
        CBGMLoader musicLoader;
        musicLoader.m_bStreaming = true;
        musicLoader.SetTable(musicTable);
        CBGMLoader voices;
        voices.SetTable(voiceTable);
        CSELoader se;
        se.SetTable(seTable.data());
        se.m_nMark = 3;
        musicLoader.PlayLoop(0);
        ASSERT_TRUE(musicLoader.IsPlay(0));
        for (int round = 0; round < 10; ++round) {
            SCOPED_TRACE(round);
            voices.Play(round % 2);
            for (int i = 0; i < static_cast<int>(effects.size()); ++i) {
                CSound* sound = se.GetSound(i);
                ASSERT_NE(sound, nullptr);
                EXPECT_EQ(sound->GetFileName(), effects[static_cast<std::size_t>(i)]) << i;
                EXPECT_EQ(sound->GetLength(), lengths[static_cast<std::size_t>(i)]) << i;
                se.PlayLoopIfStopped(i);
                se.Step();
            }
            // Released, so that the next round loads them anew.
            se.ReleaseByLevel(INT_MAX);
            voices.Stop();
            if (round % 5 == 4) voices.ReleaseByLevel(INT_MAX);
            platform::SleepMs(3);
        }
        EXPECT_TRUE(musicLoader.IsPlay(0));
        musicLoader.Stop();
    }
    EXPECT_EQ(log.With("OpenError"), "");
    EXPECT_EQ(log.With("Open"), "");
    EXPECT_EQ(log.With("CSound::Load"), "");
}
