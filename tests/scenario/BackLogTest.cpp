// The back log: the manager's page list (limit, scrolling, the logged text
// and context) and the engine's showing of logged pages (ShowBackLog,
// DrawFromContext, the Back button): a logged page is laid out again in the
// back-log colour without running its commands, and the scenario's reading
// goes on where it was.
#include "PlayTestSupport.h"

#include "sprite/CGUINormalButtonListener.h"

#include <cstring>

using namespace scenariotest;

namespace {

using CLog = CScenarioDrawBackLogManager::CLog;

// The markup of page k of a numbered text: "P<k>." then its page break.
std::string PageText(int k)
{
    return "P" + std::to_string(k) + ".<HR>";
}

// A text of n numbered pages, and a context reading it.
struct NumberedText
{
    explicit NumberedText(int n)
    {
        for (int k = 1; k <= n; ++k)
            text += PageText(k) + "\r\n";
        context.SetText(text.c_str());
    }
    // Logs the page at the reading position without an end (to just past
    // its "<HR>") and moves the reading position past it.
    int LogNext(CScenarioDrawBackLogManager& log)
    {
        const int r = log.AddPage(&context, nullptr);
        const char* next = std::strstr(context.m_lpszCurrent, "<HR>");
        if (next) context.m_lpszCurrent = next + 4;
        return r;
    }
    std::string text;
    CTextDrawContext context;
};

// The logged text of the current page, "" when there is none.
std::string CurrentText(CScenarioDrawBackLogManager& log)
{
    smart_ptr<CLog> page = log.GetCurrentLog();
    return page && page->GetText() ? page->GetText() : "";
}

} // namespace

// After 150 pages the newest 100 are held: 99 steps back reach the oldest
// held page (the 51st), 100 steps find none.
TEST(BackLog, HundredFiftyPagesKeepTheNewestHundred)
{
    CScenarioDrawBackLogManager log;
    EXPECT_EQ(log.GetMaxPages(), 100);
    NumberedText pages(150);
    for (int k = 1; k <= 150; ++k)
        ASSERT_EQ(pages.LogNext(log), 0);
    EXPECT_EQ(log.GetPageCount(), 100);

    EXPECT_EQ(log.ScrollBackN(99), 0);
    EXPECT_TRUE(log.IsViewMode());
    EXPECT_EQ(CurrentText(log), "\r\n" + PageText(51)) << "the oldest page held";
    EXPECT_EQ(log.ScrollBack(), 1) << "nothing older";

    log.SetViewMode(false);
    EXPECT_EQ(log.ScrollBackN(100), 1);
    log.SetViewMode(false);
    EXPECT_EQ(log.ScrollBackN(0), 0) << "0 views the newest page";
    EXPECT_EQ(CurrentText(log), "\r\n" + PageText(150));
}

// A logged page: the bytes from the page start through its "<HR>", then a
// zero byte; its context copies every setting of the start and reads the
// copy from its beginning.
TEST(BackLog, LoggedPageTextAndContext)
{
    const std::string text = "<FONT size=\"2\">一ページ目</FONT><HR>\r\n二<HR>";
    CTextDrawContext start;
    start.SetText(text.c_str());
    start.SetFontSize(20);
    start.m_nColor = 0x0000FF;
    start.m_bItalic = true;
    start.m_aColorStack = {0x123456};

    CScenarioDrawBackLogManager log;
    ASSERT_EQ(log.AddPage(&start, nullptr), 0);
    ASSERT_EQ(log.ScrollBackN(0), 0);
    smart_ptr<CLog> page = log.GetCurrentLog();
    ASSERT_TRUE(page);
    const std::string expected = "<FONT size=\"2\">一ページ目</FONT><HR>";
    ASSERT_EQ(std::memcmp(page->GetText(), expected.c_str(), expected.size() + 1), 0)
        << "the page through its <HR> and a zero byte";
    EXPECT_NE(page->GetText(), text.c_str()) << "a copy, not the scenario's text";

    smart_ptr<CTextDrawContext> c = page->GetContext();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_lpszStart, page->GetText());
    EXPECT_EQ(c->m_lpszCurrent, page->GetText());
    EXPECT_EQ(c->m_nFontSize, 20);
    EXPECT_EQ(c->m_nBaseFontSize, 20);
    EXPECT_EQ(c->m_nColor, 0x0000FF);
    EXPECT_TRUE(c->m_bItalic);
    EXPECT_EQ(c->m_aColorStack, (std::vector<int>{0x123456}));

    // With an end: exactly the bytes between the two positions.
    CTextDrawContext end = start;
    end.m_lpszCurrent = start.m_lpszCurrent + 5;
    ASSERT_EQ(log.AddPage(&start, &end), 0);
    log.SetViewMode(false);
    ASSERT_EQ(log.ScrollBackN(0), 0);
    EXPECT_EQ(CurrentText(log), text.substr(0, 5));

    // Without an end and without a page break after the start: nothing.
    CTextDrawContext tail;
    tail.SetText("no break here");
    EXPECT_EQ(log.AddPage(&tail, nullptr), 1);
    EXPECT_EQ(log.GetPageCount(), 2);
}

