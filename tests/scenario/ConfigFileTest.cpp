// The message-window configuration file: every key, how keys and numbers are
// matched, the results 0, 1, 2 and -1 with the error log's line, and what a
// second file keeps and starts afresh.
#include "PlayTestSupport.h"

#include "draw/CPlaneBaseFactory.h"
#include "sprite/CGUINormalButtonListener.h"

using namespace scenariotest;

namespace {

// A window part as the plane factory makes it: it keeps the file it loaded
// and the pixel its colour key was taken from.
class PartPlane : public RecordingPlane
{
  public:
    PartPlane() : RecordingPlane("part", 64, 32, nullptr) {}
    int Load(std::string name, bool flag) override
    {
        file = name;
        loadFlag = flag;
        return 0;
    }
    int SetColorKeyPos(int x, int y) override
    {
        keyX = x;
        keyY = y;
        return 0;
    }
    std::string file;
    bool loadFlag = true;
    int keyX = -1;
    int keyY = -1;
};

class PartFactory : public CPlaneBaseFactory
{
  public:
    CPlaneBase* CreatePlane() override { return new PartPlane; }
};

class Config : public PlayTest
{
  protected:
    void SetUp() override
    {
        PlayTest::SetUp();
        PlaneBaseFactory() = smart_ptr<CPlaneBaseFactory>(new PartFactory);
    }
    void TearDown() override
    {
        PlaneBaseFactory() = smart_ptr<CPlaneBaseFactory>();
        Err.SetMode(1);
        PlayTest::TearDown();
    }
    // Writes the lines (joined with CR LF) as a configuration file and reads
    // it into the engine.
    int Read(const std::string& name, const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        m_strPath = WriteFile(name, text);
        return engine->SetConfigFile(m_strPath);
    }
    const std::string& Path() const { return m_strPath; }

    PartPlane* Part(std::size_t i)
    {
        return i < engine->m_aMessageParts.size() ? dynamic_cast<PartPlane*>(engine->m_aMessageParts[i].get())
                                                  : nullptr;
    }
    static CGUINormalButtonListener* Listener(const smart_ptr<CGUIButton>& button)
    {
        if (!button) return nullptr;
        return dynamic_cast<CGUINormalButtonListener*>(button->GetEventListener().get());
    }
    static std::string ButtonImage(const smart_ptr<CGUIButton>& button)
    {
        CGUINormalButtonListener* listener = Listener(button);
        auto* plane = listener ? dynamic_cast<RecordingPlane*>(listener->GetButtonPlane(false)) : nullptr;
        return plane ? plane->Name() : "none";
    }
    static std::string Position(const smart_ptr<CGUIButton>& button)
    {
        int x = 0, y = 0;
        button->GetXY(&x, &y);
        return std::to_string(x) + "," + std::to_string(y);
    }

  private:
    std::string m_strPath;
};

// A definition list of n entries.
std::string List(int n)
{
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "sound" + std::to_string(i) + ".wav\r\n";
    return text;
}

} // namespace

