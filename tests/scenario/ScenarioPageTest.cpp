// Scenario files read page by page with the kit's own tag reader and page
// layout (glyphs measured by the fake font backend): opening, turning pages,
// the commands each page runs, the end of the text, labels and seeking.
#include "ScenarioTestSupport.h"

#include "platform/files/FileSystem.h"
#include "platform/font/FakeFontBackend.h"

#include <filesystem>

using namespace scenariotest;

namespace {

class Pages : public ScenarioTest
{
  protected:
    void SetUp() override
    {
        ScenarioTest::SetUp();
        m_backend = std::make_unique<platform::FakeFontBackend>();
        platform::SetFontBackend(m_backend.get());
    }
    void TearDown() override
    {
        ScenarioTest::TearDown();
        platform::SetFontBackend(nullptr);
    }
    // Writes a scenario (the test's literals are Shift-JIS) and gives its
    // kit path.
    static std::string Scenario(const std::string& name, const std::string& text)
    {
        const std::string path = ScratchPath(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        return platform::SystemToKitPath(path);
    }
    int ReadOffset() { return text->GetPageContext().GetReadOffset(); }
    // The characters the layout drew for the current page, as journal lines.
    int DrawnChars() const
    {
        int n = 0;
        for (const std::string& line : journal.lines)
            if (line.rfind("DrawChar ", 0) == 0) ++n;
        return n;
    }

    RecordingPlane screen{"screen", 640, 480, &journal};
    std::unique_ptr<platform::FakeFontBackend> m_backend;
};

const char kThreePages[] = "<BGCG 1>あいう<HR>\r\n"
                           "<BGMPLAY 3><StandCharaIn 2 0>えお<HR>\r\n"
                           "<BGCG 4>かきくけ<HR>\r\n"
                           "<BGCG 9>こ";

} // namespace

TEST_F(Pages, OpenResults)
{
    EXPECT_EQ(engine->Open(Scenario("three.txt", kThreePages)), 0);
    EXPECT_EQ(engine->GetBG(), 1) << "the first page's commands ran";
    EXPECT_EQ(text->GetGlyphCount(), 3);
    EXPECT_EQ(DrawnChars(), 3);

    // A failed open leaves nothing to read from the previous text (its
    // memory is gone): the text simply ends.
    ASSERT_FALSE(text->GetCommandList().empty());
    EXPECT_EQ(engine->Open(Scenario("missing/none.txt", "") + "x"), 1);
    EXPECT_TRUE(text->GetCommandList().empty()) << "no command points into the freed text";
    EXPECT_EQ(text->GetCommand(0), "");
    EXPECT_EQ(engine->NextPage(), 2);
    EXPECT_EQ(engine->JumpToLabel("x"), 1);
    EXPECT_EQ(engine->SeekReadPosition(0), 2);
    EXPECT_EQ(engine->Open(Scenario("nopage.txt", "<BGCG 2>text without a page break")), 2);
    EXPECT_EQ(engine->GetBG(), -1) << "the text's commands never ran";
    EXPECT_EQ(engine->Open(Scenario("empty.txt", "")), 2);
}

// Each page turn runs the next page's commands; the text after the last
// page break is never shown and its commands never run.
TEST_F(Pages, TurningPagesToTheEnd)
{
    ASSERT_EQ(engine->Open(Scenario("three.txt", kThreePages)), 0);
    engine->m_TypeWriter.Set(2);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetMessageCount(), 0) << "the type-writer restarts";
    EXPECT_EQ(engine->GetBGM(), 3);
    EXPECT_EQ(engine->GetStandChara(0), 2);
    EXPECT_EQ(text->GetGlyphCount(), 2);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetBG(), 4);
    EXPECT_EQ(text->GetGlyphCount(), 4);
    EXPECT_EQ(engine->NextPage(), 2);
    EXPECT_EQ(engine->GetBG(), 4);
    EXPECT_FALSE(engine->m_bPageChangePending) << "no transition was running";
}

// The end of the text while a transition runs: NextPage reports nothing,
// and OnInput answers 1 once the transitions are done, every frame after.
TEST_F(Pages, PageChangePendingUntilTheFadeEnds)
{
    ASSERT_EQ(engine->Open(Scenario("fade.txt", "<BGCG 1>あ<HR>\r\n<BGCG 2 5>い<HR>\r\n")), 0);
    ASSERT_EQ(engine->NextPage(), 0);
    engine->OnDraw(&screen);
    engine->OnMove(&screen);
    ASSERT_EQ(engine->m_BGFade.Get(), 16);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_TRUE(engine->m_bPageChangePending);
    const int offset = ReadOffset();
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(ReadOffset(), offset) << "a pending change reads nothing more";
    std::vector<int> results;
    for (int frame = 0; frame < 17; ++frame) {
        engine->OnDraw(&screen);
        engine->OnMove(&screen);
        results.push_back(engine->OnInput());
    }
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    engine->Reset();
    EXPECT_EQ(engine->OnInput(), 0);
}

