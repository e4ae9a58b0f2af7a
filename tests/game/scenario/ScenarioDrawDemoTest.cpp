// The files the game's scenario draw opens, in the demo data: every
// game-over script and the three message-window layouts.
#include "ScenarioDrawTestSupport.h"

#include "platform/files/FileSystem.h"

using namespace scenariodrawtest;

namespace {

class ScenarioDrawDemo : public ScenarioDrawTest
{
  protected:
    void SetUp() override
    {
        ScenarioDrawTest::SetUp();
        ASSERT_TRUE(std::filesystem::is_directory(BuildPath("demo-out") + "/data"))
            << "the demo data was not made";
        SetCurrentDir(platform::SystemToKitPath(BuildPath("demo-out")));
    }
};

} // namespace

// Game over in each chapter and half opens a script of the demo, whose first
// page hides the standing characters.
TEST_F(ScenarioDrawDemo, EveryGameOverScriptOpens)
{
    const int cases[][2] = {{0, 0}, {1, 2}, {1, 3}, {2, 0}, {3, 0}};
    for (const auto& c : cases) {
        TestDraw over;
        over.SetTextDraw(smart_ptr<CTextDrawBase>(new scenariotest::RecordingText(&journal)));
        const std::string script = CMyScenarioDraw::GameOverScript(c[0], c[1]);
        EXPECT_EQ(over.Open(script), 0) << script;
        EXPECT_TRUE(over.standCharaHidden) << script;
    }
}

// The three layouts the interface switch reads are there and read cleanly.
TEST_F(ScenarioDrawDemo, InterfaceLayoutsRead)
{
    for (const char* layout :
         {"data/interface/layout/layout_define_full.txt", "data/interface/layout/layout_define_window.txt",
          "data/interface/layout/layout_define_hukidasi.txt"})
        EXPECT_EQ(draw->SetConfigFile(layout), 0) << layout;
    EXPECT_TRUE(LogMessages().empty());
}