TEST_F(Config, EveryKey)
{
    const std::string seList = WriteFile("lists/se list.txt", List(3));
    const std::string voiceList = WriteFile("lists/voice.txt", List(4));
    const std::string bgmList = WriteFile("lists/bgm.txt", List(5));
    ASSERT_EQ(Read("every.txt",
                   {
                       "// the window of the tests",
                       "",
                       "#mes_width 528",
                       "#mes_xy 28 350",
                       "#mes_fontsize 24",
                       "#mes_space 3",
                       "#mes_Height 6",
                       "#mes_parts 0 330 \"window part.bmp\" 1 2",
                       "#mes_parts -4, 334 tab.bmp",
                       "#ProhibitString \"、。」\"",
                       "#NamePlate 12 296",
                       "#FaceMark 0 8 7",
                       "#FaceMark 2 269 9",
                       "#BG_DEFINE bg.txt",
                       "#SE_DEFINE \"" + seList + "\"",
                       "#VOICE_DEFINE " + voiceList,
                       "#BGM_DEFINE " + bgmList,
                       "#SC_DEFINE sc.txt",
                       "#FACE_DEFINE face.txt",
                       "#NAME_DEFINE name.txt",
                       "#BUTTON_DEFINE button.txt",
                       "#mes_buttonX 598 342 1",
                       "#mes_buttonB 597 384 3",
                       "#mes_buttonP 596 426 18",
                       "#mes_next 564 448 16",
                       "#backlog_color \"#A0B0C0\"",
                   }),
              0);

    EXPECT_EQ(journal.Only("bg.LoadListFile"), "bg.LoadListFile bg.txt");
    EXPECT_EQ(journal.Only("sc.LoadListFile"), "sc.LoadListFile sc.txt");
    EXPECT_EQ(journal.Only("face.LoadListFile"), "face.LoadListFile face.txt");
    EXPECT_EQ(journal.Only("name.LoadListFile"), "name.LoadListFile name.txt");
    EXPECT_EQ(journal.Only("button.LoadListFile"), "button.LoadListFile button.txt");

    const CTextDrawContext& c = *engine->m_lpTextContext;
    EXPECT_EQ(c.m_nWidth, 528);
    EXPECT_EQ(engine->m_nMessageX, 28);
    EXPECT_EQ(engine->m_nMessageY, 350);
    EXPECT_EQ(c.m_nBaseFontSize, 24);
    EXPECT_EQ(c.m_nFontSize, 24);
    EXPECT_EQ(c.m_nLineHeight, 24 + 2) << "the line spacing at the time of the size line";
    EXPECT_EQ(c.m_nCharSpacing, 3);
    EXPECT_EQ(c.m_nLineSpacing, 6);

    ASSERT_EQ(engine->m_aMessageParts.size(), 2u);
    ASSERT_NE(Part(0), nullptr);
    ASSERT_NE(Part(1), nullptr);
    EXPECT_EQ(Part(0)->file, "window part.bmp");
    EXPECT_FALSE(Part(0)->loadFlag);
    EXPECT_EQ(Part(0)->keyX, 1);
    EXPECT_EQ(Part(0)->keyY, 2);
    EXPECT_EQ(Part(1)->file, "tab.bmp");
    EXPECT_EQ(Part(1)->keyX, -1) << "no key without its pixel";
    EXPECT_EQ(engine->m_anMessagePartsX, (std::vector<int>{0, -4}));
    EXPECT_EQ(engine->m_anMessagePartsY, (std::vector<int>{330, 334}));
    journal.Clear();
    engine->DrawMessageParts(&screen);
    EXPECT_EQ(journal.All(),
              "TransparentBlt screen <- part at 0,330; TransparentBlt screen <- part at -4,334");

    EXPECT_EQ(text->GetProhibitString(), "、。」");
    EXPECT_EQ(engine->m_nNamePlateX, 12);
    EXPECT_EQ(engine->m_nNamePlateY, 296);
    EXPECT_TRUE(engine->m_bFaceMark);
    EXPECT_EQ(engine->m_anFaceMarkX[0], 8);
    EXPECT_EQ(engine->m_anFaceMarkY[0], 7);
    EXPECT_EQ(engine->m_anFaceMarkX[2], 269);
    EXPECT_EQ(engine->m_anFaceMarkY[2], 9);

    EXPECT_EQ(se->GetSize(), 3);
    EXPECT_EQ(voice->GetSize(), 4);
    EXPECT_EQ(bgm->GetSize(), 5);

    struct Expected
    {
        smart_ptr<CGUIButton> button;
        const char* position;
        int flags;
        const char* image;
    };
    for (const Expected& e : {Expected{engine->GetButtonX(), "598,342", 1, "button0"},
                              Expected{engine->GetButtonBack(), "597,384", 3, "button4"},
                              Expected{engine->GetButtonPrev(), "596,426", 18, "button8"}}) {
        ASSERT_NE(Listener(e.button), nullptr);
        EXPECT_EQ(Position(e.button), e.position);
        EXPECT_EQ(Listener(e.button)->GetFlags(), e.flags) << e.image;
        EXPECT_EQ(ButtonImage(e.button), e.image);
        EXPECT_EQ(e.button->GetMouse().get(), mouse);
    }

    EXPECT_TRUE(engine->m_bNextMark);
    EXPECT_EQ(engine->m_nNextMarkX, 564);
    EXPECT_EQ(engine->m_nNextMarkY, 448);
    EXPECT_EQ(text->GetBackLogColor(), 0xC0B0A0) << "COLORREF: red in the low byte";
}

