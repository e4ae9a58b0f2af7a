#include "SoundTestSupport.h"
#include "audio/AudioTestUtil.h"
#include "platform/SharedLibrary.h"
#include "sound/CSound.h"
#include "sound/CztRawWave.h"
#include "sound/ztACMtoPCM.h"
#include "sound/ztDirectShowAudio.h"
#include "tools/PackWriter.h"

#include <gtest/gtest.h>

using namespace soundtest;
using zeltLib::IztPCMstream;

namespace {

enum class Kind { None, Raw, Media, Converter, Plugin };

Kind KindOf(IztPCMstream* r)
{
    if (!r) return Kind::None;
    if (dynamic_cast<zeltLib::CztRawWave*>(r)) return Kind::Raw;
    if (dynamic_cast<zeltLib::ztDirectShowAudio*>(r)) return Kind::Media;
    if (dynamic_cast<zeltLib::ztACMtoPCM*>(r)) return Kind::Converter;
    return Kind::Plugin;
}

// A game folder of its own (the kit's current directory), with the test
// plug-in copied in under the names the game uses.
class PluginTest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        m_savedDir = GetCurrentDir();
        m_game = WorkDir() + "/game-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(m_game);
        const std::string plugin = BuildPath("sound-plugin/tone_reader_plugin.so");
        ASSERT_TRUE(std::filesystem::exists(plugin)) << plugin;
        for (const char* name : {"sound.dll", "a.dll", "b.dll"}) {
            std::filesystem::create_directories(m_game + "/sound/plugin");
            std::filesystem::copy_file(plugin, m_game + "/sound/plugin/" + name);
        }
        // A Windows DLL: it does not load here.
        std::vector<BYTE> pe = {'M', 'Z', 0x90, 0};
        pe.resize(1024, 0);
        WriteBytes(m_game + "/sound/plugin/win.dll", pe);
        WriteBytes(m_game + "/sound/pcm.wav", PcmWave(1, 8000, 16, Pattern(800)));
        SetCurrentDir(Kit(m_game));
    }
    void TearDown() override
    {
        SetCurrentDir(m_savedDir);
        SoundTest::TearDown();
    }
    // The number of readers alive from one copy of the plug-in.
    int LiveReaders(const std::string& copy)
    {
        std::string why;
        auto lib = platform::SharedLibrary::Open(Kit(m_game + "/sound/plugin/" + copy), &why);
        if (!lib) return -1;
        auto* live = reinterpret_cast<int (*)()>(lib->Symbol("LiveReaders"));
        return live ? live() : -1;
    }

    std::string m_game;
    std::string m_savedDir;
};

} // namespace

// Without plug-ins: uncompressed WAVE by the raw reader, compressed WAVE and
// MP3 by the media decoder, then the stream converter (or the other way round,
// or neither); files in archives are not seen by the media decoder.
TEST_F(SoundTest, FactoryOrder)
{
    const std::string archived = WorkDir() + "/factory-archive";
    std::filesystem::remove_all(archived);
    WriteBytes(archived + "/sound.dat",
               vmo_tools::BuildArchive(vmo_tools::ArchiveFormat::Pack,
                                       {{"ima.wav", ReadFile(GetFixture("ima.wav").file), false}}));
    const std::string inArchive = Kit(archived) + "\\sound\\ima.wav";
    const struct Case
    {
        std::string name;
        int order;
        Kind kind;
    } cases[] = {
        {Kit(GetFixture("pcm16.wav").file), 0, Kind::Raw},
        {Kit(GetFixture("pcm8.wav").file), 2, Kind::Raw},
        {Kit(GetFixture("ima.wav").file), 0, Kind::Media},
        {Kit(GetFixture("ima.wav").file), 1, Kind::Converter},
        {Kit(GetFixture("ima.wav").file), 2, Kind::None},
        {Kit(GetFixture("mp3_44k.mp3").file), 0, Kind::Media},
        {Kit(GetFixture("mp3_44k.mp3").file), 1, Kind::Converter},
        {inArchive, 0, Kind::Converter},
        {inArchive, 1, Kind::Converter},
    };
    CPCMReaderFactory factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " order " + std::to_string(c.order));
        CPCMReaderFactory::s_decoderOrder = c.order;
        IztPCMstream* r = factory.CreateReader(c.name);
        EXPECT_EQ(KindOf(r), c.kind);
        if (r) r->Release();
    }
}

// A name that no reader opens: null, and the factory's line comes last, after
// the lines of the readers that tried.
TEST_F(SoundTest, FactoryLogsWhatNoReaderOpens)
{
    const std::string name = Kit(WorkDir() + "/nothing-here.wav");
    LogCapture log("factory-none");
    CPCMReaderFactory factory;
    EXPECT_EQ(factory.CreateReader(name), nullptr);
    const auto lines = log.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "ztMmioFile::open " + name + "のファイル読み込み時のエラー");
    EXPECT_NE(std::find(lines.begin(), lines.end(), name + ":File OpenError."), lines.end());
    EXPECT_EQ(lines.back(), "CPCMReaderFactory::CreateReader Openできない-" + name);
}

