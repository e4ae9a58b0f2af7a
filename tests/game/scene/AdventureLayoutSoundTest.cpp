// The sound a page starts goes on when the page (or a later one) changes the
// interface, although the layouts the interfaces read name the sound lists
// again: the real game on the demo data, with layouts and a trial of the
// test's own in the run folder.
#include "DemoSceneRun.h"
#include "../app/DemoRunSupport.h"

#include "game/audio/CAudioManager.h"
#include "game/scene/CSceneAdventure.h"
#include "sound/CBGMLoader.h"
#include "sound/CSELoader.h"
#include "sound/CSound.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kAdventure = 5;
constexpr int kBGM = 0;
constexpr int kVoice = 0;
// A looped effect (the demo's crowd).
constexpr int kEffect = 6;

// Lines joined with CR LF.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

// The hash the harness gives a frame of silence.
std::uint64_t SilentFrame()
{
    const std::vector<std::int16_t> zeros(apptest::AppHarness::kSoundFramesPerFrame * 2, 0);
    return apptest::Hash(zeros.data(), zeros.size() * sizeof(std::int16_t));
}

struct SHeard
{
    bool music = false, voice = false, effect = false, notSilent = false;
};

TEST(AdventureLayoutSound, ThePageSoundsGoOnAcrossChangeInterfaceWithLayoutsNamingTheLists)
{
    apptest::AppHarness h("layout-sound");
    fs::remove_all(h.Dir() / "data");
    apptest::MirrorFolder(BuildPath("demo-out"), h.Dir(),
                          {"savedata.dat", "data/interface/layout", "data/scenario/dorvenka_trial.html"});
    // Every layout names the three sound lists the game read at its start.
    const std::string lists =
        Lines({"#SE_DEFINE data/interface/se_define.txt", "#VOICE_DEFINE data/interface/voice_define.txt",
               "#BGM_DEFINE data/interface/bgm_define.txt"});
    h.WriteFile("data/interface/layout/layout_define_full.txt",
                Lines({"#mes_width 560", "#mes_xy 40 40", "#mes_fontsize 24"}) + lists);
    h.WriteFile("data/interface/layout/layout_define_window.txt",
                Lines({"#mes_width 528", "#mes_xy 28 350", "#mes_fontsize 24"}) + lists);
    h.WriteFile("data/interface/layout/layout_define_hukidasi.txt",
                Lines({"#mes_width 520", "#mes_xy 60 340", "#mes_fontsize 22"}) + lists);
    // The second page starts music, a voice and a looped effect and changes
    // the interface; the third changes it again.
    h.WriteFile("data/scenario/dorvenka_trial.html",
                Lines({"<ChangeInterface 0>", "title<HR>", "<BGMPLAY 0>", "<VOICEPLAY 0>", "<SEPLAY 6 1>",
                       "<ChangeInterface 1>", "<MesWindowOpen>", "court<HR>", "<ChangeInterface 2>",
                       "bubble<HR>", "end<HR>"}));
    apptest::StartAt(h, kAdventure);

    int turned = -1;       // the frame the second page came in
    int changedAgain = -1; // the frame the third came in
    SHeard afterFirst, afterSecond;
    const std::uint64_t silent = SilentFrame();
    std::vector<apptest::SFrame> frames;
    h.afterFrame = [&](CAppMain& app, int frame) {
        auto* scene = scenerun::DemoSceneRun::SceneOf<CSceneAdventure>(app);
        if (!scene) return;
        const int n = scene->GetDraw().GetInterfaceNo();
        if (n == 1 && turned < 0) turned = frame;
        if (n == 2 && changedAgain < 0) changedAgain = frame;
        CAudioManager* audio = app.GetAudioManager();
        ASSERT_NE(audio, nullptr);
        const auto heard = [&](SHeard& h) {
            h.music = audio->GetBGMLoader()->IsPlay(kBGM);
            h.voice = audio->GetVoiceLoader()->IsPlay(kVoice);
            CSound* effect = audio->GetSELoader()->GetSound(kEffect);
            h.effect = effect && effect->IsPlay();
        };
        if (turned >= 0 && frame == turned + 3) heard(afterFirst);
        if (changedAgain >= 0 && frame == changedAgain + 3) heard(afterSecond);
    };
    const apptest::SRun run = h.Run("10 mouse 300 200\n10 left down\n11 left up\n"
                                    "30 left down\n31 left up\n",
                                    45);
    ASSERT_GE(turned, 0) << "the second page was not reached";
    ASSERT_GE(changedAgain, 0) << "the third page was not reached";
    EXPECT_TRUE(afterFirst.music);
    EXPECT_TRUE(afterFirst.voice);
    EXPECT_TRUE(afterFirst.effect);
    EXPECT_TRUE(afterSecond.music);
    EXPECT_TRUE(afterSecond.effect);
    for (int f = turned + 3; f < changedAgain + 6 && f < static_cast<int>(run.frames.size()); ++f)
        EXPECT_NE(run.frames[static_cast<std::size_t>(f)].sound, silent) << "frame " << f;
}

} // namespace
