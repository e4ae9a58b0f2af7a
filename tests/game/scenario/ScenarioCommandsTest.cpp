// The game's page commands over fake trial objects: what each keyword calls,
// the order of the prefix tests, the arguments, and the end of the walk.
#include "ScenarioDrawTestSupport.h"

using namespace scenariodrawtest;

namespace {

using Commands = ScenarioDrawTest;

struct ObjectCase
{
    const char* line;
    Calls calls;
    int lock; // lockFrames afterwards
};

} // namespace

// Every command that drives an object, with windows 0 and 1 registered and
// no window 2.
TEST_F(Commands, EachKeywordCallsItsObjects)
{
    const ObjectCase cases[] = {
        {"MesWindowLockOn 1", {"mes1.SetLock(1)"}, 0},
        {"MesWindowLockOn 2", {}, 0},
        {"MesWindowLockOff 0", {"mes0.SetLock(0)", "mes0.SetVisible(0)"}, 0},
        {"MesWindowType 1 2", {"mes1.SetStyle(2)"}, 0},
        {"MesWindowType 1 3", {}, 0},
        {"MesWindowClose", {"mes0.SetVisible(0)", "mes1.SetVisible(0)"}, 0},
        {"MesWindowOpen", {"mes0.SetVisible(1)"}, 0},
        {"MesWindowAutoClose",
         {"mes0.SetAutoClose(1)", "mes0.SetVisible(0)", "mes1.SetAutoClose(1)", "mes1.SetVisible(0)"},
         0},
        {"ShowCourtRecord", {"CS.Show"}, 0},
        {"HideCourtRecord", {"CS.Hide"}, 0},
        {"ShowSentiment", {"SE.Show"}, 0},
        {"HideSentiment", {"SE.Hide"}, 0},
        {"ShowShake", {"SH.Show"}, 0},
        {"HideShake", {"SH.Hide"}, 0},
        {"ShowThrust", {"TH.Show", "SE.HideSub"}, 0},
        {"HideThrus", {"TH.Hide", "SE.ShowSub"}, 0},
        {"HideThrust", {"TH.Hide", "SE.ShowSub"}, 0},
        {"KuraeItemSelect", {"CS.Command(8,0)"}, 0},
        {"KuraeItemEnd", {}, 0},
        {"SetItem 4", {"CS.Command(4,4)"}, 0},
        {"AddItem 7", {"CS.Command(1,7)"}, 0},
        {"RemoveItem 2", {"CS.Command(5,2)"}, 0},
        {"LawyerItemShow 3", {"CS.Command(6,3)"}, 0},
        {"LawyerItemHide", {"CS.Command(7,0)"}, 0},
        {"ProsecutorItemShow -9", {"CS.Command(2,-9)"}, 0},
        {"ProsecutorItemHide", {"CS.Command(3,0)"}, 0},
        {"TestimonyStart", {"CS.Command(100,0)"}, 60},
        {"UunderTestimonyShow", {"CS.Command(101,0)"}, 0},
        {"UunderTestimonyHide", {"CS.Command(102,0)"}, 0},
        {"InterrogationStart", {"CS.Command(200,0)"}, 60},
        {"DecSentiment", {"SE.Dec"}, 0},
        {"LawyerWait", {"CS.Wait(0,0)"}, 60},
        {"LawyerObjection", {"CS.Objection(0,0)"}, 60},
        {"ProsecutorWait", {"CS.Wait(1,0)"}, 60},
        {"ProsecutorObjection", {"CS.Objection(1,0)"}, 60},
        {"ProsecutorTernaviWait", {"CS.Wait(2,0)"}, 60},
        {"ProsecutorTernaviObjection", {"CS.Objection(2,0)"}, 60},
        {"OrderCursorStart", {"CS.SetCursorMode(1)"}, 0},
        {"OrderCursorEnd", {"CS.SetCursorMode(2)"}, 0},
        {"OrderCursorShow", {"CS.SetCursorMode(3)"}, 0},
        {"OrderCursorHide", {"CS.SetCursorMode(0)"}, 0},
        {"OrderCursorBackLabel \"BACK 1\"", {"CS.SetBackLabel(BACK 1)"}, 0},
        {"OrderCursorBackLabel back2", {"CS.SetBackLabel(back2)"}, 0},
        {"AddSelectItem 2 \"証言\"", {"SL.SetItem(1,証言)", "SL.SetItemFlag(1,0)", "SL.Show"}, 0},
        {"AddSelectItem 6 extra", {"SL.Show"}, 0},
        {"AddSelectItem 0 extra", {"SL.Show"}, 0},
        {"StartQuest", {"SH.Hide", "TH.Hide", "SE.Hide", "QU.Show"}, 0},
        {"SetFlag 12", {"CS.OnSelect(100,12)"}, 0},
        {"SetFlag 255", {"CS.OnSelect(100,255)"}, 0},
        // Keywords without regard to case, after blanks, as prefixes.
        {"showcourtrecord", {"CS.Show"}, 0},
        {"  \tHIDESHAKE", {"SH.Hide"}, 0},
        {"setitem,5", {"CS.Command(4,5)"}, 0},
        // A missing or unreadable number ignores the line.
        {"SetItem", {}, 0},
        {"AddItem x", {}, 0},
        {"MesWindowLockOn", {}, 0},
        {"AddSelectItem \"x\"", {}, 0},
        // A missing string does nothing.
        {"OrderCursorBackLabel", {}, 0},
        {"AddSelectItem 1", {}, 0},
        // Not a game command.
        {"BGMPLAY 3", {}, 0},
    };
    for (const ObjectCase& c : cases) {
        draw->lockFrames = 0;
        EXPECT_TRUE(draw->Run(c.line)) << c.line;
        EXPECT_EQ(Take(), c.calls) << c.line;
        EXPECT_EQ(draw->lockFrames, c.lock) << c.line;
    }
}

