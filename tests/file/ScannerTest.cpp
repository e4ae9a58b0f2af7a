/*
 * Table-driven checks of the kit's text scanners: CLineParser, which keeps a cursor into one line
 * set by SetLine, and the free Scan functions, which take a char** cursor and move it past what
 * they read. Each case copies its text into a writable Text, makes one call and compares the
 * result code, the value read and the text left after the cursor. 0 means success everywhere,
 * while end of text, no match and a malformed field get 1, 2, 3 or -1 depending on the call, as
 * each table lists.
 */
#include "file/CLineParser.h"
#include "file/Scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A writable copy of a text, so that the cursor can point into it.
struct Text
{
    // The appended zero ends the text for the scanners and lets Rest read from any cursor as a C
    // string; the vector keeps the bytes writable, which UnescapeNewlines needs because it
    // rewrites them in place.
    explicit Text(const std::string& s) : bytes(s.begin(), s.end()) { bytes.push_back(0); }
    char* begin() { return bytes.data(); }
    std::string Rest(const char* cursor) const { return std::string(cursor); }
    // Offset of a cursor from the first byte, for example 3 after passing "abc".
    std::size_t At(const char* cursor) const { return static_cast<std::size_t>(cursor - bytes.data()); }
    std::vector<char> bytes;
};
} // namespace

TEST(LineParser, MatchKeywordIsACaseInsensitivePrefixMatch)
{
    // rest is the text left after the cursor once the call returns, whether it matched or not.
    struct Case
    {
        const char* line;
        const char* keyword;
        bool match;
        const char* rest;
    } const cases[] = {
        {"#RECT 1", "#Rect", true, " 1"},       {"\t, #rect", "#Rect", true, ""},
        {"#Rectangle", "#Rect", true, "angle"}, {"#Rec", "#Rect", false, "#Rec"},
        {" ,#Frame", "#Rect", false, "#Frame"}, {"", "#Rect", false, ""},
    };
    // Leading blanks, tabs and commas are passed even when the keyword then fails, as " ,#Frame"
    // shows, but a partial match such as "#Rec" leaves the cursor untouched; no word boundary is
    // needed, so "#Rectangle" matches and leaves "angle".
    for (const Case& c : cases) {
        Text t(c.line);
        CLineParser p;
        p.SetLine(t.begin());
        EXPECT_EQ(p.MatchKeyword(c.keyword), c.match) << c.line;
        EXPECT_EQ(t.Rest(p.GetCursor()), c.rest) << c.line;
        // After a mismatch the next keyword starts from the same place.
        if (!c.match && c.rest[0] == '#') {
            EXPECT_TRUE(p.MatchKeyword(c.rest)) << c.line;
        }
    }
    // A parser never given a line reports no match.
    CLineParser none;
    EXPECT_FALSE(none.MatchKeyword("#Rect"));
}

TEST(LineParser, ReadNumber)
{
    struct Case
    {
        const char* line;
        int result;
        int value;
        const char* rest;
    } const cases[] = {
        {", -12,", 0, -12, ","}, {"-", 0, 0, ""},   {"+5", 1, 0, "+5"}, {"\t 42x", 0, 42, "x"},
        {"abc", 1, 0, "abc"},    {"007", 0, 7, ""}, {"-0", 0, 0, ""},
    };
    // Result 0 is success and 1 failure; a lone "-" counts as the number 0, a leading '+' is
    // refused with the cursor and value left alone, and leading zeros are allowed, so "007" gives
    // 7.
    for (const Case& c : cases) {
        Text t(c.line);
        CLineParser p;
        p.SetLine(t.begin());
        int value = 0;
        EXPECT_EQ(p.ReadNumber(&value), c.result) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
        EXPECT_EQ(t.Rest(p.GetCursor()), c.rest) << c.line;
    }
    CLineParser none;
    int v = 0;
    // Without a line, ReadNumber fails with 1.
    EXPECT_EQ(none.ReadNumber(&v), 1);
}

