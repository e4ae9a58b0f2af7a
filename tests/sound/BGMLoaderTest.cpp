#include "StreamTestSupport.h"
#include "fakes/LoadTable.h"
#include "app/CAppIntervalTimer.h"
#include "sound/CBGMLoader.h"
#include "sound/CSound.h"
#include "sound/CStreamSound.h"
#include "sound/CreateMidiSound.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

using namespace soundtest;
using namespace streamtest;

namespace {

class BGMTest : public SoundTest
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

// The loader with its ages and loaded flags in view.
class Loader : public CBGMLoader
{
  public:
    int Age(int i) const { return m_anAge[i]; }
    bool Loaded(int i) const { return m_abLoaded[i]; }
};

class CountingListener : public CBGMLoaderListener
{
  public:
    void OnPlay(int index) override { plays.push_back(index); }
    std::vector<int> plays;
};

using Table = fakes::LoadTable;

} // namespace

// The extension "mid" in any letter case makes a MIDI entry; the streaming
// switch then decides between a stream and a whole-file sound for the rest.
TEST_F(BGMTest, EntryKindsByExtensionAndStreamingSwitch)
{
    const std::string wave = NumberedWave("bgm-kind.wav", kRate);
    const struct
    {
        std::string name;
        bool midi;
    } entries[] = {
        {"bgm\\a.MID", true}, {"b.mid", true},       {"c.Mid", true},
        {"曲.MID", true},     {"d.midi", false},     {"e", false},
        {"f.mid.wav", false}, {"dir.mid\\g", false}, {wave, false},
    };
    std::vector<std::string> names;
    for (const auto& e : entries)
        names.push_back(e.name);
    std::unique_ptr<CSoundBase> midiKind(CreateMidiSound());
    for (bool streaming : {true, false}) {
        SCOPED_TRACE(streaming ? "streaming" : "whole files");
        Table table(names);
        CBGMLoader loader;
        loader.m_bStreaming = streaming;
        EXPECT_EQ(loader.SetTable(table.get()), 0);
        ASSERT_EQ(loader.GetSize(), static_cast<int>(std::size(entries)));
        for (int i = 0; i < loader.GetSize(); ++i) {
            SCOPED_TRACE(entries[i].name);
            EXPECT_EQ(loader.IsMidi(i), entries[i].midi);
            CSoundBase* sound = loader.GetSound(i);
            ASSERT_NE(sound, nullptr);
            const std::type_info& expected = entries[i].midi ? typeid(*midiKind)
                                             : streaming     ? typeid(CStreamSound)
                                                             : typeid(CSound);
            EXPECT_EQ(typeid(*sound), expected);
        }
        // The wave entry plays either way.
        loader.Play(8);
        EXPECT_TRUE(loader.IsPlay(8));
    }
}

// The list file's entries, and an empty table (which changes no MIDI mark).
TEST_F(BGMTest, ListFileAndEmptyTable)
{
    const std::string wave = NumberedWave("bgm-list.wav", kRate / 10);
    const std::string list = WorkDir() + "/stream/bgm_define.txt";
    WriteBytes(list, [&] {
        const std::string text = "// music\r\n" + wave + "\r\n\r\nsound\\title.MID 2\r\n";
        return std::vector<BYTE>(text.begin(), text.end());
    }());
    CBGMLoader loader;
    ASSERT_EQ(loader.LoadListFile(Kit(list)), 0);
    ASSERT_EQ(loader.GetSize(), 2);
    EXPECT_FALSE(loader.IsMidi(0));
    EXPECT_TRUE(loader.IsMidi(1));
    SLOAD_CACHE empty[] = {{nullptr, 0}};
    EXPECT_EQ(loader.SetTable(empty), 1);
    EXPECT_EQ(loader.GetSize(), 0);
}

