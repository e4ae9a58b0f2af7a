// The tag reader of the text object: the token stream of every tag, the text
// state the tags set, conditions, data, selections, replacement strings and
// every malformed path (which ends the text and is logged with its offset).
#include "TextDrawRecorder.h"

#include "text/CScenarioIfListener.h"
#include "text/CTextDrawContext.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using texttest::TextDrawRecorder;
using texttest::Tokens;

namespace {

std::string Read(const char* text)
{
    TextDrawRecorder r;
    r.Start(text);
    return Tokens(r);
}

// Answers numbered conditions from a table; numbers not in it are false.
class TableListener : public CScenarioIfListener
{
  public:
    explicit TableListener(std::map<int, bool> answers) : m_answers(std::move(answers)) {}
    bool IsTrue(int n) override
    {
        asked.push_back(n);
        const auto it = m_answers.find(n);
        return it != m_answers.end() && it->second;
    }
    std::vector<int> asked;

  private:
    std::map<int, bool> m_answers;
};

} // namespace

// In the expected strings, as the cases show, a break reads as "|", a rule as "#", an external
// character as its number in brackets, and the end of the text as "$3"; blanks just before a tag
// vanish with it.
TEST(TextMarkup, TokenStreamOfPlainTagsAndCharacters)
{
    const struct
    {
        const char* text;
        const char* tokens;
    } cases[] = {
        // the blank before a tag goes with it; other blanks are characters
        {"abc <BR>def", "abc|def$3"},
        {"a b", "a b$3"},
        {"a \t\r\n<BR>b", "a|b$3"},
        // the break in any letter case; with a blank before ">" a command
        {"a<br>b<Br>c<bR>d", "a|b|c|d$3"},
        {"a<BR >b", "ab$3"},
        {"a</P>b</p>", "a|b|$3"},
        {"a<HR>b<hr>", "a#b#$3"},
        {"&lt;&gt;&amp;&LT;", "<>&<$3"},
        {"&x&lt", "&x&lt$3"},
        {" &amp; x", "& x$3"},
        {"a<!-- <BR> <HR> -->b", "ab$3"},
        {"a<!---->b", "ab$3"},
        {"<head><title>x</title></HEAD>y</head>z", "z$3"},
        {"<html><body>a</body></html>", "a$3"},
        {"<B>a</B><U>b</U><S>c</S><I>d</I><P>e", "abcde$3"},
        {"<Bottom>a<Middle>b<Top>c", "abc$3"},
        {"<endif>a", "a$3"},
        {"<GAIJI 0><GAIJI 12 ><gaiji 3>", "[0][12][3]$3"},
        // line feeds and carriage returns are passed over
        {"a\r\nb\nc\rd", "abcd$3"},
        // Shift-JIS pairs are one character; a trail byte may look like '<'s
        // neighbours but never starts a tag
        {"あ<BR>表示", "あ|表示$3"},
        // a lead byte right before the end ends the text
        {"a\x82", "a$3"},
        {"", "$3"},
    };
    // The cases share one test, so the trace labels each failure with its source text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Read(c.text), c.tokens);
    }
}

// Each pair gives lead + 256 × trail: for example, "\x82\xA0" gives 0x82 + 0xA000 = 0xA082. A
// single-byte character such as 'z' gives its own code.
TEST(TextMarkup, CharacterValuesAreLeadPlus256TimesTrail)
{
    TextDrawRecorder r;
    r.Start("\x82\xA0z\xE0\x40\xFC\xFC");
    const int want[] = {0x82 + 256 * 0xA0, 'z', 0xE0 + 256 * 0x40, 0xFC + 256 * 0xFC};
    for (const int w : want) {
        int v = 0;
        // ASSERT stops the loop at the first token that is not a character, so no later comparison
        // reads an unset value.
        ASSERT_EQ(r.NextToken(v), 0);
        EXPECT_EQ(v, w);
    }
    int v = 1234;
    // A second call after the end returns 3 again, so the end state persists.
    EXPECT_EQ(r.NextToken(v), 3);
    EXPECT_EQ(v, 1234); // the value is left alone at the end
    EXPECT_EQ(r.NextToken(v), 3);
}

