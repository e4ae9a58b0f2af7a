// The title's music under the sound settings, in the real game on the demo
// data: held clicks pass the logo and the opening as a player's do, the title
// streams its music (BGM 0, a WAVE read from disk while it plays; here a
// steady tone in its place, so that levels compare), and the sound dialog,
// opened by the strip's command, previews the BGM bar on that music by the
// decibel rule (gain 10^(hundredths / 2000)); Cancel brings the opening level
// back. The opening plays a sound entry, which the bar does not govern: a
// check of the bar has to listen on the title.
#include "DemoRunSupport.h"
#include "ScriptedUiHost.h"

#include "game/app/MenuResources.h"
#include "sound/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using namespace apptest;
using menutest::ScriptedUiHost;

namespace {

constexpr int kTitle = 3;
constexpr int kBarMax = 10;

// RMS of the left channel of the next 0.1 s of the mixed output.
double Level()
{
    std::vector<std::int16_t> out(2 * 4410);
    platform::SharedMixer().Render(out.data(), 4410);
    double sum = 0;
    for (std::size_t i = 0; i < out.size(); i += 2)
        sum += static_cast<double>(out[i]) * out[i];
    return std::sqrt(sum / (out.size() / 2));
}

// Hundredths of a decibel of volume v (0-10): (v x 1000 - 10000) / 3,
// truncated toward zero.
int Hundredths(int v)
{
    return (v * 1000 - 10000) / 3;
}

// The run folder reads the demo's sound folder, but for the title's music,
// which is a tone of the same kind (a 16-bit PCM WAVE).
void ToneForTheTitleMusic(AppHarness& h)
{
    namespace fs = std::filesystem;
    const fs::path demo = fs::path(BuildPath("demo-out")) / "sound";
    fs::remove_all(h.Dir() / "sound");
    fs::create_directories(h.Dir() / "sound" / "bgm");
    for (const auto& entry : fs::directory_iterator(demo))
        if (entry.path().filename() != "bgm")
            fs::create_symlink(entry.path(), h.Dir() / "sound" / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(demo / "bgm"))
        if (entry.path().filename() != "bgm_court.wav")
            fs::create_symlink(entry.path(), h.Dir() / "sound" / "bgm" / entry.path().filename());
    const std::vector<BYTE> tone = audiotest::Tone16(440.0, 22050, 22050 * 4, 1, 8000);
    soundtest::WriteBytes((h.Dir() / "sound" / "bgm" / "bgm_court.wav").string(),
                          soundtest::PcmWave(1, 22050, 16, tone));
}

TEST(TitleMusicTest, TheBGMBarPreviewsTheTitlesMusicAndCancelBringsItsLevelBack)
{
    ScriptedUiHost host;
    platform::SetUiHost(&host);
    AppHarness h("title-music");
    UseDemoData(h, false);
    ToneForTheTitleMusic(h);

    // Bar positions (0 is the top, the loudest) and the levels heard there.
    const int positions[] = {kBarMax, 0, 4};
    double heard[std::size(positions)] = {};
    double opening = -1, after = -1;
    int openingVolume = -1, bgm = -1, titleFrames = 0;
    bool asked = false, closed = false;
    std::vector<ScriptedUiHost::Step> steps{ScriptedUiHost::Look([&](ScriptedUiHost&) {
        Level(); // what the buffer held before the dialog
        opening = Level();
    })};
    for (std::size_t i = 0; i < std::size(positions); ++i) {
        steps.push_back(ScriptedUiHost::MoveBar(menu::kBGMBar, positions[i]));
        steps.push_back(ScriptedUiHost::Look([&heard, i](ScriptedUiHost&) {
            Level();
            heard[i] = Level();
        }));
    }
    steps.push_back(ScriptedUiHost::Press(platform::IDCANCEL));
    host.scripts = {steps};

    h.afterFrame = [&](CAppMain& app, int) {
        if (app.GetSceneControl()->GetSceneNo() != kTitle) return;
        // Half a second into the title its music plays; then the strip's
        // command opens the dialog, and a frame after it closed the level
        // is taken again.
        if (++titleFrames == 15 && !asked) {
            asked = true;
            openingVolume = app.GetAudioManager()->GetOptions().nBGMVolume;
            bgm = app.GetAudioManager()->GetCurrentBGM();
            platform::PostMessage(GetAppHWnd(), WM_COMMAND, menu::kSoundSettings, 0);
        } else if (asked && !closed && host.dialogs.size() == 1) {
            closed = true;
            Level();
            after = Level();
        }
    };
    // Held clicks in the picture's top left corner, where the title has
    // nothing: the logo and the opening are passed.
    std::string script = "0 mouse 20 20\n";
    for (int frame = 20; frame < 300; frame += 40)
        script += std::to_string(frame) + " left down\n" + std::to_string(frame + 4) + " left up\n";
    const SRun run = h.Run(script, 400);
    platform::SetUiHost(nullptr);

    ASSERT_GE(FirstFrameOf(run, kTitle), 0) << "the title was not reached";
    ASSERT_TRUE(asked && closed) << "the sound dialog was not opened";
    EXPECT_EQ(bgm, 0);
    ASSERT_GT(opening, 500.0) << "the title's music is not heard";
    for (std::size_t i = 0; i < std::size(positions); ++i) {
        SCOPED_TRACE(positions[i]);
        const int v = kBarMax - positions[i];
        const double expected = std::pow(10.0, (Hundredths(v) - Hundredths(openingVolume)) / 2000.0);
        EXPECT_NEAR(heard[i] / opening / expected, 1.0, 0.03);
    }
    EXPECT_NEAR(after / opening, 1.0, 0.02);
}

} // namespace