// The commands that only write fields of the draw or of the condition
// listener, and the keywords that prefix others ("KuraeItem" is tested after
// its three longer forms).
TEST_F(Commands, FieldsAndConditionLists)
{
    draw->Run("ThrustItem 5");
    EXPECT_EQ(conditions->thrustExpected, 5);
    draw->Run("ShowThrust");
    EXPECT_EQ(conditions->thrustExpected, -1);

    conditions->kuraeCount = 2;
    conditions->kuraeExpected = 9;
    draw->Run("KuraeItemStart");
    EXPECT_EQ(conditions->kuraeCount, 0);
    EXPECT_EQ(conditions->kuraeExpected, 9) << "KuraeItemStart is not KuraeItem";
    draw->Run("KuraeItemEnd");
    draw->Run("KuraeItemSelect");
    EXPECT_EQ(conditions->kuraeExpected, 9);
    draw->Run("AddKuraeItem 4");
    draw->Run("AddKuraeItem 6");
    EXPECT_EQ(conditions->kuraeCount, 2);
    EXPECT_EQ(conditions->kuraeList[0], 4);
    EXPECT_EQ(conditions->kuraeList[1], 6);
    draw->Run("kuraeitem 11");
    EXPECT_EQ(conditions->kuraeExpected, 11);
    EXPECT_EQ(conditions->kuraeCount, 2);

    draw->Run("AddMask 3");
    EXPECT_EQ(draw->maskNo, 3);
    draw->Run("AddMask -1");
    EXPECT_EQ(draw->maskNo, -1);

    draw->Run("ClickImage");
    EXPECT_FALSE(draw->pageInputOn);
    EXPECT_FALSE(draw->m_bShow);
    EXPECT_FALSE(draw->m_bShowWindow);
    EXPECT_TRUE(draw->inspectArmed);

    draw->Run("StandCharaHide");
    EXPECT_TRUE(draw->standCharaHidden);
    draw->Run("StandCharaShow");
    EXPECT_FALSE(draw->standCharaHidden);

    // "MesWindowType" sets the speaker even for a window that is not there.
    draw->Run("MesWindowType 2 1");
    EXPECT_EQ(draw->GetCurrentWindow(), 2);
    EXPECT_EQ(Take(), (Calls{"TH.Show", "SE.HideSub", "CS.Command(8,0)"}));
    draw->Run("MesWindowType 3 1");
    EXPECT_EQ(draw->GetCurrentWindow(), 2);
}

// The investigation lists: entries by number 1..5, the count is the number
// last written; the show list appends; a missing string does nothing.
TEST_F(Commands, InvestigationLists)
{
    draw->Run("AddDestination 1 \"法廷\"");
    draw->Run("AddDestination 2 lobby");
    draw->Run("StartQuest");
    Take();
    draw->Run("AddDestination 3 \"控室\"");
    EXPECT_EQ(draw->GetDestinationCount(), 3);
    EXPECT_EQ(draw->GetDestination(0), "法廷") << "entries before the number keep their text";
    EXPECT_EQ(draw->GetDestination(1), "lobby");
    EXPECT_EQ(draw->GetDestination(2), "控室");
    draw->Run("AddDestination 4");
    EXPECT_EQ(draw->GetDestinationCount(), 3);

    draw->Run("AddSpeaking 2 knife");
    EXPECT_EQ(draw->GetSpeakingCount(), 2);
    EXPECT_EQ(draw->GetSpeaking(1), "knife");

    draw->Run("AddShowItem 3 \"A\"");
    draw->Run("AddShowItem 7 B");
    draw->Run("AddShowItem 8");
    EXPECT_EQ(draw->showCount, 2);
    EXPECT_EQ(draw->showNo[1], 7);
    EXPECT_EQ(draw->GetShowLabel(1), "B");
    EXPECT_TRUE(Take().empty());
}