// One plug-in file added by four factories is loaded and kept once: the set
// of plug-ins belongs to the process.
TEST_F(PluginTest, AddedOncePerProcess)
{
    CPCMReaderFactory factories[4];
    LogCapture log("plugin-once");
    for (CPCMReaderFactory& f : factories)
        f.AddPluginFile("sound/plugin/sound.dll");
    EXPECT_TRUE(log.Lines().empty());
    ASSERT_EQ(CPCMReaderFactory::s_plugins.size(), 1u);
    const smart_ptr<CAudioPlugin>& plugin = *CPCMReaderFactory::s_plugins.begin();
    EXPECT_TRUE(plugin->IsLoaded());
    EXPECT_EQ(plugin->GetFileName(), Kit(m_game) + "\\sound\\plugin\\sound.dll");

    IztPCMstream* tone = factories[2].CreateReader("sound\\440.tone");
    ASSERT_EQ(KindOf(tone), Kind::Plugin);
    EXPECT_EQ(LiveReaders("sound.dll"), 1);
    EXPECT_EQ(tone->GetFormat()->samplesPerSec, 22050u);
    EXPECT_EQ(tone->GetDataSize(), 44100u);
    tone->Release();
    EXPECT_EQ(LiveReaders("sound.dll"), 0);

    // A reader that cannot open the file loses to the next candidate and is
    // released.
    IztPCMstream* wave = factories[0].CreateReader("sound\\pcm.wav");
    EXPECT_EQ(KindOf(wave), Kind::Raw);
    EXPECT_EQ(LiveReaders("sound.dll"), 0);
    wave->Release();
}

// Plug-ins are asked in the order of their full file names.
TEST_F(PluginTest, AskedInNameOrder)
{
    CPCMReaderFactory factory;
    factory.AddPluginFile("sound/plugin/b.dll");
    factory.AddPluginFile("sound/plugin/a.dll");
    ASSERT_EQ(CPCMReaderFactory::s_plugins.size(), 2u);
    EXPECT_EQ((*CPCMReaderFactory::s_plugins.begin())->GetFileName(), Kit(m_game) + "\\sound\\plugin\\a.dll");
    IztPCMstream* tone = factory.CreateReader("sound\\1000.tone");
    ASSERT_EQ(KindOf(tone), Kind::Plugin);
    EXPECT_EQ(LiveReaders("a.dll"), 1);
    EXPECT_EQ(LiveReaders("b.dll"), 0);
    tone->Release();
}

// A plug-in that does not load is logged once, kept, and gives no readers:
// a Windows DLL, a missing file, and anything outside the game folder.
TEST_F(PluginTest, UnloadablePluginsAreSkipped)
{
    const std::string outside = Kit(BuildPath("sound-plugin/tone_reader_plugin.so"));
    const struct Case
    {
        std::string file;
        std::string full;
    } cases[] = {
        {"sound/plugin/win.dll", Kit(m_game) + "\\sound\\plugin\\win.dll"},
        {"sound/plugin/none.dll", Kit(m_game) + "\\sound\\plugin\\none.dll"},
        {outside, outside},
        {"sound\\..\\..\\sound-plugin\\tone_reader_plugin.so", ""},
        {"..\\sound-plugin\\tone_reader_plugin.so", ""},
    };
    CPCMReaderFactory factory;
    std::size_t count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        LogCapture log("plugin-skipped");
        factory.AddPluginFile(c.file.c_str());
        const std::string full = c.full.empty() ? MakeFullPath(c.file) : c.full;
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Last(), "CAudioPlugin::InitPlugin \"" + full + "\"のロードに失敗");
        EXPECT_EQ(CPCMReaderFactory::s_plugins.size(), ++count);
    }
    for (const smart_ptr<CAudioPlugin>& p : CPCMReaderFactory::s_plugins) {
        EXPECT_FALSE(p->IsLoaded());
        EXPECT_EQ(p->CreateReader(), nullptr);
    }
    EXPECT_EQ(factory.CreateReader("sound\\440.tone"), nullptr);
    IztPCMstream* wave = factory.CreateReader("sound\\pcm.wav");
    EXPECT_EQ(KindOf(wave), Kind::Raw);
    wave->Release();
}

// A whole-file sound read through the plug-in plays its tone.
TEST_F(PluginTest, SoundFromAPlugin)
{
    CSound sound;
    sound.GetPCMReaderFactory()->AddPluginFile("sound/plugin/sound.dll");
    ASSERT_EQ(sound.Load("sound\\440.tone"), 0);
    EXPECT_EQ(sound.GetLength(), 1000);
    ASSERT_EQ(sound.Play(), 0);
    const auto out = Render(22050);
    EXPECT_NEAR(audiotest::MeasurePitch(out, 2, 0, 44100), 440.0, 0.5);
    EXPECT_NEAR(audiotest::Rms(out, 2, 1) / (16000 / std::sqrt(2.0)), 1.0, 0.01);
    EXPECT_EQ(LiveReaders("sound.dll"), 0); // the reader went when the sound was loaded
}

TEST_F(SoundTest, MsToBytesCountsWholeSeconds)
{
    CPCMReaderFactory factory;
    IztPCMstream* r = factory.CreateReader(Kit(GetFixture("pcm16.wav").file));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetFormat()->avgBytesPerSec, r->GetFormat()->samplesPerSec * r->GetFormat()->blockAlign);
    EXPECT_EQ(r->MsToBytes(1500), r->SecondsToBytes(1));
    r->Release();
}