// Scrolling back and forth, logging off, an empty log, and Clear.
TEST(BackLog, ScrollingAndItsResults)
{
    CScenarioDrawBackLogManager log;
    EXPECT_EQ(log.ScrollBack(), 1) << "an empty log";
    EXPECT_EQ(log.ScrollBackN(1), 1);
    EXPECT_EQ(log.ScrollForward(), 1) << "not in view mode";

    NumberedText pages(4);
    log.SetEnable(false);
    EXPECT_EQ(pages.LogNext(log), 0) << "0 also when logging is off";
    EXPECT_EQ(log.GetPageCount(), 0);
    log.SetEnable(true);
    for (int k = 2; k <= 4; ++k)
        ASSERT_EQ(pages.LogNext(log), 0);
    ASSERT_EQ(log.GetPageCount(), 3); // pages 2, 3, 4

    // The first step back shows the page before the newest one.
    struct Step
    {
        const char* op;
        int result;
        int page; // the current page's number afterwards
    };
    const Step steps[] = {
        {"back", 0, 3},    {"back", 0, 2},    {"back", 1, 2}, {"forward", 0, 3},
        {"forward", 2, 4}, {"forward", 2, 4}, {"back", 0, 3},
    };
    for (const Step& s : steps) {
        const int r = std::string(s.op) == "back" ? log.ScrollBack() : log.ScrollForward();
        EXPECT_EQ(r, s.result) << s.op << " to " << s.page;
        EXPECT_EQ(CurrentText(log), "\r\n" + PageText(s.page)) << s.op;
        EXPECT_TRUE(log.IsViewMode()) << "forward leaves view mode to the caller";
    }
    log.Clear();
    EXPECT_FALSE(log.IsViewMode());
    EXPECT_EQ(log.GetPageCount(), 0);
    EXPECT_FALSE(log.GetCurrentLog());
}

// A page being viewed when the limit drops the oldest page: the view moves
// to the page that is now the oldest instead of a dropped one.
TEST(BackLog, ViewingThePageTheLimitDrops)
{
    CScenarioDrawBackLogManager log;
    log.SetMaxPages(3);
    NumberedText pages(4);
    for (int k = 1; k <= 3; ++k)
        ASSERT_EQ(pages.LogNext(log), 0);
    ASSERT_EQ(log.ScrollBackN(2), 0);
    EXPECT_EQ(CurrentText(log), PageText(1));
    ASSERT_EQ(pages.LogNext(log), 0);
    EXPECT_EQ(log.GetPageCount(), 3);
    EXPECT_EQ(CurrentText(log), "\r\n" + PageText(2));
}

namespace {

// Three pages with commands; the second carries sounds and pictures, the
// fourth has no glyph.
const char* const kScenario = "<BGCG 1><SEPLAY 1>あ<HR>\r\n"
                              "<BGCG 2><SEPLAY 2><VOICEPLAY 3>い<FONT color=\"#00FF00\">う</FONT><HR>\r\n"
                              "<BGCG 3>え<HR>\r\n"
                              "<BGCG 4><HR>\r\n"
                              "お<HR>\r\n";

class BackLogView : public PlayTest
{
  protected:
    void Open() { ASSERT_EQ(engine->Open(WriteFile("backlog.txt", kScenario)), 0); }
    // The characters laid out since the journal was cleared, each marked
    // "*" when drawn in the back-log mode.
    std::string Drawn() const
    {
        std::string out;
        for (const std::string& line : journal.lines) {
            if (line.rfind("DrawChar ", 0) != 0) continue;
            const int c = std::stoi(line.substr(9));
            out += std::string(1, static_cast<char>(c & 0xFF)) + static_cast<char>(c >> 8);
            if (line.find(" backlog") != std::string::npos) out += "*";
        }
        return out;
    }
    int Offset() { return text->GetPageContext().GetReadOffset(); }
    // What changes a command would make: pictures, sounds and voices.
    std::string Commands() const
    {
        return journal.Only("SE.Play") + journal.Only("VOICE.Play") + journal.Only("bg") +
               journal.Only("OnBGChange");
    }
};

} // namespace