// The last page removes the background while its transition runs: the text
// still ends (the removed picture's fade no longer moves, and holds nothing
// up).
TEST_F(Pages, EndAfterRemovingAPictureMidTransition)
{
    ASSERT_EQ(engine->Open(Scenario("removed.txt", "<BGCG 1 3>あ<HR>\r\n<BGCG><HR>\r\n")), 0);
    for (int frame = 0; frame < 5; ++frame)
        engine->OnMove(&screen);
    ASSERT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetBG(), -1);
    EXPECT_EQ(engine->NextPage(), 2) << "the text ends at once";
    EXPECT_FALSE(engine->m_bPageChangePending);
}

// "SetReadPosition" makes every later page start revealing at that glyph.
TEST_F(Pages, ReadPositionOverPages)
{
    ASSERT_EQ(engine->Open(Scenario("read.txt", "<SetReadPosition 2>あいうえ<HR>\r\nかきく<HR>\r\n"
                                                "<SetReadPosition 0>さし<HR>\r\nすせ<HR>\r\n")),
              0);
    EXPECT_EQ(engine->GetMessageCount(), 0) << "Open does not restart the type-writer";
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetMessageCount(), 2);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetMessageCount(), 0);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetMessageCount(), 0);
}

// The type-writer sound lasts for the page that turned it on.
TEST_F(Pages, TypeWriterSoundForOnePage)
{
    ASSERT_EQ(engine->Open(Scenario("tw.txt", "<TypeWriter 7>あいう<HR>\r\nかき<HR>\r\n")), 0);
    EXPECT_TRUE(engine->m_bTypeWriterSound);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_FALSE(engine->m_bTypeWriterSound);
    engine->OnMove(&screen);
    EXPECT_EQ(engine->GetMessageCount(), 1) << "the next page reveals at normal speed";
}

// DrawMessage blits, from the laid-out page plane, exactly the glyph
// rectangles the layout placed, then the whole plane.
TEST_F(Pages, RevealOfALaidOutPage)
{
    ASSERT_EQ(engine->Open(Scenario("reveal.txt", "あいう<BR>えお<HR>\r\n")), 0);
    engine->SetMessagePos(30, 300);
    const std::vector<RECT> glyphs = text->GetGlyphList();
    ASSERT_EQ(glyphs.size(), 5u);
    EXPECT_GT(glyphs[3].top, glyphs[0].top) << "the second line lies below the first";
    for (int frame = 1; frame <= 5; ++frame) {
        engine->OnMove(&screen);
        journal.Clear();
        engine->DrawMessage(&screen);
        std::vector<std::string> expected;
        if (frame < 5) {
            for (int i = 0; i < frame; ++i) {
                const RECT& r = glyphs[static_cast<std::size_t>(i)];
                expected.push_back("TransparentBlt screen <- page at " + std::to_string(30 + r.left) + "," +
                                   std::to_string(300 + r.top) + RectText(&r));
            }
        } else {
            expected.push_back("TransparentBlt screen <- page at 30,300");
        }
        EXPECT_EQ(journal.lines, expected) << "frame " << frame;
    }
}

// A page with selection regions: once it is whole, skip mode ends and the
// selection handling takes over.
TEST_F(Pages, SelectionPage)
{
    ASSERT_EQ(engine->Open(
                  Scenario("select.txt", "<Select 0>はい</Select 0><BR><Select 1>いいえ</Select 1><HR>\r\n")),
              0);
    EXPECT_TRUE(engine->m_bSelect);
    EXPECT_EQ(engine->m_nSelectHover, 0);
    engine->SetSkipMode(true);
    engine->OnMove(&screen);
    EXPECT_FALSE(engine->IsSkipMode());
    EXPECT_FALSE(engine->m_bTextRevealed);
}