// Keys are matched without regard to case as prefixes after blanks; the
// numbers after a key are read with blanks and commas between them.
TEST_F(Config, KeyAndNumberMatching)
{
    struct Case
    {
        const char* line;
        int result;
        int x, y; // the message origin afterwards (it starts at 1, 1)
    };
    const Case cases[] = {
        {"#MES_XY 5 6", 0, 5, 6},       {"  \t#Mes_Xy\t7,8", 0, 7, 8},
        {"#mes_xy -3 ,, +4", 0, -3, 4}, {"#mes_xy 9", -1, 1, 1},
        {"#mes_xy", -1, 1, 1},          {"#mes_xyz 1 2", -1, 1, 1}, // read as "#mes_xy" and the number "z"
        {"#mes_widthy 5", -1, 1, 1},    {"#mes_xx 1 2", 0, 1, 1},   // no key: ignored
        {"mes_xy 1 2", 0, 1, 1},        {"/ #mes_xy 1 2", 0, 1, 1},
        {"// #mes_xy 1 2", 0, 1, 1},
    };
    for (const Case& c : cases) {
        engine->SetMessagePos(1, 1);
        EXPECT_EQ(Read("matching.txt", {c.line}), c.result) << c.line;
        EXPECT_EQ(engine->m_nMessageX, c.x) << c.line;
        EXPECT_EQ(engine->m_nMessageY, c.y) << c.line;
    }
    // "#mes_widthy 5": the width line with a malformed number.
    const int width = engine->m_lpTextContext->m_nWidth;
    EXPECT_EQ(Read("widthy.txt", {"#mes_widthy 5"}), -1);
    EXPECT_EQ(engine->m_lpTextContext->m_nWidth, width);
    EXPECT_EQ(Read("widthy.txt", {"#MES_WIDTH 5"}), 0);
    EXPECT_EQ(engine->m_lpTextContext->m_nWidth, 5);
}

// A required number of every numbered key, left out, gives -1.
TEST_F(Config, EveryNumberIsRequired)
{
    for (const char* line : {"#mes_width", "#mes_xy 1", "#mes_fontsize x", "#mes_space", "#mes_Height",
                             "#mes_parts 1 file.bmp", "#NamePlate 1", "#FaceMark 0 1", "#mes_buttonX 1 2",
                             "#mes_buttonB 1", "#mes_buttonP", "#mes_next 1 2", "#backlog_color"})
        EXPECT_EQ(Read("required.txt", {line}), -1) << line;
    // Strings and files may be missing: an empty name is read.
    EXPECT_EQ(Read("strings.txt", {"#ProhibitString", "#BG_DEFINE"}), 0);
    EXPECT_EQ(text->GetProhibitString(), "");
    EXPECT_EQ(journal.Only("bg.LoadListFile"), "bg.LoadListFile ");
}

