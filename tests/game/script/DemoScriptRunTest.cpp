// The three script scenes play the demo data's scripts to their end on the
// real fonts, with an empty error log, asking only for sounds the demo lists
// have, and leave a PNG of the screen in the middle of the scrolling in the
// build folder (ssf_ending.png, ssf_credit.png, ssf_telop.png).
#include "ScriptSceneFixture.h"

#include "game/scene/CSceneEdDemo.h"
#include "game/scene/CSceneEndCredit.h"
#include "game/scene/CSceneTelop.h"
#include "support/PlanePng.h"
#include "sprite/CSpriteLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace scripttest;

namespace {

class DemoScriptRunTest : public ScriptSceneTest
{
  protected:
    DemoScriptRunTest() : ScriptSceneTest(false) {}
    void SetUp() override
    {
        ScriptSceneTest::SetUp();
        m_saved = GetCurrentDir();
        SetCurrentDir(platform::SystemToKitPath(BuildPath("demo-out")) + "\\");
        ASSERT_EQ(sprites.LoadListFile("data/interface/sprite_define.txt"), 0);
        owner.sprites = &sprites;
    }
    void TearDown() override
    {
        SetCurrentDir(m_saved);
        ScriptSceneTest::TearDown();
    }

    // Plays the scene until it leaves (at most `limit` frames), with a
    // picture of frame `snapshot`; with `click` set the player clicks through
    // every wait after 20 frames. The scene it leaves for.
    int Play(CScriptScene& scene, int snapshot, const std::string& picture, bool click = false,
             int limit = 3000)
    {
        Start(scene);
        int waited = 0;
        for (int f = 1; f <= limit; ++f) {
            host.click = click && scene.IsWaiting() && ++waited % 20 == 0;
            Frame(scene);
            if (f == snapshot) WritePng(picture);
            const int next = RequestedScene();
            if (next != -1) return next;
        }
        ADD_FAILURE() << "the scene did not end in " << limit << " frames";
        return -1;
    }

    void WritePng(const std::string& name)
    {
        ASSERT_TRUE(WritePlanePng(*m_lpScreen->GetSecondary(), BuildPath(name)));
    }

    // The number of entries of a definition list of the demo data.
    static int Entries(const std::string& list)
    {
        std::ifstream in(BuildPath("demo-out/data/interface/" + list), std::ios::binary);
        std::string line;
        int n = 0;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.rfind("//", 0) != 0) ++n;
        }
        return n;
    }

    // Every sound the scene asked for is an entry of its list.
    void ExpectSoundsListed()
    {
        const std::map<std::string, std::string> lists = {{"PlayBGM", "bgm_define.txt"},
                                                          {"PlayBGMOnce", "bgm_define.txt"},
                                                          {"PlaySound", "sound_define.txt"},
                                                          {"PlaySEIfStopped", "se_define.txt"},
                                                          {"PlayVoice", "voice_define.txt"}};
        for (const std::string& call : host.calls) {
            std::istringstream words(call);
            std::string name;
            int n = -1;
            words >> name >> n;
            const auto list = lists.find(name);
            if (list == lists.end()) continue;
            EXPECT_GE(n, 0) << call;
            EXPECT_LT(n, Entries(list->second)) << call;
        }
    }

    CSpriteLoader sprites;
    LogCapture log{"demo-scripts"};
    // Members, so that they go after TearDown has put the real clock back: a
    // CSound playing the "#music" file fades out on the clock when it stops.
    CSceneEdDemo ending{&host};
    CSceneEndCredit credits{&host};
    CSceneTelop telop{&host};

  private:
    std::string m_saved;
};

TEST_F(DemoScriptRunTest, TheEndingDemoPlaysToTheEndCredits)
{
    EXPECT_EQ(Play(ending, 150, "ssf_ending.png"), 16);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    EXPECT_EQ(owner.state.marks[167], 1);
    ExpectSoundsListed();
}

TEST_F(DemoScriptRunTest, TheEndCreditsPlayToTheAdventure)
{
    EXPECT_EQ(Play(credits, 240, "ssf_credit.png"), 5);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    EXPECT_EQ(owner.state.marks[199], 1);
    ExpectSoundsListed();
}

TEST_F(DemoScriptRunTest, TheTelopPlaysToTheAdventure)
{
    EXPECT_EQ(Play(telop, 140, "ssf_telop.png", true), 5);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    ExpectSoundsListed();
}

} // namespace
