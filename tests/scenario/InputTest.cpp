// The scenario engine's input, frame by frame as the game runs it (OnDraw,
// OnMove, OnInput): clicks and keys reveal and turn pages, Ctrl and holding
// turn pages on, the window hides and comes back, skip, auto and demo play,
// selections, the mouse's guard time, the next mark and the window buttons.
#include "PlayTestSupport.h"

#include "text/CTextDrawBase.h"

using namespace scenariotest;

namespace {

constexpr int kTypeWriterEnd = 1073741823;

// Pages numbered by their background: page k shows BG k and `glyphs`
// characters.
std::string NumberedPages(int pages, int glyphs = 3)
{
    std::string text;
    for (int k = 1; k <= pages; ++k) {
        text += "<BGCG " + std::to_string(k) + ">";
        for (int i = 0; i < glyphs; ++i)
            text += "あ";
        text += "<HR>\r\n";
    }
    return text;
}

class Input : public PlayTest
{
  protected:
    void Open(const std::string& text) { ASSERT_EQ(engine->Open(WriteFile("input.txt", text)), 0); }
    // The BG after each of n frames with the buttons held.
    std::vector<int> BGs(int n, int buttons = 0)
    {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            Frame(buttons);
            out.push_back(engine->GetBG());
        }
        return out;
    }
    // Runs frames until the page is fully shown and waiting.
    void RevealPage()
    {
        engine->m_TypeWriter.Set(kTypeWriterEnd);
        Frame();
        ASSERT_TRUE(engine->m_bTextRevealed);
    }
    // Whether the last frame drew the page text (a blit from the page plane).
    bool DrewText() const { return journal.Only("TransparentBlt screen <- page").size() > 0; }
    void Press(int key) { keyboard.Press(key); }
    void Release(int key) { keyboard.Release(key); }
};

} // namespace

// A click or the decide key while the page is being revealed shows it
// whole; the next one turns it.
TEST_F(Input, FirstClickRevealsTheSecondTurns)
{
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "decide key" : "left click");
        Open(NumberedPages(3));
        const int push = byKey ? 0 : kLeftButton;
        EXPECT_EQ(Frame(), 0);
        EXPECT_EQ(engine->GetMessageCount(), 1);
        if (byKey) Press(kEnterKey);
        EXPECT_EQ(Frame(push), 0);
        Release(kEnterKey);
        EXPECT_EQ(engine->GetMessageCount(), kTypeWriterEnd) << "revealed whole";
        EXPECT_EQ(engine->GetBG(), 1) << "not turned";
        EXPECT_EQ(Frame(), 0);
        EXPECT_TRUE(engine->m_bTextRevealed);
        EXPECT_TRUE(engine->m_bWaiting);
        EXPECT_EQ(engine->GetBG(), 1);
        if (byKey) Press(kEnterKey);
        EXPECT_EQ(Frame(push), 0);
        Release(kEnterKey);
        EXPECT_EQ(engine->GetBG(), 2) << "turned";
        EXPECT_EQ(engine->GetMessageCount(), 0) << "the type-writer restarts";
    }
}

// Holding Ctrl (either) turns a page every second frame: one frame reveals
// the page, the next turns it.
TEST_F(Input, CtrlTurnsAPageEverySecondFrame)
{
    for (const int ctrl : {kLeftCtrlKey, kRightCtrlKey}) {
        SCOPED_TRACE(ctrl);
        // Open keeps the type-writer where the previous text left it (its
        // last page was revealed whole): start this text's reveal afresh.
        engine->m_TypeWriter.Reset();
        Open(NumberedPages(8));
        Press(ctrl);
        EXPECT_EQ(BGs(8), (std::vector<int>{1, 2, 2, 3, 3, 4, 4, 5}));
        Release(ctrl);
        EXPECT_EQ(BGs(3), (std::vector<int>{5, 5, 5}));
    }
}