TEST(LineParser, ReadString)
{
    struct Case
    {
        const char* line;
        int result;
        const char* text;
        const char* rest;
    } const cases[] = {
        {" \"bg 01.bmp\",3", 0, "bg 01.bmp", ",3"},
        {"\"\"", 0, "", ""},
        {"name", 2, "", "name"},
        {"\"open", 3, "", "\"open"},
        {"\"表示\"", 0, "表示", ""},
    };
    // Code 2 means no opening quote and 3 no closing one; in both the cursor stays where it was
    // and the string stays empty, while double-byte text between the quotes comes through
    // unchanged.
    for (const Case& c : cases) {
        Text t(c.line);
        CLineParser p;
        p.SetLine(t.begin());
        std::string s;
        EXPECT_EQ(p.ReadString(&s), c.result) << c.line;
        EXPECT_EQ(s, c.text) << c.line;
        EXPECT_EQ(t.Rest(p.GetCursor()), c.rest) << c.line;
    }
}

TEST(LineParser, UnescapeNewlines)
{
    struct Case
    {
        const char* in;
        const char* out;
    } const cases[] = {
        {"a\\nb", "a\nb"}, {"\\n\\n", "\n\n"}, {"a\\", "a\\"}, {"\\\\n", "\\\n"}, {"none", "none"},
    };
    // Only backslash-n becomes a newline: a trailing backslash stays, and a backslash does not
    // escape another, so backslash, backslash, n gives a backslash and a newline. The returned
    // pointer is the new terminating zero at the end of the shortened text.
    for (const Case& c : cases) {
        Text t(c.in);
        char* end = UnescapeNewlines(t.begin());
        EXPECT_STREQ(t.begin(), c.out) << c.in;
        EXPECT_EQ(end, t.begin() + std::string(c.out).size());
    }
}

TEST(Scanner, Numbers)
{
    struct Case
    {
        const char* text;
        int result;
        int value;
        const char* rest;
    } const cases[] = {
        {"  +7a", 0, 7, "a"}, {"a", 1, 0, "a"},        {" \t\r\n ", -1, 0, ""},
        {"-", 1, 0, ""},      {"-30 x", 0, -30, " x"}, {"\n12", 0, 12, ""},
    };
    // ScanNumber passes blanks including CR and LF, accepts a '+' sign and returns -1 when only
    // blanks remain; on a non-number it returns 1 and sets the value to 0, and a lone "-" is
    // consumed before it fails.
    for (const Case& c : cases) {
        Text t(c.text);
        char* p = t.begin();
        int value = 99;
        const int r = ScanNumber(&p, &value);
        EXPECT_EQ(r, c.result) << c.text;
        if (r != -1) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(t.Rest(p), c.rest) << c.text;
    }
}

TEST(Scanner, QuotedNumbers)
{
    struct Case
    {
        const char* text;
        int result;
        int value;
        const char* rest;
    } const cases[] = {
        {" \"-5\",", 0, -5, ","}, {"\"\"", 1, 0, ""}, {"5", 3, 0, "5"}, {"\"5", 3, 5, ""}, {"  ", -1, 0, ""},
    };
    // Empty quotes give 1 with value 0; code 3 covers both a missing opening quote, with the
    // cursor unmoved, and a missing closing one, with the cursor at the end, and the value is
    // compared only for codes 0 and 1.
    for (const Case& c : cases) {
        Text t(c.text);
        char* p = t.begin();
        int value = 0;
        EXPECT_EQ(ScanQuotedNumber(&p, &value), c.result) << c.text;
        if (c.result == 0 || c.result == 1) {
            EXPECT_EQ(value, c.value) << c.text;
        }
        EXPECT_EQ(t.Rest(p), c.rest) << c.text;
    }
}

