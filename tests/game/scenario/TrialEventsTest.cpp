// What the trial objects report back: the events, the press, the choices of
// the select panel and the quest menu, the labels they jump to and the page
// countdowns of the trial conditions.
#include "ScenarioDrawTestSupport.h"

using namespace scenariodrawtest;

namespace {

// "その他" in Shift-JIS.
const std::string kOther = "\x82\xbb\x82\xcc\x91\xbc";

class TrialEvents : public ScenarioDrawTest
{
  protected:
    void SetUp() override
    {
        ScenarioDrawTest::SetUp();
        draw->jump = false;
        draw->SetSceneName("court");
    }
    // Opens a text of n pages, page k running "SetItem k".
    void OpenPages(int n)
    {
        std::string body;
        for (int k = 0; k < n; ++k)
            body += "<SetItem " + std::to_string(k) + ">p<HR>";
        ASSERT_EQ(OpenScenario(body), 0);
        Take();
    }
    // Turns the page as the lock's end does, and tells whether the condition
    // held on the page it showed.
    bool TurnAndAsk(int condition)
    {
        draw->lockFrames = 0;
        draw->NextPage();
        return conditions->IsTrue(condition);
    }
};

} // namespace

// The checksum of a talk topic sums the bytes of
// "SPEAKING_<chapter>_<part>_<scene>_<topic>", each as a signed byte.
TEST_F(TrialEvents, TopicChecksums)
{
    // All ASCII: the plain byte sum.
    EXPECT_EQ(CMyScenarioDraw::TopicChecksum(0, 0, "court", "knife"), 2248);
    // "SPEAKING_" 689, "01_02_" 385, "廷" 0x92 0xEC = -110 - 20, "_" 95, and
    // "ナイフ" 0x83 0x69 0x83 0x43 0x83 0x74 = -125 + 105 - 125 + 67 - 125 + 116:
    // 689 + 385 - 130 + 95 - 87 = 952 (taken unsigned, 2232).
    EXPECT_EQ(CMyScenarioDraw::TopicChecksum(1, 2, "廷", "ナイフ"), 952);
}

// Presenting during the investigation: the first listed entry of the item
// wins; an item not listed jumps to the fall-back label; the court record
// closes.
TEST_F(TrialEvents, PresentingJumpsToTheFirstMatchingLabel)
{
    for (const char* line : {"AddShowItem 3 \"A\"", "AddShowItem 7 \"B\"", "AddShowItem 7 \"C\""})
        draw->Run(line);
    draw->OnTrialEvent(6, 7);
    draw->OnTrialEvent(6, 4);
    draw->SetSceneName("");
    draw->OnTrialEvent(6, 3);
    EXPECT_EQ(draw->labels, (std::vector<std::string>{"SHOW_court_B", "SHOW_court_" + kOther, "SHOW__A"}));
    EXPECT_EQ(Take(), (Calls{"CS.Hide", "CS.Hide", "CS.Hide"}));
}

// The quest menu: open (lists emptied), close, and the four choices.
TEST_F(TrialEvents, QuestMenuChoices)
{
    draw->Run("AddDestination 2 \"控室\"");
    draw->Run("AddDestination 1 lobby");
    draw->Run("AddShowItem 1 x");
    draw->inspectArmed = true;
    draw->standCharaHidden = true;
    draw->JumpSpeakingOther(0, 0);
    EXPECT_EQ(draw->GetDestinationCount(), 0);
    EXPECT_EQ(draw->showCount, 0);
    EXPECT_FALSE(draw->inspectArmed);
    EXPECT_FALSE(draw->standCharaHidden);
    EXPECT_EQ(Take(), (Calls{"QU.Show"}));
    draw->JumpSpeakingOther(1, 0);
    EXPECT_EQ(Take(), (Calls{"QU.Hide"}));

    // Empty talk and show lists jump to the fall-back labels, no panel opens.
    draw->JumpSpeakingOther(2, 2);
    draw->JumpSpeakingOther(2, 3);
    EXPECT_EQ(draw->labels, (std::vector<std::string>{"SPEAKING_court_" + kOther, "SHOW_court_" + kOther}));
    EXPECT_EQ(Take(), (Calls{"QU.Hide", "QU.Hide"}));

    // Inspect: the picture alone, input off, the next click inspected.
    draw->JumpSpeakingOther(2, 0);
    EXPECT_FALSE(draw->pageInputOn);
    EXPECT_FALSE(draw->m_bShow);
    EXPECT_FALSE(draw->m_bShowWindow);
    EXPECT_TRUE(draw->inspectArmed);
    EXPECT_TRUE(draw->standCharaHidden);
    Take();

    // Move: the destinations into the panel; the chosen text is the label.
    draw->Run("AddDestination 1 \"法廷\"");
    draw->Run("AddDestination 2 lobby");
    draw->JumpSpeakingOther(2, 1);
    EXPECT_EQ(Take(), (Calls{"QU.Hide", "SL.SetItem(0,法廷)", "SL.SetItemFlag(0,0)", "SL.SetItem(1,lobby)",
                             "SL.SetItemFlag(1,0)", "SL.Show"}));
    EXPECT_EQ(draw->selectMode, 1);
    draw->JumpSpeaking(2, 0);
    EXPECT_EQ(draw->selectMode, 0);
    EXPECT_EQ(draw->labels.back(), "lobby");

    // Present with a listed item: the court record opens in present mode.
    draw->Run("AddShowItem 4 knife");
    draw->JumpSpeakingOther(2, 3);
    EXPECT_EQ(Take(), (Calls{"QU.Hide", "CS.Show", "CS.OnSelect(0,3)"}));
    draw->JumpSpeakingOther(3, 0);
    EXPECT_TRUE(Take().empty());
}

