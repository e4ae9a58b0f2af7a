// The page layout on the fake font backend, where a font of size 28 measures
// a single-byte character 14 + 3 = 17 pixels wide and a double-byte one
// 28 + 3 = 31, both 28 + 3 = 31 high (CFont::GetSize adds 3 to the advance
// and to the cell). Expected rectangles follow the layout rules by hand:
// a glyph takes its width + char spacing - 4 of the line, its rectangle is
// 4 pixels narrower, lines are as high as their tallest glyph or the
// context's line height, and advance by that + the line spacing.
#include "TextDrawRecorder.h"
#include "TextTestSupport.h"

#include "draw/DrawTestSupport.h"
#include "text/CScenarioIfListener.h"
#include "sprite/CSpriteChara.h"
#include "text/CTextDrawFastPlane.h"
#include "text/CTextDrawFastPlaneA.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using texttest::TextDrawRecorder;

namespace {

using Box = std::array<int, 4>;

std::vector<Box> Boxes(const std::vector<RECT>& rects)
{
    std::vector<Box> out;
    for (const RECT& r : rects)
        out.push_back({r.left, r.top, r.right, r.bottom});
    return out;
}

class TextLayoutTest : public texttest::FakeFontTest
{
  protected:
    // A gaiji set of motions with one frame each of the given sizes (no
    // planes: the recorder draws nothing); a size of 0 x 0 makes a motion
    // without frames.
    static smart_ptr<CSpriteChara> GaijiSet(const std::vector<SIZE>& sizes)
    {
        auto* set = new CSpriteChara;
        set->m_aSpriteBase.Resize(static_cast<int>(sizes.size()));
        set->m_nSpriteMax = static_cast<int>(sizes.size());
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            if (sizes[i].cx == 0 && sizes[i].cy == 0) continue;
            SSpriteFrame f;
            f.rcRect = {5, 6, 5 + sizes[i].cx, 6 + sizes[i].cy};
            set->m_aSpriteBase[static_cast<int>(i)].Add(f);
        }
        return smart_ptr<CSpriteChara>(set);
    }
};

struct LayoutCase
{
    const char* name;
    const char* text;
    int width;
    const char* prohibit;
    std::vector<Box> rects;
    SIZE plane;
};

} // namespace