TEST(Scanner, Colours)
{
    struct Case
    {
        const char* text;
        int result;
        COLORREF value;
        const char* rest;
    } const cases[] = {
        {"\"#0000FF\"", 0, 0x00FF0000u, ""},      {" \"#FF8000\" x", 0, RGB(255, 128, 0), " x"},
        {"\"#ff8000\"", 0, 0x000080FFu, ""},      {"\"#\"", 1, 0, ""},
        {"\"0000FF\"", 3, 0xDEADu, "\"0000FF\""}, {"#0000FF", 3, 0xDEADu, "#0000FF"},
        {"\"#00G0\"", 3, 0xDEADu, "G0\""},        {"", -1, 0xDEADu, ""},
    };
    // ScanColor wants a quoted '#' followed by hex digits in either case, read as red, green, blue
    // into an RGB value, so "#0000FF" is RGB(0, 0, 255). A lone '#' gives 1 and 0; a missing quote
    // or '#' gives 3 with cursor and value untouched, while a bad digit gives 3 with the cursor
    // stopped at it.
    for (const Case& c : cases) {
        Text t(c.text);
        char* p = t.begin();
        // 0xDEAD marks the cases whose value the call leaves untouched.
        COLORREF value = 0xDEAD;
        EXPECT_EQ(ScanColor(&p, &value), c.result) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(t.Rest(p), c.rest) << c.text;
    }
}

TEST(Scanner, WordsAndStrings)
{
    struct Case
    {
        const char* text;
        bool string; // ScanString, else ScanWord
        const char* value;
        const char* rest;
    } const cases[] = {
        {"bg01.bmp 3", false, "bg01.bmp", " 3"},
        {" bg01.bmp", false, "", " bg01.bmp"},
        {"表示 x", false, "表示", " x"},
        // The second byte of 表 (5C) and of ア (0x41) are copied, and a lead
        // byte whose second byte would be a blank still takes it.
        {"\x95\x20x y", false, "\x95\x20x", " y"},
        {"  \"a b\" c", true, "a b", " c"},
        {"  word rest", true, "word", " rest"},
        {"\"open", true, "open", ""},
        {"   ", true, "", ""},
        {"\"\x83\x22\"x", true, "\x83\x22", "x"}, // a quote byte after a lead byte is not a quote
        {"end\x95", false, "end\x95", ""},        // a lone lead byte at the end
        {"\"end\x95", true, "end\x95", ""},
    };
    // ScanWord does not pass leading blanks, so " bg01.bmp" gives an empty word and an unmoved
    // cursor; ScanString passes them, then reads a quoted text up to its closing quote or the end,
    // or else one word, and gives an empty string over blanks alone.
    for (const Case& c : cases) {
        Text t(c.text);
        char* p = t.begin();
        EXPECT_EQ(c.string ? ScanString(&p) : ScanWord(&p), c.value) << c.text;
        EXPECT_EQ(t.Rest(p), c.rest) << c.text;
    }
}