// Talking: a chosen topic is remembered once by its checksum and shows its
// flag the next time the list opens; the label is "SPEAKING_<scene>_<topic>".
TEST_F(TrialEvents, TalkTopicsAreRememberedOnce)
{
    draw->Run("AddSpeaking 1 knife");
    draw->Run("AddSpeaking 2 \"証言\"");
    for (int round = 0; round < 2; ++round) {
        draw->JumpSpeakingOther(2, 2);
        draw->JumpSpeaking(1, 0);
    }
    EXPECT_EQ(Take(), (Calls{"QU.Hide", "SL.SetItem(0,knife)", "SL.SetItemFlag(0,0)", "SL.SetItem(1,証言)",
                             "SL.SetItemFlag(1,0)", "SL.Show", "QU.Hide", "SL.SetItem(0,knife)",
                             "SL.SetItemFlag(0,1)", "SL.SetItem(1,証言)", "SL.SetItemFlag(1,0)", "SL.Show"}));
    EXPECT_EQ(draw->GetHeardTopics(), (std::vector<int>{2248}));
    EXPECT_EQ(draw->labels, (std::vector<std::string>{"SPEAKING_court_knife", "SPEAKING_court_knife"}));
    EXPECT_EQ(draw->m_nSelected, 1);
    int result = 0;
    ASSERT_TRUE(text->GetNamedInt("result", &result));
    EXPECT_EQ(result, 1);

    // A choice the panel does not hold: no label, the mode ends.
    draw->JumpSpeakingOther(2, 2);
    draw->JumpSpeaking(3, 0);
    EXPECT_EQ(draw->selectMode, 0);
    EXPECT_EQ(draw->labels.size(), 2u);

    // Outside a menu choice the answer reveals the page.
    draw->m_bTextRevealed = false;
    draw->m_bSelect = true;
    draw->JumpSpeaking(2, 0);
    EXPECT_TRUE(draw->m_bTextRevealed);
    EXPECT_FALSE(draw->m_bSelect);
}

// Every event code with its effect on the objects and the draw.
TEST_F(TrialEvents, EventCodes)
{
    OpenPages(4);
    shake->shown = true;
    thrust->shown = false;
    draw->OnTrialEvent(1, 0);
    EXPECT_FALSE(draw->pageInputOn);
    EXPECT_TRUE(draw->savedShakeShown);
    EXPECT_FALSE(draw->savedThrustShown);
    EXPECT_EQ(Take(), (Calls{"SH.Hide", "TH.Hide", "SE.ShowSub"}));
    draw->OnTrialEvent(0, 0);
    EXPECT_EQ(draw->inputResumeFrames, 10);
    EXPECT_EQ(Take(), (Calls{"SH.Show"}));
    draw->savedThrustShown = true;
    draw->OnTrialEvent(0, 0);
    EXPECT_EQ(Take(), (Calls{"SH.Show", "TH.Show", "SE.HideSub"}));

    // 2 and 3 turn the page at once, then hold the next one.
    draw->OnTrialEvent(2, 5);
    EXPECT_TRUE(conditions->thrustDone);
    EXPECT_EQ(conditions->thrustResult, 5);
    EXPECT_EQ(draw->lockFrames, 60);
    EXPECT_EQ(draw->condTimer[1], 2);
    EXPECT_FALSE(draw->m_bShowWindow);
    EXPECT_EQ(Take(), (Calls{"CS.Command(4,1)", "SH.Hide", "TH.Hide", "SE.ShowSub"}));
    draw->OnTrialEvent(3, 6);
    EXPECT_TRUE(Take().size() == 3u) << "the lock holds the page: only the panels";

    draw->lockFrames = 0;
    draw->condTimer[2] = 0;
    conditions->kuraeCount = 2;
    draw->OnTrialEvent(3, 6);
    EXPECT_TRUE(conditions->kuraeDone);
    EXPECT_EQ(conditions->kuraeResult, 6);
    EXPECT_EQ(draw->condTimer[2], 3);
    EXPECT_EQ(Take(), (Calls{"CS.Command(4,2)", "SH.Hide", "TH.Hide", "SE.ShowSub"}));

    for (int code : {4, 5}) {
        draw->lockFrames = 0;
        draw->condTimer[0] = 0;
        draw->m_bShowWindow = true;
        draw->OnTrialEvent(code, 0);
        EXPECT_EQ(draw->lockFrames, 60) << code;
        EXPECT_EQ(draw->condTimer[0], 2) << code;
        EXPECT_FALSE(draw->m_bShowWindow) << code;
        EXPECT_FALSE(conditions->pressed) << code;
        EXPECT_EQ(Take(), (Calls{"SH.Hide", "TH.Hide", "SE.ShowSub"})) << code;
    }

    draw->OnTrialEvent(7, 0);
    EXPECT_EQ(Take(), (Calls{"QU.Show", "CS.Hide"}));
    draw->OnTrialEvent(8, 0);
    draw->OnTrialEvent(-1, 0);
    EXPECT_TRUE(Take().empty());

    draw->lockFrames = 0;
    draw->OnPress(0, 0);
    EXPECT_TRUE(conditions->pressed);
    EXPECT_EQ(draw->lockFrames, 60);
    EXPECT_EQ(draw->condTimer[0], 2);
    EXPECT_EQ(Take(), (Calls{"SH.Hide", "TH.Hide", "SE.ShowSub"}));

    draw->CourtRecordCommand(0, 0);
    EXPECT_EQ(Take(), (Calls{"CS.Command(0,0)"}));
}