// A right click (or the cancel key) hides the window: only the background
// is drawn. The decide key held, a left click or a right click shows it
// again without turning the page, and holding no longer repeats.
TEST_F(Input, RightClickHidesTheWindowAndInputShowsIt)
{
    enum class Way { LeftClick, RightClick, DecideKey };
    for (const Way way : {Way::LeftClick, Way::RightClick, Way::DecideKey}) {
        SCOPED_TRACE(static_cast<int>(way));
        Open(NumberedPages(3));
        RevealPage();
        engine->m_bHoldRepeat = true;
        Frame(kRightButton);
        EXPECT_FALSE(engine->m_bShow);
        journal.Clear();
        Frame();
        EXPECT_FALSE(DrewText()) << journal.All();
        EXPECT_NE(journal.Only("CopyBlt screen <- bg1"), "") << "the background is drawn";
        EXPECT_FALSE(engine->m_bShow) << "stays hidden without input";

        if (way == Way::DecideKey) Press(kEnterKey);
        Frame(way == Way::LeftClick ? kLeftButton : way == Way::RightClick ? kRightButton : 0);
        Release(kEnterKey);
        EXPECT_TRUE(engine->m_bShow);
        EXPECT_EQ(engine->GetBG(), 1) << "no page turned";
        EXPECT_FALSE(engine->m_bHoldRepeat);
        journal.Clear();
        Frame();
        EXPECT_TRUE(DrewText());
    }
    // The cancel key hides it too.
    Frame();
    Press(kBackspaceKey);
    Frame();
    Release(kBackspaceKey);
    EXPECT_FALSE(engine->m_bShow);
}

// Skip mode turns a page every frame, revealed or not, until the cancel key,
// a right click (which keeps the window shown) or SetSkipEnable(false).
TEST_F(Input, SkipModeAndItsEnd)
{
    enum class End { CancelKey, RightClick, Disabled };
    for (const End end : {End::CancelKey, End::RightClick, End::Disabled}) {
        SCOPED_TRACE(static_cast<int>(end));
        Open(NumberedPages(10));
        engine->SetSkipEnable(true);
        EXPECT_TRUE(engine->SetSkipMode(true));
        EXPECT_EQ(BGs(3), (std::vector<int>{2, 3, 4}));
        if (end == End::CancelKey) Press(kBackspaceKey);
        if (end == End::Disabled) engine->SetSkipEnable(false);
        Frame(end == End::RightClick ? kRightButton : 0);
        Release(kBackspaceKey);
        EXPECT_FALSE(engine->IsSkipMode());
        EXPECT_TRUE(engine->m_bShow) << "leaving skip mode does not hide the window";
        const int bg = engine->GetBG();
        EXPECT_EQ(BGs(2), (std::vector<int>{bg, bg}));
    }
    EXPECT_FALSE(engine->SetSkipMode(true)) << "not while skip is disallowed";
    EXPECT_FALSE(engine->IsSkipMode());
}

// "AUTOPLAY 60": clicks and keys turn no page; the page turns 60 frames
// after the previous turn and is shown whole at once.
TEST_F(Input, AutoPlayTurnsEverySixtyFrames)
{
    Open("<AUTOPLAY 60><BGCG 1>あいう<HR>\r\n" +
         NumberedPages(5).substr(std::string("<BGCG 1>あああ<HR>\r\n").size()));
    journal.Clear();
    Frame();
    EXPECT_NE(journal.Only("TransparentBlt screen <- page at 0,0"), "") << "the whole page at once";
    std::vector<int> turns;
    for (int frame = 2; frame <= 200; ++frame) {
        const int bg = engine->GetBG();
        if (frame == 10 || frame == 70) Press(kEnterKey);
        Frame(frame == 20 || frame == 80 ? kLeftButton : 0);
        Release(kEnterKey);
        if (engine->GetBG() != bg) turns.push_back(frame);
    }
    EXPECT_EQ(turns, (std::vector<int>{60, 120, 180}));
}

