// The music heard while the sound settings are open: the BGM bar's preview
// and Cancel, measured on the mixer's output (manual mode) against the
// decibel rule of the audio manager: gain 10^(hundredths / 2000).
#include "ScriptedUiHost.h"

#include "game/app/CMyMenu.h"
#include "game/app/MenuResources.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace soundtest;
using menutest::FakeOwner;
using menutest::ScriptedUiHost;

namespace {

class MenuMusicTest : public SoundTest
{
  protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        platform::SetUiHost(&m_host);
        const std::string path = WorkDir() + "/menu-music/bgm0.wav";
        // Four seconds of a 440 Hz tone; the music loops anyway.
        WriteBytes(path, PcmWave(1, 22050, 16, audiotest::Tone16(440.0, 22050, 22050 * 4, 1, 8000)));
        m_name = Kit(path);
        m_table = {{m_name.c_str(), 0}, {nullptr, 0}};
    }
    void TearDown() override
    {
        platform::SetUiHost(nullptr);
        SoundTest::TearDown();
    }
    // RMS of the left channel of the next 0.1 s of output.
    static double Level()
    {
        const std::vector<std::int16_t> out = Render(4410);
        double sum = 0;
        for (std::size_t i = 0; i < out.size(); i += 2)
            sum += static_cast<double>(out[i]) * out[i];
        return std::sqrt(sum / (out.size() / 2));
    }

    ScriptedUiHost m_host;
    std::string m_name;
    std::vector<SLOAD_CACHE> m_table;
};

TEST_F(MenuMusicTest, TheBarIsHeardAtItsLevelAndCancelBringsTheOpeningLevelBack)
{
    FakeOwner owner;
    owner.save.Reset();
    SAudioOptions options;
    options.nBGMMode = 0;
    options.nBGMVolume = 7; // the music is loaded at -1000
    owner.audio.SetOptions(options);
    owner.save.BGMVolume = 7;
    owner.audio.GetBGMLoader()->SetTable(m_table.data());
    ASSERT_EQ(owner.audio.PlayBGM(0), 0);
    CMyMenu menu(&owner);

    Level(); // the start of the tone
    const double opening = Level();
    ASSERT_GT(opening, 500.0);
    double atFour = -1, atTen = -1, backAtSeven = -1;
    m_host.scripts = {{
        ScriptedUiHost::MoveBar(menu::kBGMBar, 6), // volume 4: -2000
        ScriptedUiHost::Look([&](ScriptedUiHost&) { atFour = Level(); }),
        ScriptedUiHost::MoveBar(menu::kBGMBar, 0), // volume 10: 0
        ScriptedUiHost::Look([&](ScriptedUiHost&) { atTen = Level(); }),
        ScriptedUiHost::MoveBar(menu::kBGMBar, 3), // back to 7: -1000
        ScriptedUiHost::Look([&](ScriptedUiHost&) { backAtSeven = Level(); }),
        ScriptedUiHost::MoveBar(menu::kBGMBar, 8), // volume 2: -2666
        ScriptedUiHost::Press(platform::IDCANCEL),
    }};
    menu.WndProc(nullptr, WM_COMMAND, menu::kSoundSettings, 0);
    const double after = Level();
    // Against the opening -1000: gain 10^((h + 1000) / 2000).
    EXPECT_NEAR(atFour / opening, std::pow(10.0, -0.5), 0.01);
    EXPECT_NEAR(atTen / opening, std::pow(10.0, 0.5), 0.05);
    EXPECT_NEAR(backAtSeven / opening, 1.0, 0.02);
    EXPECT_NEAR(after / opening, 1.0, 0.02);
    owner.audio.StopBGM();
}

} // namespace