TEST_F(TextLayoutTest, PagesGiveTheGlyphRectanglesAndThePlaneSize)
{
    // 。 and 」 may not start a line (in the cases that name them).
    // clang-format off
    const LayoutCase cases[] = {
        {"one short line", "abc<HR>", 640, "",
         {{0, 0, 13, 31}, {17, 0, 30, 31}, {34, 0, 47, 31}}, {51, 33}},
        {"centred: 49 spare pixels, 24 on the left", "<P align=\"center\">abc<HR>", 100, "",
         {{24, 0, 37, 31}, {41, 0, 54, 31}, {58, 0, 71, 31}}, {75, 33}},
        {"right", "<P align=\"right\">abc<HR>", 100, "",
         {{49, 0, 62, 31}, {66, 0, 79, 31}, {83, 0, 96, 31}}, {100, 33}},
        {"the line's alignment is the one before </P>", "<P align=\"right\">a</P>b<HR>", 100, "",
         {{83, 0, 96, 31}, {0, 33, 13, 64}}, {100, 66}},
        {"wrapping at 40", "abcd<HR>", 40, "",
         {{0, 0, 13, 31}, {17, 0, 30, 31}, {0, 33, 13, 64}, {17, 33, 30, 64}}, {34, 66}},
        {"a glyph that fits exactly", "abc<HR>", 51, "",
         {{0, 0, 13, 31}, {17, 0, 30, 31}, {34, 0, 47, 31}}, {51, 33}},
        {"kinsoku: the 。 hangs", "ああ。い<HR>", 70, "。」",
         {{0, 0, 27, 31}, {31, 0, 58, 31}, {62, 0, 89, 31}, {0, 33, 27, 64}}, {93, 66}},
        {"kinsoku: hangs before the page break", "ああ。<HR>", 70, "。」",
         {{0, 0, 27, 31}, {31, 0, 58, 31}, {62, 0, 89, 31}}, {93, 33}},
        {"kinsoku: not prohibited, no hang", "ああ。い<HR>", 70, "」",
         {{0, 0, 27, 31}, {31, 0, 58, 31}, {0, 33, 27, 64}, {31, 33, 58, 64}}, {62, 66}},
        {"kinsoku: two prohibited, the 。 starts the next line", "ああ。」い<HR>", 70, "。」",
         {{0, 0, 27, 31}, {31, 0, 58, 31}, {0, 33, 27, 64}, {31, 33, 58, 64}, {0, 66, 27, 97}}, {62, 99}},
        {"an over-wide glyph follows an empty line", "ab<HR>", 10, "",
         {{0, 30, 13, 61}, {0, 63, 13, 94}}, {17, 96}},
        {"two empty lines", "<BR><BR>a<HR>", 640, "", {{0, 60, 13, 91}}, {17, 93}},
        {"the empty line before <HR> adds nothing", "a<BR><HR>", 640, "", {{0, 0, 13, 31}}, {17, 33}},
        {"indentation from the next line to the page end",
         "a<IndentForBracket>b<BR>cd<BR>e<IndentForBracket 0><BR>f<HR>", 640, "",
         {{0, 0, 13, 31}, {17, 0, 30, 31}, {17, 33, 30, 64}, {34, 33, 47, 64}, {17, 66, 30, 97},
          {17, 99, 30, 130}},
         {51, 132}},
        {"indentation by two pitches of the glyph measured last", "<IndentForBracket 2>「あ<BR>い<HR>", 640, "",
         {{0, 0, 27, 31}, {31, 0, 58, 31}, {62, 33, 89, 64}}, {93, 66}},
        {"indentation narrows the wrap", "x<IndentForBracket><BR>abc<HR>", 45, "",
         {{0, 0, 13, 31}, {17, 33, 30, 64}, {17, 66, 30, 97}, {17, 99, 30, 130}}, {34, 132}},
        // with no glyph measured yet the pitch is 0, and the pending count is used up
        {"indentation before any glyph", "<IndentForBracket><BR>a<HR>", 640, "", {{0, 30, 13, 61}}, {17, 63}},
        {"bottom, middle and top placement", "<FONT size=\"-2\">a<Middle>a<Top>a</FONT><Bottom>b<HR>", 640, "",
         {{0, 14, 6, 31}, {10, 7, 16, 24}, {20, 0, 26, 17}, {30, 0, 43, 31}}, {47, 33}},
        {"a size tag changes the line height", "<FONT size=\"2\">a</FONT><BR>a<HR>", 640, "",
         {{0, 0, 27, 59}, {0, 61, 13, 92}}, {31, 94}},
    };
    // clang-format on
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextDrawRecorder r;
        r.SetProhibitString(c.prohibit);
        r.Start(c.text);
        r.GetPageContext().m_nWidth = c.width;
        ASSERT_EQ(r.LayoutPage(false), 0);
        EXPECT_EQ(Boxes(r.GetGlyphList()), c.rects);
        EXPECT_TRUE(r.planes.empty());

        // Laid out again with drawing: the same rectangles, and each glyph
        // drawn at its rectangle.
        ASSERT_EQ(r.LayoutPage(true), 0);
        EXPECT_EQ(Boxes(r.GetGlyphList()), c.rects);
        ASSERT_EQ(r.planes.size(), 1u);
        EXPECT_EQ(r.planes[0].cx, c.plane.cx);
        EXPECT_EQ(r.planes[0].cy, c.plane.cy);
        ASSERT_EQ(r.drawn.size(), c.rects.size());
        for (std::size_t i = 0; i < c.rects.size(); ++i)
            EXPECT_EQ(Boxes({r.drawn[i].rect})[0], c.rects[i]);
        // the working context stands after the "<HR>"
        EXPECT_EQ(r.GetContext().GetReadOffset(), static_cast<int>(std::strlen(c.text)));
    }
}