// Demo play with wait-for-voice: the page turns after the frame count only
// once the voice last started has ended; without waiting it turns anyway.
TEST_F(Input, DemoPlayWaitsForTheVoice)
{
    for (const bool wait : {true, false}) {
        SCOPED_TRACE(wait);
        std::vector<int> asked;
        bool playing = true;
        engine->voicePlaying = [&](int n) {
            asked.push_back(n);
            return playing;
        };
        Open("<DEMOPLAY 5><VOICEPLAY 3><BGCG 1>あ<HR>\r\n<BGCG 2>い<HR>\r\n<BGCG 3>う<HR>\r\n");
        if (!wait) engine->SetDemoPlay(5, false);
        std::vector<int> turns;
        for (int frame = 1; frame <= 30; ++frame) {
            if (frame == 13) playing = false;
            const int bg = engine->GetBG();
            Frame(frame == 3 ? kLeftButton : 0);
            if (engine->GetBG() != bg) turns.push_back(frame);
        }
        if (wait) {
            EXPECT_EQ(turns, (std::vector<int>{13, 18}));
            ASSERT_FALSE(asked.empty());
            EXPECT_EQ(asked.front(), 3) << "the voice last started";
        } else {
            EXPECT_EQ(turns, (std::vector<int>{5, 10}));
        }
        engine->voicePlaying = nullptr;
    }
}

// The selection under the mouse is inverted with FlushBlt over the union of
// its glyphs moved by the message origin; a left push chooses it: "result"
// is its number and the page turns in the same frame.
TEST_F(Input, SelectionHoverAndChoice)
{
    Open("<Select 0>ab</Select 0><Select 1>cd</Select 1><HR>\r\n<BGCG 2>x<HR>\r\n");
    ASSERT_EQ(text->GetSelectTable(), (std::vector<int>{0, 2, 2, 4}));
    ASSERT_TRUE(engine->m_bSelect);
    text->SetPage(64, 64, {{0, 0, 20, 24}, {20, 2, 40, 26}, {0, 30, 20, 54}, {20, 30, 44, 56}});
    engine->SetMessagePos(100, 300);
    engine->m_TypeWriter.Set(kTypeWriterEnd);

    struct Step
    {
        int x, y, buttons;
        const char* flush; // the rectangle inverted this frame
    };
    const Step steps[] = {
        {0, 0, 0, " [100,300,140,326]"}, // outside: region 0 is the hovered one
        // Over region 1: the regions are walked in order, so region 0 is
        // still the hovered one when its turn comes in this frame.
        {110, 335, 0, " [100,300,140,326]; FlushBlt screen [100,330,144,356]"},
        {110, 335, 0, " [100,330,144,356]"},       // from the next frame on only region 1
        {139, 325, 0, " [100,300,140,326]"},       // the last point of region 0
        {140, 300, 0, " [100,300,140,326]"},       // outside every region: it stays
        {0, 0, kLeftButton, " [100,300,140,326]"}, // a push outside chooses nothing
    };
    for (const Step& s : steps) {
        mouse->MoveTo(s.x, s.y);
        journal.Clear();
        EXPECT_EQ(Frame(s.buttons), 0);
        EXPECT_EQ(journal.Only("FlushBlt"), std::string("FlushBlt screen") + s.flush) << s.x << "," << s.y;
        EXPECT_EQ(engine->GetBG(), -1);
        EXPECT_FALSE(engine->m_bTextRevealed);
    }
    int result = 0;
    ASSERT_TRUE(text->GetNamedInt("result", &result));
    EXPECT_EQ(result, -1);

    mouse->MoveTo(143, 355);
    Frame();
    EXPECT_EQ(Frame(kLeftButton), 0);
    ASSERT_TRUE(text->GetNamedInt("result", &result));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(engine->m_nSelected, 1);
    EXPECT_EQ(engine->GetBG(), 2) << "the choosing click turned the page";
    EXPECT_FALSE(engine->m_bSelect);
}