// ShowBackLog(1) lays out the page before the current one in the back-log
// colour: no command runs, nothing is logged, and the scenario reads on
// where it was; a page turn while viewing shows the current page again,
// whole, and leaves view mode.
TEST_F(BackLogView, ShowingALoggedPageRunsNothingAndKeepsTheReadingPosition)
{
    Open();
    ASSERT_EQ(engine->NextPage(), 0);
    ASSERT_EQ(engine->NextPage(), 0);
    ASSERT_EQ(engine->GetBG(), 3);
    const int offset = Offset();
    const int pages = engine->GetBackLog()->GetPageCount();
    ASSERT_EQ(pages, 3);
    text->SetBackLogColor(0x0000FF);

    journal.Clear();
    EXPECT_EQ(engine->ShowBackLog(1), 0);
    EXPECT_EQ(Drawn(), "い*う*");
    EXPECT_EQ(Commands(), "") << "the page's commands do not run again";
    EXPECT_EQ(engine->GetBG(), 3);
    EXPECT_TRUE(engine->GetBackLog()->IsViewMode());
    EXPECT_EQ(engine->GetBackLog()->GetPageCount(), pages) << "nothing logged";
    EXPECT_EQ(Offset(), offset);
    EXPECT_FALSE(text->IsBackLogMode()) << "only while the logged page is laid out";

    journal.Clear();
    EXPECT_EQ(engine->ShowBackLog(0), 0);
    EXPECT_EQ(Drawn(), "え*") << "0: the newest logged page, the current one";
    EXPECT_EQ(engine->ShowBackLog(3), 1) << "no such page";
    EXPECT_EQ(engine->ShowBackLog(2), 0);

    // A page turn while viewing: the current page again, whole.
    journal.Clear();
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(Drawn(), "え");
    EXPECT_FALSE(engine->GetBackLog()->IsViewMode());
    EXPECT_EQ(engine->GetMessageCount(), 1073741823);
    EXPECT_EQ(Offset(), offset);

    // Then the scenario goes on; the page without glyphs is not logged.
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetBG(), 4);
    EXPECT_EQ(engine->GetBackLog()->GetPageCount(), pages);
    EXPECT_EQ(engine->NextPage(), 0);
    EXPECT_EQ(engine->GetBackLog()->GetPageCount(), pages + 1);
    journal.Clear();
    EXPECT_EQ(engine->ShowBackLog(1), 0);
    EXPECT_EQ(Drawn(), "え*") << "the glyphless page between is not in the log";
}

// Viewing ended without a page turn (a failed ShowBackLog, or the log
// cleared while viewing): the next page turn reads on in the scenario, not
// in the logged copy.
TEST_F(BackLogView, ReadingGoesOnInTheScenarioAfterViewing)
{
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear ? "cleared" : "failed ShowBackLog");
        engine->GetBackLog()->Clear();
        Open();
        ASSERT_EQ(engine->NextPage(), 0);
        ASSERT_EQ(engine->ShowBackLog(1), 0);
        if (clear)
            engine->GetBackLog()->Clear();
        else
            EXPECT_EQ(engine->ShowBackLog(9), 1);
        EXPECT_FALSE(engine->GetBackLog()->IsViewMode());
        journal.Clear();
        EXPECT_EQ(engine->NextPage(), 0);
        EXPECT_EQ(engine->GetBG(), 3);
        EXPECT_EQ(Drawn(), "え");
    }
}

// The Back button: a click shows the page before the one on screen (its
// lit image while viewing); the next click the one before that.
TEST_F(BackLogView, BackButton)
{
    ASSERT_EQ(engine->SetConfigFile(WriteFile("back.txt", "#mes_buttonB 600 380 3\r\n")), 0);
    Open();
    ASSERT_EQ(engine->NextPage(), 0);
    ASSERT_EQ(engine->NextPage(), 0);
    engine->m_TypeWriter.Set(1073741823);
    mouse->MoveTo(610, 390);
    auto image = [&]() {
        auto* listener =
            dynamic_cast<CGUINormalButtonListener*>(engine->GetButtonBack()->GetEventListener().get());
        auto* plane = listener ? dynamic_cast<RecordingPlane*>(listener->GetButtonPlane(false)) : nullptr;
        return plane ? plane->Name() : std::string("none");
    };
    EXPECT_EQ(image(), "button4");

    Frame();
    journal.Clear();
    Frame(kLeftButton);
    Frame();
    EXPECT_EQ(Drawn(), "い*う*");
    EXPECT_TRUE(engine->GetBackLog()->IsViewMode());
    EXPECT_EQ(image(), "button6") << "lit while viewing";
    EXPECT_EQ(engine->GetBG(), 3) << "the click turned no page";

    journal.Clear();
    Frame(kLeftButton);
    Frame();
    EXPECT_EQ(Drawn(), "あ*");
    journal.Clear();
    Frame(kLeftButton);
    Frame();
    EXPECT_EQ(Drawn(), "") << "no older page";
}