// The lists keep to their sizes: a number outside them, or one entry too
// many, is refused and logged; nothing is written past an array.
TEST_F(Commands, ListOverflowsAreRefusedAndLogged)
{
    struct Case
    {
        const char* line;
        const char* logged;
    };
    for (int i = 0; i < 3; ++i)
        draw->Run("AddKuraeItem " + std::to_string(10 + i));
    for (int i = 0; i < 10; ++i)
        draw->Run("AddShowItem " + std::to_string(i) + " L" + std::to_string(i));
    EXPECT_TRUE(LogMessages().empty());
    const Case cases[] = {
        {"AddKuraeItem 99", "AddKuraeItem"},
        {"AddShowItem 99 X", "AddShowItem"},
        {"AddDestination 6 X", "AddDestination"},
        {"AddDestination 0 X", "AddDestination"},
        {"AddSpeaking 6 X", "AddSpeaking"},
        {"AddSpeaking -1 X", "AddSpeaking"},
        {"SetFlag 256", "SetFlag"},
        {"SetFlag -1", "SetFlag"},
    };
    draw->SetBGLoader(smart_ptr<CPlaneLoaderBasePre>(
        new scenariotest::RecordingPlaneLoader("bg", scenariotest::Entries(4, 640, 480), &journal)));
    // The mask number is kept as it is; its picture is looked for only at
    // an inspection click.
    for (int n : {3, 4, -2, 1000000}) {
        draw->Run("AddMask " + std::to_string(n));
        EXPECT_EQ(draw->maskNo, n);
    }
    EXPECT_TRUE(LogMessages().empty());
    draw->Run("AddMask -1");
    for (const Case& c : cases) {
        draw->Run(c.line);
        const std::vector<std::string> log = LogMessages();
        ASSERT_FALSE(log.empty()) << c.line;
        EXPECT_NE(log.back().find(c.logged), std::string::npos) << c.line << ": " << log.back();
    }
    EXPECT_EQ(conditions->kuraeCount, 3);
    EXPECT_EQ(conditions->kuraeList[2], 12);
    EXPECT_EQ(draw->showCount, 10);
    EXPECT_EQ(draw->showNo[9], 9);
    EXPECT_EQ(draw->GetDestinationCount(), 0);
    EXPECT_EQ(draw->GetSpeakingCount(), 0);
    EXPECT_EQ(draw->maskNo, -1);
    EXPECT_TRUE(Take().empty()) << "SetFlag outside 0..255 reaches no court record";
}

// "Goto" and "SetScene" end the walk, also without their string.
TEST_F(Commands, GotoAndSetSceneEndTheWalk)
{
    draw->jump = false;
    EXPECT_FALSE(draw->Run("Goto \"L1\""));
    EXPECT_FALSE(draw->Run("goto L2"));
    EXPECT_FALSE(draw->Run("Goto"));
    EXPECT_EQ(draw->labels, (std::vector<std::string>{"L1", "L2"}));

    EXPECT_FALSE(draw->Run("SetScene court"));
    EXPECT_EQ(draw->GetSceneName(), "court");
    EXPECT_FALSE(draw->Run("SetScene"));
    EXPECT_EQ(draw->GetSceneName(), "court");
}

// On a page, the lines after "SetScene" never run.
TEST_F(Commands, LinesAfterSetSceneOnAPageDoNotRun)
{
    ASSERT_EQ(OpenScenario("<ShowShake><SetScene \"court\"><AddShowItem 1 knife><ShowCourtRecord>a<HR>b<HR>"),
              0);
    EXPECT_EQ(draw->GetSceneName(), "court");
    EXPECT_EQ(draw->showCount, 0);
    EXPECT_EQ(Take(), (Calls{"SH.Show"}));
}