// How many page turns each condition lasts: thrust on the page turned at
// once and the next one; kurae with n listed items on that page and the n
// next; press only on the page the lock turns.
TEST_F(TrialEvents, ConditionCountdowns)
{
    OpenPages(12);
    conditions->thrustExpected = 5;
    draw->OnTrialEvent(2, 5);
    EXPECT_TRUE(conditions->IsTrue(2));
    EXPECT_TRUE(TurnAndAsk(2));
    EXPECT_FALSE(TurnAndAsk(2));
    EXPECT_EQ(conditions->thrustExpected, -1);

    for (int item : {1, 2, 3})
        draw->Run("AddKuraeItem " + std::to_string(item));
    draw->Run("KuraeItem 2");
    draw->lockFrames = 0;
    draw->OnTrialEvent(3, 2);
    EXPECT_TRUE(conditions->IsTrue(4));
    for (int page = 1; page <= 3; ++page)
        EXPECT_TRUE(TurnAndAsk(4)) << page;
    EXPECT_FALSE(TurnAndAsk(4));
    EXPECT_EQ(conditions->kuraeCount, 0);

    draw->lockFrames = 0;
    draw->OnPress(0, 0);
    EXPECT_TRUE(TurnAndAsk(1)) << "the page the lock turns";
    EXPECT_FALSE(TurnAndAsk(1));
}

// An answer given while the countdown of the one before is about to run out
// (one page turn left): the new answer holds on the page its event turns and
// for its own count of pages, as any answer does.
TEST_F(TrialEvents, ANewAnswerOutlivesTheCountdownBeforeIt)
{
    const struct
    {
        const char* name;
        int code;             // the event that gives the answer
        int wrong, right;     // the item of the first answer, of the second
        int condition;        // that holds after the right one
        int turns;            // page turns it holds for after the one its event makes
        const char* setUp[4]; // the commands of the page that asks again
    } cases[] = {
        {"presentation", 2, 9, 5, 2, 1, {"ThrustItem 5"}},
        {"kurae", 3, 2, 1, 4, 2, {"KuraeItemStart", "AddKuraeItem 1", "AddKuraeItem 2", "KuraeItem 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPages(12);
        const auto ask = [&] {
            for (const char* line : c.setUp)
                if (line) draw->Run(line);
        };
        ask();
        draw->lockFrames = 0;
        draw->OnTrialEvent(c.code, c.wrong);
        EXPECT_FALSE(conditions->IsTrue(c.condition));
        // Turns until one is left on the first answer's countdown; the last
        // page asks again.
        while (draw->condTimer[c.code - 1] > 1)
            TurnAndAsk(c.condition);
        ask();
        draw->lockFrames = 0;
        draw->OnTrialEvent(c.code, c.right);
        EXPECT_TRUE(conditions->IsTrue(c.condition)) << "on the page the event turned";
        for (int page = 1; page <= c.turns; ++page)
            EXPECT_TRUE(TurnAndAsk(c.condition)) << page;
        EXPECT_FALSE(TurnAndAsk(c.condition));
    }
}