// Play of the current entry does nothing; after Stop the same Play starts
// it again. PlayLoop of another entry stops the current one and ends the
// fade where it stands.
TEST_F(BGMTest, PlayStopAndSwitch)
{
    Table table({NumberedWave("bgm-0.wav", kRate), NumberedWave("bgm-1.wav", kRate)});
    CBGMLoader loader;
    loader.m_bStreaming = true;
    loader.SetTable(table.get());
    auto* listener = new CountingListener();
    loader.SetBGMListener(smart_ptr<CBGMLoaderListener>(listener));
    EXPECT_EQ(listener->GetOutClass(), &loader);

    loader.Play(0);
    EXPECT_EQ(loader.GetCurrent(), 0);
    EXPECT_TRUE(loader.IsPlay(0));
    auto* stream = dynamic_cast<CStreamSound*>(loader.GetSound(0));
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(stream->IsLoopPlay());
    const auto buffer = dynamic_cast<zeltLib::ztLongSound*>(stream->GetPlayer())->GetBuffer();
    loader.Play(0);
    EXPECT_EQ(listener->plays, std::vector<int>{0});
    EXPECT_EQ(dynamic_cast<zeltLib::ztLongSound*>(stream->GetPlayer())->GetBuffer(), buffer);

    loader.Stop();
    EXPECT_EQ(loader.GetCurrent(), -1);
    EXPECT_FALSE(loader.IsPlay(0));
    loader.Stop();
    loader.Play(0);
    EXPECT_EQ(listener->plays, (std::vector<int>{0, 0}));
    EXPECT_TRUE(loader.IsPlay(0));

    // A fade in progress when the music changes stops where it stands.
    smart_ptr<CVolumeFader> fader = loader.GetFader();
    fader->FadeOut(1, 100000);
    CAppIntervalTimer::TickAll();
    WORD before = 0, right = 0;
    platform::SharedMixer().GetLineVolume(platform::MixerLine::Wave, &before, &right);
    EXPECT_LT(before, 0xFFFF);
    loader.PlayLoop(1);
    EXPECT_FALSE(loader.IsPlay(0));
    EXPECT_TRUE(loader.IsPlay(1));
    EXPECT_TRUE(loader.GetSound(1)->IsLoopPlay());
    EXPECT_EQ(loader.GetCurrent(), 1);
    EXPECT_EQ(listener->plays, (std::vector<int>{0, 0, 1}));
    EXPECT_FALSE(fader->IsActive());
    EXPECT_FALSE(fader->IsFading(1));
    WORD after = 0;
    platform::SharedMixer().GetLineVolume(platform::MixerLine::Wave, &after, &right);
    EXPECT_EQ(after, before);
}

// Ages grow only for entries that are not playing, so the playing one is not
// released by age; releasing the current entry leaves none current, and the
// next Play of it starts it again.
TEST_F(BGMTest, IncAgeSkipsThePlayingEntry)
{
    Table table({NumberedWave("age-0.wav", kRate), NumberedWave("age-1.wav", kRate), "age-missing.wav"});
    Loader loader;
    loader.SetTable(table.get());
    auto* listener = new CountingListener();
    loader.SetBGMListener(smart_ptr<CBGMLoaderListener>(listener));
    loader.PlayLoop(0);
    ASSERT_NE(loader.GetSound(1), nullptr);
    ASSERT_NE(loader.GetSound(2), nullptr); // a file that does not open is loaded all the same
    EXPECT_TRUE(loader.Loaded(2));
    EXPECT_EQ(loader.IncAge(), 3);
    EXPECT_EQ(loader.IncAge(), 3);
    EXPECT_EQ(loader.Age(0), 0);
    EXPECT_EQ(loader.Age(1), 2);
    EXPECT_EQ(loader.Age(2), 2);
    loader.ReleaseByAge(1);
    EXPECT_TRUE(loader.Loaded(0));
    EXPECT_FALSE(loader.Loaded(1));
    EXPECT_TRUE(loader.IsPlay(0));

    loader.Release(0);
    EXPECT_EQ(loader.GetCurrent(), -1);
    EXPECT_FALSE(loader.IsPlay(0));
    loader.PlayLoop(0);
    EXPECT_EQ(listener->plays, (std::vector<int>{0, 0}));
    EXPECT_TRUE(loader.IsPlay(0));
}

// Entry numbers outside the list are ignored with a log line.
TEST_F(BGMTest, NumbersOutsideTheListAreIgnored)
{
    Table table({NumberedWave("range-0.wav", kRate), NumberedWave("range-1.wav", kRate)});
    CBGMLoader loader;
    loader.SetTable(table.get());
    loader.Play(0);
    const struct
    {
        void (*call)(CBGMLoader&);
        const char* line;
    } cases[] = {
        {[](CBGMLoader& l) { l.Play(2); }, "CBGMLoader::Play 番号2は範囲外です(件数2)"},
        {[](CBGMLoader& l) { l.PlayLoop(-1); }, "CBGMLoader::PlayLoop 番号-1は範囲外です(件数2)"},
        {[](CBGMLoader& l) { EXPECT_EQ(l.GetSound(7), nullptr); },
         "CBGMLoader::GetSound 番号7は範囲外です(件数2)"},
        {[](CBGMLoader& l) { EXPECT_FALSE(l.IsPlay(-3)); }, "CBGMLoader::IsPlay 番号-3は範囲外です(件数2)"},
    };
    for (const auto& c : cases) {
        LogCapture log("bgm-range");
        c.call(loader);
        EXPECT_EQ(log.Last(), c.line);
        EXPECT_EQ(loader.GetCurrent(), 0);
        EXPECT_TRUE(loader.IsPlay(0));
    }
}

// The music a game polls every frame: a number outside the list leaves one
// line for each operation.
TEST_F(BGMTest, ANumberAskedForEveryFrameIsLoggedOnce)
{
    Table table({NumberedWave("repeat-0.wav", kRate)});
    CBGMLoader loader;
    loader.SetTable(table.get());
    LogCapture log("bgm-repeat");
    for (int frame = 0; frame < 1000; ++frame)
        if (!loader.IsPlay(4)) loader.PlayLoop(4);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "CBGMLoader::IsPlay 番号4は範囲外です(件数1)",
                               "CBGMLoader::PlayLoop 番号4は範囲外です(件数1)",
                           }));
}