TEST_F(TextLayoutTest, DrawingGetsTheFontStateOfTheTagsReadSoFar)
{
    TextDrawRecorder r;
    r.Start("a<FONT size=\"2\" color=\"#FF8000\">b</FONT>c<HR>");
    ASSERT_EQ(r.LayoutPage(true), 0);
    ASSERT_EQ(r.drawn.size(), 3u);
    const int characters[] = {'a', 'b', 'c'}, sizes[] = {28, 56, 28},
              colours[] = {0xFFFFFF, 0x0080FF, 0xFFFFFF};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.drawn[i].character, characters[i]);
        EXPECT_EQ(r.drawn[i].fontSize, sizes[i]);
        EXPECT_EQ(r.drawn[i].color, colours[i]);
    }
}

TEST_F(TextLayoutTest, EmptyPageMakesAOneByOnePlaneAndKeepsItsCommands)
{
    for (const char* text : {"<BGCG 1><BR><SE 2><HR>", "<BGCG 1><SE 2><HR>"}) {
        SCOPED_TRACE(text);
        TextDrawRecorder r;
        r.Start(text);
        ASSERT_EQ(r.LayoutPage(true), 0);
        ASSERT_EQ(r.planes.size(), 1u);
        EXPECT_EQ(r.planes[0].cx, 1);
        EXPECT_EQ(r.planes[0].cy, 1);
        EXPECT_TRUE(r.GetGlyphList().empty());
        ASSERT_EQ(r.GetCommandList().size(), 2u);
        EXPECT_EQ(r.GetCommand(0), "BGCG 1");
        EXPECT_EQ(r.GetCommand(1), "SE 2");
    }
}

TEST_F(TextLayoutTest, CommandsAreCollectedOnceAndSelectionsCountGlyphs)
{
    TextDrawRecorder r;
    r.Start("<BGCG 1><Select 0>abc</Select 0>d<Select 1>e<Select 1>f</Select 1><HR>");
    ASSERT_EQ(r.LayoutPage(true), 0);
    ASSERT_EQ(r.GetCommandList().size(), 1u);
    EXPECT_EQ(r.GetCommand(0), "BGCG 1");
    EXPECT_EQ(r.GetSelectTable(), (std::vector<int>{0, 3, 4, 6}));
    // a region closed before it is opened leaves its start unset
    r.Start("ab</Select 2><HR>");
    ASSERT_EQ(r.LayoutPage(false), 0);
    EXPECT_EQ(r.GetSelectTable(), (std::vector<int>{-1, -1, -1, -1, -1, 2}));
}