// A page with selections, fully shown, ends skip mode and waits for a choice.
TEST_F(Input, SelectionEndsSkipMode)
{
    Open("<BGCG 1>a<HR>\r\n<Select 0>ab</Select 0><HR>\r\n<BGCG 3>x<HR>\r\n");
    engine->SetSkipMode(true);
    Frame();
    EXPECT_TRUE(engine->m_bSelect);
    EXPECT_TRUE(engine->IsSkipMode()) << "the page is not yet shown";
    Frame();
    EXPECT_FALSE(engine->IsSkipMode());
    EXPECT_EQ(BGs(3), (std::vector<int>{1, 1, 1}));
}

// During the mouse's guard time only two pushes act: the left push that
// shows the hidden window and the left push that chooses a selection. Keys
// are never guarded.
TEST_F(Input, GuardTimeExceptions)
{
    Open(NumberedPages(4));
    mouse->SetReportedGuard(true);
    EXPECT_EQ(BGs(2, kRightButton), (std::vector<int>{1, 1}));
    EXPECT_LT(engine->GetMessageCount(), kTypeWriterEnd) << "a held right button reveals nothing";
    EXPECT_TRUE(engine->m_bShow) << "a right push does not hide";
    Frame();
    Frame(kLeftButton);
    EXPECT_LT(engine->GetMessageCount(), kTypeWriterEnd) << "a left push reveals nothing";
    RevealPage();
    Frame(kLeftButton);
    EXPECT_EQ(engine->GetBG(), 1) << "a left push turns nothing";
    Press(kEnterKey);
    Frame();
    Release(kEnterKey);
    EXPECT_EQ(engine->GetBG(), 2) << "the decide key turns";

    engine->m_bShow = false;
    Frame(kRightButton);
    EXPECT_FALSE(engine->m_bShow) << "a right push does not show the window";
    Frame();
    Frame(kLeftButton);
    EXPECT_TRUE(engine->m_bShow) << "a left push does";

    Open("<Select 0>ab</Select 0><HR>\r\n<BGCG 2>x<HR>\r\n");
    text->SetPage(64, 64, {{0, 0, 20, 24}, {20, 0, 40, 24}});
    engine->m_TypeWriter.Set(kTypeWriterEnd);
    mouse->MoveTo(5, 5);
    Frame();
    Frame(kLeftButton);
    int result = -1;
    ASSERT_TRUE(text->GetNamedInt("result", &result));
    EXPECT_EQ(result, 0) << "the selection is chosen";
    EXPECT_EQ(engine->GetBG(), -1) << "but the guarded push turns no page";
    mouse->SetReportedGuard(false);
    Frame();
    Frame(kLeftButton);
    EXPECT_EQ(engine->GetBG(), 2);
}

// Holding the left button after a turn turns again each time the next
// mark's counter runs back; without a next mark holding turns nothing.
TEST_F(Input, HoldingFollowsTheNextMark)
{
    for (const bool mark : {true, false}) {
        SCOPED_TRACE(mark);
        Open(NumberedPages(8, 1));
        engine->m_bNextMark = mark;
        engine->m_NextMark.Set(0, 4, 1); // "#mes_next x y 8"
        engine->m_NextMark.SetReverse(true);
        engine->m_NextMark.Reset();
        std::vector<int> bgs = BGs(2);
        for (int bg : BGs(7, kLeftButton))
            bgs.push_back(bg);
        if (mark)
            EXPECT_EQ(bgs, (std::vector<int>{1, 1, 2, 2, 2, 3, 3, 3, 4}));
        else
            EXPECT_EQ(bgs, (std::vector<int>{1, 1, 2, 2, 2, 2, 2, 2, 2}));
    }
}