TEST(Scanner, TokensAndSearches)
{
    {
        // ScanToken matches case-insensitively and passes the blanks only on success; a null token
        // fails.
        Text t("  Width=3");
        char* p = t.begin();
        EXPECT_FALSE(ScanToken(&p, "height"));
        EXPECT_EQ(p, t.begin()); // not even the blanks are passed
        EXPECT_FALSE(ScanToken(&p, nullptr));
        EXPECT_TRUE(ScanToken(&p, "WIDTH"));
        EXPECT_EQ(t.Rest(p), "=3");
    }
    struct Case
    {
        const char* text;
        const char* find;
        int result;
        const char* copied;
        const char* rest;
    } const cases[] = {
        {"abc<br>def", "<br>", 0, "abc", "def"},
        {"abc", "<br>", 1, "", "abc"},
        {"a]b]", "]", 0, "a", "b]"},
        // 0x5C inside ソ is not a backslash to find; the one after it is.
        {"ソ\\n", "\\", 0, "ソ", "n"},
        {"\x83\x5C", "\\", 1, "", "\x83\x5C"},
        {"x", "", 0, "", "x"},
    };
    // ScanSkipPast and ScanCopyUntil share the cases on fresh copies: 0 leaves the cursor just
    // past the first occurrence, as "a]b]" leaving "b]" shows, and 1 leaves it unmoved. An empty
    // search text is found at once, and neither call matches inside a double-byte character.
    for (const Case& c : cases) {
        Text t1(c.text);
        char* p = t1.begin();
        EXPECT_EQ(ScanSkipPast(&p, c.find), c.result) << c.text;
        EXPECT_EQ(t1.Rest(p), c.rest) << c.text;
        Text t2(c.text);
        p = t2.begin();
        // The buffer starts non-empty so that a copy of nothing shows as an empty string.
        char out[16] = "unchanged";
        EXPECT_EQ(ScanCopyUntil(&p, c.find, out, sizeof out), c.result) << c.text;
        EXPECT_EQ(t2.Rest(p), c.rest) << c.text;
        if (c.result == 0) {
            EXPECT_STREQ(out, c.copied) << c.text;
        }
    }
}

TEST(Scanner, CopyUntilNeverOverrunsItsDestination)
{
    Text t("0123456789|rest");
    char* p = t.begin();
    char small[11]; // "0123456789" and its zero need 11: fits
    EXPECT_EQ(ScanCopyUntil(&p, "|", small, sizeof small), 0);
    EXPECT_STREQ(small, "0123456789");
    // The destination size counts the terminating zero; with one byte fewer than the ten
    // characters need, the call returns 2, empties the destination and does not move the cursor.
    Text u("0123456789|rest");
    p = u.begin();
    char tooSmall[10] = "xxxxxxxxx";
    EXPECT_EQ(ScanCopyUntil(&p, "|", tooSmall, sizeof tooSmall), 2);
    EXPECT_STREQ(tooSmall, "");
    EXPECT_EQ(p, u.begin());
}

TEST(Scanner, CommaSeparatedNumbers)
{
    struct Case
    {
        const char* text;
        bool csv;
        std::vector<std::pair<int, int>> calls; // result, value
    } const cases[] = {
        {",,5", true, {{0, 0}, {0, 0}, {0, 5}}},
        {",,5", false, {{0, 5}, {1, 0}}},
        {"1,\t2", true, {{0, 1}, {0, 0}, {0, 2}}},
        {"1\t,2", true, {{0, 1}, {0, 0}, {0, 2}}},
        {"x", true, {{2, 0}}},
        {" , x", false, {{2, 0}}},
    };
    // In CSV mode a comma at the cursor is an empty field read as 0 and a number stops before its
    // comma, so "1,\t2" takes three calls giving 1, 0 and 2. Without CSV mode commas are passed
    // like blanks and the end of text then gives 1; a field that is not a number gives 2 in both
    // modes.
    for (const Case& c : cases) {
        Text t(c.text);
        char* p = t.begin();
        for (const auto& [result, value] : c.calls) {
            int v = -99;
            EXPECT_EQ(ScanNumberCsv(&p, &v, c.csv), result) << c.text;
            if (result == 0) {
                EXPECT_EQ(v, value) << c.text;
            }
        }
    }
}

TEST(Scanner, SkipBlanks)
{
    // ScanSkipBlanks stops at a comma while ScanSkipBlanksAndCommas passes it too; the latter
    // returns 1 when only blanks and commas remain.
    Text t(" \t\r\n,x");
    char* p = t.begin();
    EXPECT_EQ(ScanSkipBlanks(&p), 0);
    EXPECT_EQ(t.Rest(p), ",x");
    p = t.begin();
    EXPECT_EQ(ScanSkipBlanksAndCommas(&p), 0);
    EXPECT_EQ(t.Rest(p), "x");
    Text e(" ,");
    p = e.begin();
    EXPECT_EQ(ScanSkipBlanksAndCommas(&p), 1);
}