// "#mes_next 100 200 32": the mark at (100, 200), its counter from 0 to 16
// and back, one step a call.
TEST_F(Config, NextMarkCounterRunsToHalfAndBack)
{
    ASSERT_EQ(Read("next.txt", {"#mes_next 100 200 32"}), 0);
    EXPECT_TRUE(engine->m_bNextMark);
    EXPECT_EQ(engine->m_nNextMarkX, 100);
    EXPECT_EQ(engine->m_nNextMarkY, 200);
    std::vector<int> values{engine->m_NextMark.Get()};
    for (int i = 0; i < 33; ++i) {
        engine->m_NextMark.Inc();
        values.push_back(engine->m_NextMark.Get());
    }
    std::vector<int> expected;
    for (int v = 0; v <= 16; ++v)
        expected.push_back(v);
    for (int v = 15; v >= 0; --v)
        expected.push_back(v);
    expected.push_back(1);
    EXPECT_EQ(values, expected);
}

// The back-log colour is "#RRGGBB" in double quotes.
TEST_F(Config, BackLogColourNeedsQuotes)
{
    struct Case
    {
        const char* line;
        int result;
        int colour;
    };
    const Case cases[] = {
        {"#backlog_color \"#FF0000\"", 0, 0x0000FF},  {"#backlog_color \"#00ff80\"", 0, 0x80FF00},
        {"#backlog_color #FF0000", -1, 0x123456},     {"#backlog_color \"FF0000\"", -1, 0x123456},
        {"#backlog_color \"#GG0000\"", -1, 0x123456},
    };
    for (const Case& c : cases) {
        text->SetBackLogColor(0x123456);
        EXPECT_EQ(Read("colour.txt", {c.line}), c.result) << c.line;
        EXPECT_EQ(text->GetBackLogColor(), c.colour) << c.line;
    }
}

// A bad number: the lines before it stay applied, the ones after are not
// read, and the log (switched to its file) names the file and the line.
TEST_F(Config, BadNumberIsLoggedWithFileAndLine)
{
    Err.SetMode(0);
    ASSERT_EQ(Read("bad number.txt", {"#mes_width 300", "// a comment", "#mes_xy 5", "#mes_space 9"}), -1);
    EXPECT_EQ(engine->m_lpTextContext->m_nWidth, 300);
    EXPECT_NE(engine->m_lpTextContext->m_nCharSpacing, 9);
    const std::vector<std::string> lines = Log().Lines();
    ASSERT_FALSE(lines.empty()) << "written although the log was off";
    EXPECT_EQ(lines.back(), "CScenarioDraw::SetConfigFileで" + Path() + "の3行目でエラー");
}

// A line of 255 characters or more cannot be read into the 256-byte buffer:
// 2, logged with its number; a line of 254 is read.
TEST_F(Config, OverlongLine)
{
    const std::string fits = "#mes_width 7" + std::string(254 - 12, ' ');
    ASSERT_EQ(fits.size(), 254u);
    EXPECT_EQ(Read("fits.txt", {"#mes_xy 1 2", fits}), 0);
    EXPECT_EQ(engine->m_lpTextContext->m_nWidth, 7);

    const std::string overlong = "#mes_width 8" + std::string(255 - 12, ' ');
    EXPECT_EQ(Read("overlong.txt", {"#mes_xy 3 4", overlong, "#mes_space 11"}), 2);
    EXPECT_EQ(engine->m_nMessageX, 3);
    EXPECT_EQ(engine->m_lpTextContext->m_nWidth, 7);
    EXPECT_NE(engine->m_lpTextContext->m_nCharSpacing, 11);
    EXPECT_EQ(Log().Lines().back(), "CScenarioDraw::SetConfigFileで" + Path() + "の2行目でエラー");
}