// A "Goto" whose bare label stands right before the tag's ">" names the
// label without the ">"; the walk of the old page ends, the page after the
// label page runs its own commands once.
TEST_F(Commands, GotoJumpsAndTheOldPageStops)
{
    ASSERT_EQ(OpenScenario("<ShowShake><Goto L1><HideShake>a<HR>"
                           "<ShowSentiment>b<HR>"
                           "<JUMPLABEL \"L1\">c<HR>"
                           "<ShowCourtRecord><HideCourtRecord>d<HR>"
                           "e<HR>"),
              0);
    EXPECT_EQ(draw->labels, (std::vector<std::string>{"L1"}));
    EXPECT_EQ(Take(), (Calls{"SH.Show", "CS.Show", "CS.Hide"}));
}

// A label page followed by a "Goto" back to that label: every jump shows the
// "Goto" page again. The chain of jumps is cut with a logged line instead of
// running until the stack is exhausted.
TEST_F(Commands, AJumpThatComesRoundToItselfIsCutAndLogged)
{
    ASSERT_EQ(OpenScenario("<Goto \"L1\">a<HR>"
                           "<JUMPLABEL \"L1\">b<HR>"
                           "<ShowShake><Goto \"L1\"><HR>"
                           "<JUMPLABEL \"L2\">c<HR>"
                           "d<HR>"),
              0);
    ASSERT_GE(draw->labels.size(), 2u);
    EXPECT_LE(draw->labels.size(), 64u) << "the jumps were not cut";
    const std::vector<std::string> log = LogMessages();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("CMyScenarioDraw::JumpLabel"), std::string::npos) << log[0];
    // The game goes on: a later jump to a label works as before.
    draw->JumpLabel("L2");
    EXPECT_EQ(LogMessages().size(), 1u) << "the cut chain left its depth behind";
}

// The interface switch: the layout file, the windows, the window-parts flag
// and the colour and size of both text contexts.
TEST_F(Commands, ChangeInterfaceSwitchesWindowsAndTextColour)
{
    struct Case
    {
        int n;
        const char* layout;
        Calls calls;
        bool parts;
        int colour;
    };
    draw->SetMessagePos(40, 300);
    const Case cases[] = {
        {1,
         "data/interface/layout/layout_define_window.txt",
         {"mes0.SetVisible(0)", "mes1.SetVisible(0)", "mes0.SetPos(40,300)", "mes0.SetVisible(1)",
          "mes0.SetStyle(3)", "mes0.SetWindowNo(0)"},
         true,
         0xFFFFFF},
        {2,
         "data/interface/layout/layout_define_hukidasi.txt",
         {"mes0.SetVisible(0)", "mes1.SetVisible(0)"},
         false,
         0x23235A},
        {0,
         "data/interface/layout/layout_define_full.txt",
         {"mes0.SetVisible(0)", "mes1.SetVisible(0)"},
         true,
         0xFFFFFF},
    };
    draw->GetTextContext()->SetFontSize(22);
    for (const Case& c : cases) {
        draw->m_bShowWindow = !c.parts;
        draw->configFiles.clear();
        draw->Run("ChangeInterface " + std::to_string(c.n));
        EXPECT_EQ(draw->configFiles, std::vector<std::string>{c.layout}) << c.n;
        EXPECT_EQ(draw->interfaceNo, c.n);
        EXPECT_EQ(Take(), c.calls) << c.n;
        EXPECT_EQ(draw->m_bShowWindow, c.parts) << c.n;
        for (CTextDrawContext* context : {&text->GetPageContext(), &text->GetContext()}) {
            EXPECT_EQ(context->m_nColor, c.colour) << c.n;
            EXPECT_EQ(context->m_nFontSize, 22) << c.n;
        }
    }
    draw->configFiles.clear();
    draw->Run("ChangeInterface 3");
    EXPECT_EQ(draw->interfaceNo, 0);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(draw->configFiles.empty()) << "no layout is read for a number outside 0 to 2";
    // In speech bubbles the window of the standing character's slot speaks.
    draw->Run("ChangeInterface 2");
    Take();
    draw->Run("MesWindowOpen");
    EXPECT_TRUE(Take().empty()) << "no window 0 in speech bubbles";
}

// An object that is gone, or is not of the wanted kind, is skipped; the rest
// of the command still runs.
TEST_F(Commands, MissingObjectsAreSkipped)
{
    record->SetState(eState_Ending);
    draw->SetShakeId(select->GetID()); // a select panel is no shake panel
    draw->Run("TestimonyStart");
    EXPECT_EQ(draw->lockFrames, 60);
    draw->Run("StartQuest");
    EXPECT_EQ(Take(), (Calls{"TH.Hide", "SE.Hide", "QU.Show"}));
}