// The next mark from the button loader: with more than 14 images by the
// counter's value, with at most 14 by its direction; a missing image is not
// drawn.
TEST_F(Input, NextMarkImages)
{
    engine->m_nNextMarkX = 564;
    engine->m_nNextMarkY = 448;
    engine->m_NextMark.Set(0, 16, 1);
    struct Case
    {
        int images;
        int value;
        bool back;
        const char* drawn;
    };
    const Case cases[] = {
        {16, 16, true, "button12"},  {16, 13, false, "button12"}, {16, 12, false, "button13"},
        {16, 9, true, "button13"},   {16, 8, false, "button14"},  {16, 5, false, "button14"},
        {16, 4, false, "button15"},  {16, 0, false, "button15"},  {15, 2, false, ""},
        {15, 14, false, "button12"}, {14, 3, false, "button12"},  {14, 3, true, "button13"},
        {13, 9, false, "button12"},  {13, 9, true, ""},           {12, 9, false, ""},
    };
    for (const Case& c : cases) {
        engine->SetButtonLoader(smart_ptr<CPlaneLoaderBasePre>(
            new RecordingPlaneLoader("button", Entries(c.images, 32, 32), &journal)));
        engine->m_NextMark.Set(c.value);
        engine->m_NextMark.SetGoingBack(c.back);
        journal.Clear();
        engine->DrawNextMark(&screen);
        const std::string expected =
            *c.drawn ? std::string("TransparentBlt screen <- ") + c.drawn + " at 564,448" : std::string();
        EXPECT_EQ(journal.Only("TransparentBlt"), expected) << c.images << " images, value " << c.value;
    }
}

// The next mark is drawn while the page is complete and the engine waits.
TEST_F(Input, NextMarkShowsWhileWaiting)
{
    Open(NumberedPages(3));
    engine->m_bNextMark = true;
    engine->m_nNextMarkX = 7;
    engine->m_nNextMarkY = 9;
    engine->m_NextMark.Set(0, 16, 1);
    engine->m_NextMark.SetReverse(true);
    engine->m_NextMark.Reset();
    journal.Clear();
    Frame();
    EXPECT_EQ(journal.Only("TransparentBlt screen <- button"), "") << "not while revealing";
    RevealPage();
    journal.Clear();
    Frame();
    EXPECT_EQ(journal.Only("TransparentBlt screen <- button"), "TransparentBlt screen <- button15 at 7,9");
}

// The window buttons: X hides the window, Prev switches skip mode (only
// while allowed) and shows its lit image while skip mode is on. A click on a
// button is not also a click on the page.
TEST_F(Input, WindowButtons)
{
    ASSERT_EQ(engine->SetConfigFile(WriteFile("buttons.txt", "#mes_buttonX 600 340 1\r\n"
                                                             "#mes_buttonB 600 380 3\r\n"
                                                             "#mes_buttonP 600 420 3\r\n")),
              0);
    Open(NumberedPages(10));
    RevealPage();
    auto click = [&](int x, int y) {
        mouse->MoveTo(x, y);
        Frame();
        Frame(kLeftButton);
        Frame();
    };
    auto prevImage = [&]() {
        journal.Clear();
        Frame();
        const std::string drawn = journal.Only("TransparentBlt screen <- button");
        return drawn.find("button10 at 600,420") != std::string::npos  ? 10
               : drawn.find("button8 at 600,420") != std::string::npos ? 8
                                                                       : -1;
    };
    EXPECT_EQ(prevImage(), 8);

    engine->SetSkipEnable(false);
    click(610, 430);
    EXPECT_FALSE(engine->IsSkipMode()) << "skip is not allowed";
    EXPECT_EQ(engine->GetBG(), 1) << "the button's click did not turn the page";
    engine->SetSkipEnable(true);
    click(610, 430);
    EXPECT_TRUE(engine->IsSkipMode());
    EXPECT_EQ(prevImage(), 10) << "lit while skipping";
    click(610, 430);
    EXPECT_FALSE(engine->IsSkipMode());
    EXPECT_EQ(prevImage(), 8);

    click(610, 350);
    EXPECT_FALSE(engine->m_bShow) << "the X button hides the window";
}