TEST_F(TextLayoutTest, TheEndOfTheTextBeforeAPageBreakDrawsNothing)
{
    const struct
    {
        const char* text;
        int result;
    } cases[] = {{"abc", 3}, {"a<HR>", 0}, {"<if flag == 1>a<HR>", 4}, {"ab<FONT x>c<HR>", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log("end");
        TextDrawRecorder r;
        r.SetNamedInt("flag", 0);
        r.Start(c.text);
        EXPECT_EQ(r.LayoutPage(true), c.result);
        EXPECT_EQ(r.planes.size(), c.result == 0 ? 1u : 0u);
        EXPECT_EQ(r.drawn.size(), c.result == 0 ? 1u : 0u);
    }
}

TEST_F(TextLayoutTest, AnUnmeasurableGlyphEndsTheLayout)
{
    // size 4 x 28 x 28 is beyond the largest font
    TextDrawRecorder r;
    r.Start("a<FONT size=\"100\">b<HR>");
    EXPECT_EQ(r.LayoutPage(true), -1);
    EXPECT_TRUE(r.planes.empty());
    EXPECT_TRUE(r.drawn.empty());
}

TEST_F(TextLayoutTest, GaijiAreMeasuredFromTheirFirstFrameAndDrawnThere)
{
    TextDrawRecorder r;
    r.SetGaiji(GaijiSet({{20, 24}, {0, 0}}));
    // gaiji 0: 20 + 2 wide, 24 high (26 counted for the line)
    r.Start("a<GAIJI 0>b<HR>");
    ASSERT_EQ(r.LayoutPage(true), 0);
    EXPECT_EQ(Boxes(r.GetGlyphList()), (std::vector<Box>{{0, 0, 13, 31}, {17, 7, 37, 31}, {39, 0, 52, 31}}));
    ASSERT_EQ(r.planes.size(), 1u);
    EXPECT_EQ(r.planes[0].cx, 56);
    EXPECT_EQ(r.planes[0].cy, 33);
    ASSERT_EQ(r.gaijiFrames.size(), 1u);
    EXPECT_EQ(r.gaijiFrames[0], r.GetGaiji()->GetSpriteBase()[0].GetFrame(0));
    ASSERT_EQ(r.drawn.size(), 3u);
    EXPECT_EQ(r.drawn[1].rect.left, 17);
    EXPECT_EQ(r.drawn[1].rect.top, 7);

    // a tall gaiji makes the line 2 pixels taller than itself
    r.SetGaiji(GaijiSet({{10, 40}}));
    r.Start("<GAIJI 0>a<HR>");
    ASSERT_EQ(r.LayoutPage(false), 0);
    EXPECT_EQ(Boxes(r.GetGlyphList()), (std::vector<Box>{{0, 2, 10, 42}, {12, 11, 25, 42}}));

    // outside the set, a motion without frames, no set at all: not measurable
    r.SetGaiji(GaijiSet({{20, 24}, {0, 0}}));
    for (const char* text : {"a<GAIJI 2><HR>", "a<GAIJI 1><HR>"}) {
        r.Start(text);
        EXPECT_EQ(r.LayoutPage(true), -1);
    }
    TextDrawRecorder bare;
    bare.Start("<GAIJI 0><HR>");
    EXPECT_EQ(bare.LayoutPage(true), -1);
}

namespace {

// Answers true once, then false.
class OnceListener : public CScenarioIfListener
{
  public:
    bool IsTrue(int) override { return m_nCalls++ == 0; }

  private:
    int m_nCalls = 0;
};

} // namespace

TEST_F(TextLayoutTest, AGaijiOutsideTheSetWhileDrawingReturnsOne)
{
    // The listener answers the measure pass and the draw pass differently,
    // so drawing meets a gaiji that measuring did not.
    TextDrawRecorder r;
    r.SetGaiji(GaijiSet({{20, 24}}));
    r.SetIfListener(smart_ptr<CScenarioIfListener>(new OnceListener));
    r.Start("<if 1><GAIJI 0><else><GAIJI 3><endif><HR>");
    EXPECT_EQ(r.LayoutPage(true), 1);

    // more glyphs in the draw pass than were measured: the extra ones are
    // not drawn
    TextDrawRecorder more;
    more.SetIfListener(smart_ptr<CScenarioIfListener>(new OnceListener));
    more.Start("a<if 1><else>bcd<endif><HR>");
    EXPECT_EQ(more.LayoutPage(true), 0);
    EXPECT_EQ(more.drawn.size(), 1u);
}

TEST_F(TextLayoutTest, VerticalWritingTurnsTheRectangles)
{
    // Measured as horizontal lines (bottom and top placement exchanged),
    // then (l, t, r, b) -> (Y - b, l, Y - t, r) with the page height Y = 33;
    // the plane is Y wide and the widest right edge high.
    const struct
    {
        const char* text;
        std::vector<Box> rects;
        SIZE plane;
    } cases[] = {
        {"abc<HR>", {{2, 0, 33, 13}, {2, 17, 33, 30}, {2, 34, 33, 47}}, {33, 51}},
        // a small glyph at the bottom (default) is placed at the top: the
        // right of the column
        {"<FONT size=\"-2\">a</FONT>b<HR>", {{16, 0, 33, 6}, {2, 10, 33, 23}}, {33, 27}},
        {"<Top><FONT size=\"-2\">a</FONT>b<HR>", {{2, 0, 19, 6}, {2, 10, 33, 23}}, {33, 27}},
        {"<Middle><FONT size=\"-2\">a</FONT>b<HR>", {{9, 0, 26, 6}, {2, 10, 33, 23}}, {33, 27}},
        {"a<BR>b<HR>", {{35, 0, 66, 13}, {2, 0, 33, 13}}, {66, 17}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TextDrawRecorder r;
        r.SetVertical(true);
        r.Start(c.text);
        ASSERT_EQ(r.LayoutPage(true), 0);
        EXPECT_EQ(Boxes(r.GetGlyphList()), c.rects);
        ASSERT_EQ(r.planes.size(), 1u);
        EXPECT_EQ(r.planes[0].cx, c.plane.cx);
        EXPECT_EQ(r.planes[0].cy, c.plane.cy);
    }
}

TEST_F(TextLayoutTest, LayingOutTwiceGivesTheSameRectangles)
{
    TextDrawRecorder r;
    r.SetProhibitString("。");
    r.Start("<IndentForBracket>「ああ<BR>あああ。あ<P align=\"center\">ああ</P><HR>next");
    r.GetPageContext().m_nWidth = 100;
    ASSERT_EQ(r.LayoutPage(false), 0);
    const std::vector<Box> first = Boxes(r.GetGlyphList());
    ASSERT_EQ(r.LayoutPage(false), 0);
    EXPECT_EQ(Boxes(r.GetGlyphList()), first);
    EXPECT_EQ(first.size(), 10u);
}

TEST_F(TextLayoutTest, SkipPageCollectsCommandsWithoutMeasuring)
{
    static const char text[] = "ab<BGCG 1>c<HR>d<FONT size=\"100\">e<SE 2><BR>f<HR>g";
    TextDrawRecorder r;
    r.Start(text);
    ASSERT_EQ(r.LayoutPage(false), 0);
    EXPECT_EQ(r.SkipPage(), 0);
    EXPECT_TRUE(r.GetGlyphList().empty());
    ASSERT_EQ(r.GetCommandList().size(), 1u);
    EXPECT_EQ(r.GetCommand(0), "BGCG 1");
    EXPECT_EQ(r.GetContext().GetReadOffset(), 15);

    // the glyph too large to measure does not matter when skipping
    r.SetPageContext(r.GetContext());
    EXPECT_EQ(r.SkipPage(), 0);
    ASSERT_EQ(r.GetCommandList().size(), 1u);
    EXPECT_EQ(r.GetCommand(0), "SE 2");

    r.SetPageContext(r.GetContext());
    EXPECT_EQ(r.SkipPage(), 3);
    EXPECT_EQ(r.GetContext().GetReadOffset(), static_cast<int>(std::strlen(text)));

    r.Start("a<if flag == 1>b<HR>");
    r.SetNamedInt("flag", 0);
    EXPECT_EQ(r.SkipPage(), 4);
}

TEST_F(TextLayoutTest, SeekReadOffsetFindsTheNextTokenBoundaryAndRunsTheTags)
{
    static const char text[] = "ab<FONT size=\"2\">cd<HR>e";
    const int length = static_cast<int>(std::strlen(text));
    const struct
    {
        int offset;
        int result;
        int pageOffset; // -1: unchanged
        int fontSize;
    } cases[] = {
        {0, 0, 0, 28},
        {1, 0, 1, 28},
        // inside the font tag: past the tag and the character after it
        {3, 0, 18, 56},
        {18, 0, 18, 56},
        {19, 0, 19, 56},
        {20, 0, 23, 56},
        {length, 0, length, 56},
        {length + 1, 1, -1, 28},
        {100000, 1, -1, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        TextDrawRecorder r;
        r.Start(text);
        r.GetPageContext().SetReadOffset(5); // seeking starts from the text's start
        EXPECT_EQ(r.SeekReadOffset(c.offset), c.result);
        EXPECT_EQ(r.GetPageContext().GetReadOffset(), c.pageOffset < 0 ? 5 : c.pageOffset);
        if (c.result == 0) {
            EXPECT_EQ(r.GetPageContext().m_nFontSize, c.fontSize);
        }
    }
}

// A saved game keeps where its page starts; the page may lie in a branch that
// was read because of a push the player had just made (pressing a
// statement), which no longer holds when the game is loaded. The seek lands
// on that very page whatever the condition says now, and reads from there
// as the game did.
TEST_F(TextLayoutTest, SeekReadOffsetLandsOnAPageInABranchTheConditionNowSkips)
{
    static const std::string text = "a<HR><if pressed == 1>b<HR>c<HR><else>d<HR>g<HR><endif>"
                                    "<FONT size=\"2\">e<HR><if pressed == 1><if other == 1>h<HR><endif>"
                                    "i<HR><endif>f<HR>";
    const auto at = [](const char* words) { return static_cast<int>(text.find(words)); };
    const struct
    {
        const char* page; // the page's first words
        int offset;       // where it starts
        int pressed;      // the condition now
        int fontSize;     // of its one glyph
    } cases[] = {
        {"the branch's second page", at("c<HR>"), 0, 28},
        {"... and with the condition true", at("c<HR>"), 1, 28},
        // the page after the branch's last one: the "<else>" part is skipped
        {"behind the branch", at("<else>"), 0, 56},
        {"the else part's second page", at("g<HR>"), 1, 28},
        {"behind the else part", at("<endif><FONT"), 1, 56},
        {"a page in a nested branch", at("<endif>i<HR>"), 0, 56},
        {"behind the nested branches", at("<endif>f<HR>"), 0, 56},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        TextDrawRecorder r;
        r.Start(text.c_str());
        r.SetNamedInt("pressed", c.pressed);
        r.SetNamedInt("other", 0);
        ASSERT_EQ(r.SeekReadOffset(c.offset), 0);
        EXPECT_EQ(r.GetPageContext().GetReadOffset(), c.offset);
        ASSERT_EQ(r.LayoutPage(false), 0);
        EXPECT_EQ(r.GetGlyphList().size(), 1u);
        EXPECT_EQ(r.GetContext().m_nFontSize, c.fontSize);
    }
}

// An offset that is no page start (a spoiled or foreign save) inside or right
// behind the tag that opens a branch ("<if …>", "<else>") lands on the
// first token boundary at or after it, in the branch's content: behind the
// content's first character, its tags run on the way. At the start of the
// closing "<endif>" the seek stands behind the else part's last page, which
// only reading that part reaches; inside or behind the "<endif>" the branch
// that the conditions now skip is skipped, its tags not run.
TEST_F(TextLayoutTest, SeekReadOffsetIntoTheTagsOfABranchLandsInItsContent)
{
    static const std::string text = "a<HR><if pressed == 1>bc<HR><else><FONT size=\"2\">de<HR><endif>f<HR>";
    const auto at = [](const char* words) { return static_cast<int>(text.find(words)); };
    const int ifTag = at("<if"), ifContent = at("bc<HR>");
    const int elseTag = at("<else>"), elseContent = at("<FONT");
    const int endifTag = at("<endif>"), behindEndif = at("f<HR>");
    const struct
    {
        const char* where;
        int offset;
        int pressed;   // the condition now
        int pageStart; // the first token boundary at or after the offset
        int fontSize;  // where the page starts
    } cases[] = {
        {"inside <if>, its branch skipped now", ifTag + 1, 0, ifContent + 1, 28},
        {"at the '>' of <if>", ifContent - 1, 0, ifContent + 1, 28},
        {"right behind <if>", ifContent, 0, ifContent + 1, 28},
        {"inside <else>, the if branch read", elseTag + 1, 1, at("de<HR>") + 1, 56},
        {"at the '>' of <else>, the if branch read", elseContent - 1, 1, at("de<HR>") + 1, 56},
        {"right behind <else>, the if branch read", elseContent, 1, at("de<HR>") + 1, 56},
        {"inside <else>, the if branch skipped", elseTag + 1, 0, at("de<HR>") + 1, 56},
        {"right behind <else>, the if branch skipped", elseContent, 0, at("de<HR>") + 1, 56},
        {"at <endif>, reached through the else part", endifTag, 1, endifTag, 56},
        {"inside <endif>, the else part skipped", endifTag + 1, 1, behindEndif + 1, 28},
        {"right behind <endif>, the else part skipped", behindEndif, 1, behindEndif + 1, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TextDrawRecorder r;
        r.Start(text.c_str());
        r.SetNamedInt("pressed", c.pressed);
        ASSERT_EQ(r.SeekReadOffset(c.offset), 0);
        EXPECT_EQ(r.GetPageContext().GetReadOffset(), c.pageStart);
        EXPECT_EQ(r.GetPageContext().m_nFontSize, c.fontSize);
    }
}

TEST(TextProhibit, ProhibitedCharactersAreWholeShiftJisCharacters)
{
    TextDrawRecorder r;
    EXPECT_FALSE(r.IsProhibitedChar('a'));
    r.SetProhibitString(std::string("。、a") + "\x82");
    const struct
    {
        int character;
        bool prohibited;
    } cases[] = {
        {0x81 + 256 * 0x42, true}, // 。
        {0x81 + 256 * 0x41, true}, // 、
        {'a', true},
        {'b', false},
        {0x81, false}, // a lead byte alone is no character of the string
        {0x42, false}, // nor a trail byte
        {0x82, false}, // the lead byte at the string's end
        {-1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        EXPECT_EQ(r.IsProhibitedChar(c.character), c.prohibited);
    }
    EXPECT_EQ(r.GetProhibitString().size(), 6u);
}

namespace {
class TextLayoutPlaneTest : public drawtest::ScreenTest
{
  protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_lpBackend = std::make_unique<platform::FakeFontBackend>();
        platform::SetFontBackend(m_lpBackend.get());
    }
    void TearDown() override
    {
        platform::SetFontBackend(nullptr);
        ScreenTest::TearDown();
    }
    std::unique_ptr<platform::FakeFontBackend> m_lpBackend;
};
} // namespace

TEST_F(TextLayoutPlaneTest, RenderersMakeThePagePlaneAndLeaveTheDrawnExtents)
{
    SetDisplay(7);
    for (const bool antialiased : {false, true}) {
        SCOPED_TRACE(antialiased ? "alpha" : "plain");
        std::unique_ptr<CTextDrawFastPlane> page(antialiased ? new CTextDrawFastPlaneA
                                                             : new CTextDrawFastPlane);
        static const char text[] = "abc<HR><HR>";
        page->GetPageContext().SetText(text);
        ASSERT_EQ(page->LayoutPage(true), 0);
        int w = 0, h = 0;
        page->GetPlane()->GetSize(&w, &h);
        EXPECT_EQ(w, 51);
        EXPECT_EQ(h, 33);
        EXPECT_EQ(page->GetPlane()->IsAlpha(), antialiased);
        // after drawing each rectangle is the 17 x 31 of the DIB drawn there
        EXPECT_EQ(Boxes(page->GetGlyphList()),
                  (std::vector<Box>{{0, 0, 17, 31}, {17, 0, 34, 31}, {34, 0, 51, 31}}));

        // the next page, empty: a 1 x 1 plane
        page->SetPageContext(page->GetContext());
        ASSERT_EQ(page->LayoutPage(true), 0);
        page->GetPlane()->GetSize(&w, &h);
        EXPECT_EQ(w, 1);
        EXPECT_EQ(h, 1);
    }
}