TEST(TextMarkup, LeadByteBeforeTheEndEndsTheTextForGood)
{
    // The lead byte 0x82 sits at offset 2, with only the terminating zero after it, so it has no
    // trail byte.
    static const char text[] = "ab\x82";
    TextDrawRecorder r;
    r.Start(text);
    EXPECT_EQ(Tokens(r), "ab$3");
    int v = 0;
    EXPECT_EQ(r.NextToken(v), 3);
    // Offset 3 is the terminating zero of this four-byte array, so a larger offset would point
    // past the array.
    EXPECT_LE(r.GetContext().GetReadOffset(), 3); // never beyond the terminating zero
}

TEST(TextMarkup, CarriageReturnsCountLines)
{
    TextDrawRecorder r;
    // The text holds four carriage returns: after "a", two after "b", and after "c".
    r.Start("a\r\nb\r\n\r\nc\r\n<BR>");
    EXPECT_EQ(Tokens(r), "abc|$3");
    // three carriage returns read as characters; the one before "<BR>" goes
    // with the tag
    EXPECT_EQ(r.GetContext().m_nLineCount, 4);
}

TEST(TextMarkup, StyleAndAlignmentTagsSetTheWorkingContext)
{
    // Alignment is 0, 1 or 2, for left, center and right as the cases show. The vertical value is
    // 1 for Middle, 2 for Top and 0 after Bottom.
    struct Case
    {
        const char* text;
        bool bold, underline, strike, italic;
        int align, valign;
    } const cases[] = {
        {"<B><U><S><I>", true, true, true, true, 0, 0},
        {"<B><U><S><I></b></u></s></i>", false, false, false, false, 0, 0},
        {"<Middle>", false, false, false, false, 0, 1},
        {"<top>", false, false, false, false, 0, 2},
        {"<Top><Bottom>", false, false, false, false, 0, 0},
        {"<P align=\"center\">", false, false, false, false, 1, 0},
        {"<P align=\"RIGHT\">", false, false, false, false, 2, 0},
        {"<P align=\"right\" align=\"left\">", false, false, false, false, 0, 0},
        {"<P align=\"right\"  >", false, false, false, false, 2, 0},
        {"<P align=\"center\"><P align=\"\">", false, false, false, false, 1, 0},
        {"<P align=\"center\"></P>", false, false, false, false, 0, 0},
        {"<P align=\" right \">", false, false, false, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextDrawRecorder r;
        r.Start(c.text);
        const std::string tokens = Tokens(r);
        // These tags yield no characters, so only the end mark is checked here; the offset check
        // below shows that nothing stopped early.
        EXPECT_EQ(tokens.substr(tokens.size() - 2), "$3");
        const CTextDrawContext& ctx = r.GetContext();
        EXPECT_EQ(ctx.m_bBold, c.bold);
        EXPECT_EQ(ctx.m_bUnderline, c.underline);
        EXPECT_EQ(ctx.m_bStrike, c.strike);
        EXPECT_EQ(ctx.m_bItalic, c.italic);
        EXPECT_EQ(ctx.m_nAlign, c.align);
        EXPECT_EQ(ctx.m_nVAlign, c.valign);
        // every tag read to its end
        EXPECT_EQ(ctx.GetReadOffset(), static_cast<int>(std::string(c.text).size()));
    }
}

TEST(TextMarkup, FontSizeScalesTheBaseSize)
{
    // n -> font size at base 28, divisions truncating toward zero
    const struct
    {
        int n, size;
    } cases[] = {{-4, 7}, {-3, 9}, {-2, 14}, {-1, 18}, {0, 28},    {1, 42},
                 {2, 56}, {3, 84}, {4, 112}, {5, 140}, {-5, -140}, {10, 280}};
    for (const auto& c : cases) {
        const std::string text = "<FONT size=\"" + std::to_string(c.n) + "\">x";
        SCOPED_TRACE(text);
        TextDrawRecorder r;
        r.Start(text.c_str());
        EXPECT_EQ(Tokens(r), "x$3");
        EXPECT_EQ(r.GetContext().m_nFontSize, c.size);
        EXPECT_EQ(r.GetContext().m_nLineHeight, 30); // the empty-line height stays
    }
    // relative to the base size, not to the size in force
    TextDrawRecorder r;
    // Two nested size "2" tags give 56, not 112, because each factor applies to the base.
    r.Start("<FONT size=\"2\"><FONT size=\"2\">");
    Tokens(r);
    EXPECT_EQ(r.GetContext().m_nFontSize, 56);
    // The recorder is reused. Start begins again from the page context, so the new base of 21
    // applies and "-1" gives 14.
    r.GetPageContext().SetFontSize(21);
    r.Start("<font size=\"-1\">");
    Tokens(r);
    EXPECT_EQ(r.GetContext().m_nFontSize, 14);
    // absurd factors saturate instead of overflowing
    r.Start("<FONT size=\"2000000000\">");
    Tokens(r);
    // 2147483647 is the largest int.
    EXPECT_EQ(r.GetContext().m_nFontSize, 2147483647);
}

TEST(TextMarkup, FontColourFaceAndTheStacks)
{
    TextDrawRecorder r;
    // Each FONT tag pushes the face, size and colour in force, even when it sets only one of them;
    // each close pops all three. The final tag is never closed.
    r.Start("<FONT color=\"#102030\" face=\"ＭＳ 明朝\">a"
            "<FONT size=\"1\" face=\"ＭＳ Ｐゴシック\">b"
            "<FONT face=\"ＭＳ Ｐ明朝\" color=\"#FFfFfF\">c</FONT>d</FONT>e</FONT>f<FONT face=\"ＭＳ "
            "ゴシック\">");
    struct State
    {
        int face, size, colour;
    };
    // One entry per character a to f. The colour "#102030" is stored as 0x302010, with its byte
    // order reversed. Hex digits may be in either case, as "#FFfFfF" gives 0xFFFFFF.
    const State want[] = {{2, 28, 0x302010}, {1, 42, 0x302010}, {3, 42, 0xFFFFFF},
                          {1, 42, 0x302010}, {2, 28, 0x302010}, {0, 28, 0xFFFFFF}};
    for (const State& s : want) {
        int v = 0;
        ASSERT_EQ(r.NextToken(v), 0);
        SCOPED_TRACE(std::string(1, static_cast<char>(v)));
        EXPECT_EQ(r.GetContext().m_nFace, s.face);
        EXPECT_EQ(r.GetContext().m_nFontSize, s.size);
        EXPECT_EQ(r.GetContext().m_nColor, s.colour);
    }
    // After the end, each stack holds only what the unclosed final tag pushed, namely the values
    // in force at "f".
    int v = 0;
    EXPECT_EQ(r.NextToken(v), 3);
    EXPECT_EQ(r.GetContext().m_nFace, 0);
    EXPECT_EQ(r.GetContext().m_aFaceStack, std::vector<int>{0});
    EXPECT_EQ(r.GetContext().m_aSizeStack, std::vector<int>{28});
    EXPECT_EQ(r.GetContext().m_aColorStack, std::vector<int>{0xFFFFFF});
}

TEST(TextMarkup, FontTagsNestWithoutLimit)
{
    // The sizes cycle through 0 to 4; after all 500 closes, every stack is empty again and the
    // size is back at the base.
    std::string text;
    for (int i = 0; i < 500; ++i)
        text += "<FONT size=\"" + std::to_string(i % 5) + "\">";
    text += "x";
    for (int i = 0; i < 500; ++i)
        text += "</FONT>";
    TextDrawRecorder r;
    r.Start(text.c_str());
    EXPECT_EQ(Tokens(r), "x$3");
    EXPECT_EQ(r.GetContext().m_nFontSize, 28);
    EXPECT_TRUE(r.GetContext().m_aSizeStack.empty());
}

TEST(TextMarkup, UnmatchedFontCloseIsLoggedEachTimeAndChangesNothing)
{
    LogCapture log("unmatched-font");
    TextDrawRecorder r;
    // There are three unmatched closes: one before any FONT, one after a matched pair, and a
    // lowercase one at the end. Reading goes on after each.
    r.Start("a</FONT>b<FONT size=\"1\"></FONT></FONT>c</font>");
    EXPECT_EQ(Tokens(r), "abc$3");
    EXPECT_EQ(r.GetContext().m_nFontSize, 28);
    // The same message is expected once for each unmatched close.
    const std::vector<std::string> want(3, "CTextDrawで<Font>の存在していない</Font>タグ");
    EXPECT_EQ(log.Lines(), want);
}

TEST(TextMarkup, MalformedTagsEndTheTextAndAreLoggedWithTheirOffset)
{
    const struct
    {
        const char* text;
        const char* tokens; // before the end
        int offset;         // of the tag's "<"
    } cases[] = {
        {"ab<!-- no end", "ab", 2},
        {"a<head>x</Head>", "a", 1},
        {"<FONT weight=\"1\">x", "", 0},
        {"<FONT size=5>x", "", 0},
        {"<FONT size=\"\">x", "", 0},
        {"<FONT color=\"102030\">x", "", 0},
        {"<FONT color=\"#\">x", "", 0},
        {"<FONT face=\"Arial\">x", "", 0},
        {"<FONT face=\"ＭＳ ゴシック>x", "", 0},
        {"<FONT size=\"1\"", "", 0},
        {"<FONT ", "", 0},
        {"a <P align=\"middle\">", "a", 2},
        {"<P align=\"centered\">", "", 0},
        {"<P align=\"left\"", "", 0},
        {"<P  x>", "", 0},
        {"<P ", "", 0},
        {"<VDATA=\"x,1\">", "", 0},
        {"<VDATA=\"16,1\">", "", 0},
        {"<VDATA=\"-1,1\">", "", 0},
        {"<VDATA=\"3\">", "", 0},
        {"<VDATA=\"3,\">", "", 0},
        {"<VDATA=\"3 1\">", "", 0},
        {"<VDATA=\"3,1,\">", "", 0},
        {"<VDATA=\"3,1\" x>", "", 0},
        {"<VDATA=\"3,1", "", 0},
        {"<IndentForBracket 1 x>", "", 0},
        {"<IndentForBracket", "", 0},
        {"<GAIJI -1>", "", 0},
        {"<GAIJI x>", "", 0},
        {"<GAIJI 1 2>", "", 0},
        {"<ReplaceString 0>", "", 0},
        {"<Select -1>", "", 0},
        {"<Select x>", "", 0},
        {"<Select 1", "", 0},
        {"<Select 256>", "", 0},
        {"<Select 2147483647>", "", 0},
        {"</Select 100000>", "", 0},
        {"<if 1 x>", "", 0},
        {"<if -1>", "", 0},
        {"<if result == -1>a<endif>", "", 0},
        {"<if result == >", "", 0},
        {"<if result == 1", "", 0},
        {"xyz<BGCG 1", "xyz", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture per case makes each case expect exactly one logged line.
        LogCapture log("malformed");
        TextDrawRecorder r;
        r.Start(c.text);
        EXPECT_EQ(Tokens(r), std::string(c.tokens) + "$3");
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{"CTextDrawで不正なタグ : オフセット " + std::to_string(c.offset)});
        // the reading position stays inside the tag
        EXPECT_GT(r.GetContext().GetReadOffset(), c.offset);
    }
}

TEST(TextMarkup, DataVectorsAreFilledByTheDataTag)
{
    TextDrawRecorder r;
    // The first number picks a vector from 0 to 15; the rest are its values. Blanks around numbers
    // and a leading "+" are accepted.
    r.Start("<VDATA=\"3,1, -2 ,+30\">a<vdata=\" 15 , 7 \" >b<VDATA=\"0,5\"><VDATA=\"3,9\">");
    EXPECT_EQ(Tokens(r), "ab$3");
    // "3,9" leaves only {9}, so each tag replaces the whole vector rather than appending to it.
    EXPECT_EQ(*r.GetData(3), std::vector<int>{9});
    EXPECT_EQ(*r.GetData(15), std::vector<int>{7});
    EXPECT_EQ(*r.GetData(0), std::vector<int>{5});
    // Vector 1 exists but was never filled. Numbers outside 0..15 have no vector and give nullptr.
    EXPECT_TRUE(r.GetData(1)->empty());
    EXPECT_EQ(r.GetData(16), nullptr);
    EXPECT_EQ(r.GetData(-1), nullptr);

    // without the quote directly after "=" the tag is a command
    r.Start("<VDATA=3,1>a<VDATA= \"4,1\">b");
    EXPECT_EQ(Tokens(r), "ab$3");
    EXPECT_EQ(r.GetCommandList().size(), 2u);
    EXPECT_EQ(r.GetCommand(0), "VDATA=3,1");
    // The data tag without a leading quote never filled vector 4.
    EXPECT_TRUE(r.GetData(4)->empty());
}

TEST(TextMarkup, ReplacementStringsReturnTheirCharacters)
{
    LogCapture log("replace");
    auto table = std::make_unique<std::vector<std::string>>(
        std::vector<std::string>{"名前", "", "<BR>&lt;", std::string("x\x82"), std::string("k\0z", 3)});
    TextDrawRecorder r;
    // release() hands the table to the smart_ptr, so the unique_ptr no longer owns it.
    r.SetReplaceString(smart_ptr<std::vector<std::string>>(table.release()));
    const struct
    {
        const char* text;
        const char* tokens;
    } cases[] = {
        {"<ReplaceString 0>x", "名前x$3"},
        {"a<replacestring 0 >", "a名前$3"},
        // an empty string returns nothing; reading goes on
        {"a<ReplaceString 1>b", "ab$3"},
        {"a<ReplaceString 1><HR>", "a#$3"},
        // tags are not read inside a replacement string
        {"<ReplaceString 2>", "<BR>&lt;$3"},
        // a lead byte at the string's end, and a zero inside, end the string
        {"<ReplaceString 3>y", "xy$3"},
        {"<ReplaceString 4>y", "ky$3"},
        {"<ReplaceString 5>", "$3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        r.Start(c.text);
        EXPECT_EQ(Tokens(r), c.tokens);
    }
    // no table: every number is outside it
    TextDrawRecorder none;
    none.Start("a<ReplaceString 0>");
    EXPECT_EQ(Tokens(none), "a$3");
}

TEST(TextMarkup, NamedConditionsCompareTheNamedIntegers)
{
    const struct
    {
        int flag;
        const char* text;
        const char* tokens;
    } cases[] = {
        {0, "<if flag == 1>A<else>B<endif>C", "BC$3"},
        {1, "<if flag == 1>A<else>B<endif>C", "AC$3"},
        {0, "<if flag != 1>A<else>B<endif>C", "AC$3"},
        {1, "<if \"flag\" ==1>A<endif>C", "AC$3"},
        {1, "<IF flag== 1>A<else>B<endif>C", "BC$3"}, // the bare name runs to the blank
        {1, "<if Flag == 1>A<endif>C", "C$3"},
        {1, "<if flag 1>A<else>B<endif>C", "BC$3"}, // no operator: false
        {1, "<if none != 1>A<else>B<endif>C", "BC$3"},
        // "result" starts at -1
        {0, "<if result != 0>A<else>B<endif>", "A$3"},
        {0, "<if result == 0>A<else>B<ENDIF>", "B$3"},
        // nested
        {1, "<if flag == 1>A<if flag == 0>B<else>C<endif>D<else>E<if flag == 1>F<endif>G<endif>H", "ACDH$3"},
        {0, "<if flag == 1>A<if flag == 0>B<else>C<endif>D<else>E<if flag == 0>F<else>X<endif>G<endif>H",
         "EFGH$3"},
        // a false branch without its end, and a true one without its end
        {0, "<if flag == 1>A<else>B", "B$3"},
        {0, "<if flag == 1>A", "$4"},
        {0, "<if flag == 1>A<if flag == 1>B<endif>C", "$4"},
        {1, "<if flag == 1>A<else>B", "A$4"},
        {1, "<if flag == 1>A<else>B<else>C<endif>D", "AD$3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh recorder per case makes "result" start at -1 each time.
        TextDrawRecorder r;
        r.SetNamedInt("flag", c.flag);
        r.Start(c.text);
        EXPECT_EQ(Tokens(r), c.tokens);
    }
}

TEST(TextMarkup, NumberedConditionsAskTheListener)
{
    const char* text = "<if 3>A<else>B<endif>C<if 7>D<if 3>E<endif><endif>F";
    {
        // A condition is asked only when reached. When 7 is false, the inner "<if 3>" is skipped
        // and 3 is asked once; when 7 is true, 3 is asked twice.
        TextDrawRecorder r; // no listener: true
        r.Start(text);
        EXPECT_EQ(Tokens(r), "ACDEF$3");
    }
    const struct
    {
        bool three, seven;
        const char* tokens;
        std::vector<int> asked;
    } cases[] = {
        {false, false, "BCF$3", {3, 7}},
        {true, false, "ACF$3", {3, 7}},
        {false, true, "BCDF$3", {3, 7, 3}},
        {true, true, "ACDEF$3", {3, 7, 3}},
    };
    for (const auto& c : cases) {
        TextDrawRecorder r;
        // The raw pointer is kept after ownership passes to the smart_ptr so the test can read
        // asked. It lives as long as r.
        auto* listener = new TableListener({{3, c.three}, {7, c.seven}});
        r.SetIfListener(smart_ptr<CScenarioIfListener>(listener));
        r.Start(text);
        EXPECT_EQ(Tokens(r), c.tokens);
        EXPECT_EQ(listener->asked, c.asked);
    }
}

TEST(TextMarkup, UnhandledTagsBecomeCommandPositions)
{
    // Offsets: 'B' of BGCG is at 2 and 'S' of SE is at 15. "<>" yields an empty command. The
    // second '>' after VOICE is a plain character.
    static const char text[] = "a<BGCG 1, 2>b <SE 3>c<BR >d<>e<VOICE 1>>f";
    TextDrawRecorder r;
    r.Start(text);
    EXPECT_EQ(Tokens(r), "abcde>f$3");
    const std::vector<const char*>& list = r.GetCommandList();
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], text + 2); // at the command's name
    EXPECT_EQ(list[1], text + 15);
    const char* const want[] = {"BGCG 1, 2", "SE 3", "BR ", "", "VOICE 1"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(r.GetCommand(i), want[i]);
    // Indexes outside the list give an empty string rather than failing.
    EXPECT_EQ(r.GetCommand(5), "");
    EXPECT_EQ(r.GetCommand(-1), "");

    // With collection off, Start neither clears the list nor adds to it.
    r.SetCommandCollection(false);
    r.Start("<A><B 1>");
    Tokens(r);
    EXPECT_EQ(r.GetCommandList().size(), 5u); // nothing added
}

TEST(TextMarkup, NamedIntegersStartWithResult)
{
    TextDrawRecorder r;
    int v = 0;
    ASSERT_TRUE(r.GetNamedInt("result", &v));
    EXPECT_EQ(v, -1);
    EXPECT_FALSE(r.GetNamedInt("Result", &v));
    r.SetNamedInt("result", 2);
    r.SetNamedInt("flag", 5);
    // Names and values come back in insertion order, with "result" first.
    EXPECT_EQ(r.GetNamedIntNames(), (std::vector<std::string>{"result", "flag"}));
    EXPECT_EQ(r.GetNamedIntValues(), (std::vector<int>{2, 5}));
}

TEST(TextMarkup, ContextOperations)
{
    static const char text[] = "abcdef";
    CTextDrawContext c;
    // The defaults are width 640 and line height 30.
    EXPECT_EQ(c.m_nWidth, 640);
    EXPECT_EQ(c.m_nLineHeight, 30);
    // SetFontSize sets both the base and the current size. Here the line height comes out as 22,
    // two more than the size.
    c.SetFontSize(20);
    EXPECT_EQ(c.m_nBaseFontSize, 20);
    EXPECT_EQ(c.m_nFontSize, 20);
    EXPECT_EQ(c.m_nLineHeight, 22);
    c.SetText(text);
    c.SetReadOffset(4);
    EXPECT_EQ(c.GetReadOffset(), 4);
    CTextDrawContext copy;
    // Assignment copies the pointers, so the copy points into the same text at the same offset.
    copy = c;
    EXPECT_EQ(copy.m_lpszCurrent, text + 4);
    EXPECT_EQ(copy.m_lpszStart, text);
    EXPECT_EQ(copy.m_nLineHeight, 22);
}

TEST(TextMarkup, LongRunsOfBlanksAreReadInLinearTime)
{
    // Each blank of a run is a character; reading the run must not scan the
    // rest of it again for every blank (this would take minutes).
    std::string text(1000000, ' ');
    text += "x";
    TextDrawRecorder r;
    r.Start(text.c_str());
    int v = 0, n = 0;
    // A million blanks plus "x" give 1000001 characters.
    while (r.NextToken(v) == 0)
        ++n;
    EXPECT_EQ(n, 1000001);
}