// A second file starts the window parts, the buttons, the face marks and the
// next mark afresh and keeps every other setting; a file that cannot be read
// changes nothing.
TEST_F(Config, ReadingAgainStartsPartsButtonsFaceMarksAndNextMarkAfresh)
{
    ASSERT_EQ(
        Read("first.txt", {"#mes_xy 10 20", "#mes_parts 0 0 a.bmp", "#FaceMark 1 5 5", "#mes_buttonX 1 2 1",
                           "#mes_buttonB 3 4 1", "#mes_buttonP 5 6 1", "#mes_next 1 1 8"}),
        0);
    const smart_ptr<CGUIButton> oldX = engine->GetButtonX();

    EXPECT_EQ(engine->SetConfigFile(WriteFile("missing/none.txt", "") + "y"), 1);
    EXPECT_EQ(engine->GetButtonX().get(), oldX.get()) << "an unreadable file changes nothing";
    EXPECT_EQ(engine->m_aMessageParts.size(), 1u);
    EXPECT_TRUE(engine->m_bFaceMark);
    EXPECT_TRUE(engine->m_bNextMark);

    ASSERT_EQ(Read("second.txt", {"// only a comment", ""}), 0);
    EXPECT_TRUE(engine->m_aMessageParts.empty());
    EXPECT_TRUE(engine->m_anMessagePartsX.empty());
    EXPECT_TRUE(engine->m_anMessagePartsY.empty());
    EXPECT_FALSE(engine->m_bFaceMark);
    EXPECT_FALSE(engine->m_bNextMark);
    EXPECT_NE(engine->GetButtonX().get(), oldX.get());
    for (const smart_ptr<CGUIButton>& button :
         {engine->GetButtonX(), engine->GetButtonBack(), engine->GetButtonPrev()}) {
        ASSERT_NE(Listener(button), nullptr);
        EXPECT_EQ(Listener(button)->GetFlags(), 0) << "a button without its line is off";
        EXPECT_EQ(Position(button), "0,0");
    }
    EXPECT_EQ(engine->m_nMessageX, 10) << "settings the file does not name stay";
    EXPECT_EQ(engine->m_nMessageY, 20);

    // Off buttons draw nothing; no face mark and no next mark is drawn.
    engine->Run("FaceMark 1 2");
    engine->m_bWaiting = true;
    journal.Clear();
    engine->OnDraw(&screen);
    EXPECT_EQ(journal.Only("TransparentB"), "") << journal.All();
}

// A button far off the screen stays within the engine's drawing range of
// +-2^24, as every other position does.
TEST_F(Config, ButtonPositionsStayInTheDrawingRange)
{
    ASSERT_EQ(Read("far.txt", {"#mes_buttonX 2147483647 -2147483648 1", "#mes_buttonB -5 7 1"}), 0);
    EXPECT_EQ(Position(engine->GetButtonX()), "16777216,-16777216");
    EXPECT_EQ(Position(engine->GetButtonBack()), "-5,7");
}

// Face mark indexes other than 0 to 2 name no face mark: the line is ignored.
TEST_F(Config, FaceMarkIndexOutsideIsIgnored)
{
    EXPECT_EQ(Read("faces.txt", {"#FaceMark 3 1 1", "#FaceMark -1 1 1", "#FaceMark 2147483647 1 1"}), 0);
    EXPECT_FALSE(engine->m_bFaceMark);
    EXPECT_EQ(Read("faces.txt", {"#FaceMark 2 1 1"}), 0);
    EXPECT_TRUE(engine->m_bFaceMark);
}

// The demo player's configuration reads whole and uses every key.
TEST_F(Config, DemoLayoutReads)
{
    const std::string path =
        std::string(VMO_SOURCE_DIR) + "/demo/src/interface/layout/layout_define_demo.txt";
    // The source is UTF-8 with LF; the program reads Shift-JIS with CR LF.
    const std::string sjisPath = ScratchPath("demo-window.txt");
    const std::string command =
        "iconv -f UTF-8 -t CP932 '" + path + "' | sed 's/$/\\r/' > '" + sjisPath + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(engine->SetConfigFile(platform::SystemToKitPath(sjisPath)), 0);
    EXPECT_EQ(engine->m_aMessageParts.size(), 2u);
    EXPECT_TRUE(engine->m_bNextMark);
    EXPECT_TRUE(engine->m_bFaceMark);
    EXPECT_FALSE(text->GetProhibitString().empty());
}