// Labels: the search starts at the page start and leaves it at the page
// holding the label, so the next page turn shows the page after it.
TEST_F(Pages, JumpToLabel)
{
    const std::string scenario = Scenario("labels.txt", "<BGCG 1>あ<HR>\r\n"
                                                        "<JUMPLABEL quoted \"second\"><BGCG 2>い<HR>\r\n"
                                                        "<JUMPLABEL \"third\"><BGCG 3>う<HR>\r\n"
                                                        "<JUMPLABEL bare><BGCG 4>え<HR>\r\n"
                                                        "<JUMPLABEL spaced ><BGCG 5>お<HR>\r\n"
                                                        "<BGCG 6>か<HR>");
    ASSERT_EQ(engine->Open(scenario), 0);
    // From the first page's start: the third page holds "third".
    EXPECT_EQ(engine->JumpToLabel("third"), 0);
    EXPECT_EQ(engine->GetBG(), 1) << "a search runs no commands";
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetBG(), 4) << "the page after the label's page shows";

    // A bare label directly before ">" takes it (and what follows up to the
    // next blank) into the label.
    ASSERT_EQ(engine->Open(scenario), 0);
    EXPECT_EQ(engine->JumpToLabel("bare"), 1);
    EXPECT_EQ(ReadOffset(), static_cast<int>(engine->GetFile()->GetSize())) << "the search ran to the end";
    ASSERT_EQ(engine->Open(scenario), 0);
    EXPECT_EQ(engine->JumpToLabel("bare><BGCG"), 0);
    ASSERT_EQ(engine->Open(scenario), 0);
    EXPECT_EQ(engine->JumpToLabel("spaced"), 0);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetBG(), 6);

    // Case matters; the word after the keyword is the label.
    ASSERT_EQ(engine->Open(scenario), 0);
    EXPECT_EQ(engine->JumpToLabel("Third"), 1);
    ASSERT_EQ(engine->Open(scenario), 0);
    EXPECT_EQ(engine->JumpToLabel("second"), 1);
    ASSERT_EQ(engine->Open(scenario), 0);
    EXPECT_EQ(engine->JumpToLabel("quoted"), 0);
}

// The rewind of a label jump: gates closed, back to offset 0 (the first
// page runs again without pictures, stand charas or BGM), gates open, search,
// turn.
TEST_F(Pages, SeekAndJumpFromTheStart)
{
    const std::string scenario =
        Scenario("seek.txt", "<BGCG 1><BGMPLAY 2><StandCharaIn 3 1><NamePlate 2>あ<HR>\r\n"
                             "<JUMPLABEL here >い<HR>\r\n"
                             "<BGCG 7>う<HR>\r\n");
    ASSERT_EQ(engine->Open(scenario), 0);
    ASSERT_EQ(engine->NextPage(), 0);
    ASSERT_EQ(engine->NextPage(), 0);
    ASSERT_EQ(engine->GetBG(), 7);
    engine->Run("BGMSTOP");
    engine->Run("NamePlate");
    engine->Run("StandCharaOut 1");

    engine->m_bPictureGate = engine->m_bStandCharaGate = engine->m_bBGMGate = false;
    EXPECT_EQ(engine->SeekReadPosition(0), 0);
    engine->m_bPictureGate = engine->m_bStandCharaGate = engine->m_bBGMGate = true;
    EXPECT_EQ(engine->GetBG(), 7);
    EXPECT_EQ(engine->GetBGM(), -1);
    EXPECT_EQ(engine->GetStandChara(1), -1);
    EXPECT_EQ(engine->GetNamePlate(), 2) << "ungated commands run again";
    EXPECT_EQ(engine->JumpToLabel("here"), 0);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetBG(), 7);
    EXPECT_EQ(text->GetGlyphCount(), 1);

    // Seeking into the middle starts at the next token boundary; past the
    // end the text object's result comes back.
    EXPECT_EQ(engine->SeekReadPosition(1 << 20), 1);
}

// With the back log being viewed a page runs no commands, and NextPage
// lays out the current page again, shows it whole and leaves view mode.
TEST_F(Pages, BackLogViewing)
{
    ASSERT_EQ(engine->Open(Scenario("three.txt", kThreePages)), 0);
    const int offset = ReadOffset();
    engine->GetBackLog()->SetViewMode(true);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(ReadOffset(), offset);
    EXPECT_EQ(engine->GetMessageCount(), engine->m_TypeWriter.GetEnd());
    EXPECT_FALSE(engine->GetBackLog()->IsViewMode());
    EXPECT_EQ(text->GetGlyphCount(), 3);

    engine->Run("BGCG 8");
    engine->GetBackLog()->SetViewMode(true);
    EXPECT_EQ(engine->ProcessPage(), 0);
    EXPECT_EQ(engine->GetBG(), 8) << "the page's own BGCG did not run";
}

// Malformed scenario files end cleanly.
TEST_F(Pages, MalformedTextsEndCleanly)
{
    const char* texts[] = {"<BGCG 1",
                           "<",
                           "あ<BR",
                           "\x82",
                           "<JUMPLABEL",
                           "<BGCG 99999999999999>あ<HR>",
                           "<LayerCG 3 1 2 2147483647 2147483647 1>あ<HR>"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const int r = engine->Open(Scenario("bad.txt", t));
        EXPECT_TRUE(r == 0 || r == 2) << r;
        for (int frame = 0; frame < 3; ++frame) {
            engine->OnDraw(&screen);
            engine->OnMove(&screen);
            engine->OnInput();
        }
        engine->JumpToLabel("x");
        engine->NextPage();
    }
}
