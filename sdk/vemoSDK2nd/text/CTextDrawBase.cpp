/*
 * Reads scenario text written in an HTML-like markup one token at a time and keeps the drawing
 * state the markup sets. NextToken returns characters, line breaks, page breaks or the end, while
 * ReadTag runs each tag's handler: most change m_Context (style, the font stacks, alignment), and
 * others fill data vectors, record select-region glyph counts, collect unknown commands or skip
 * conditional branches. m_Context holds both the reading position and the style, and ResetReading
 * copies it back from m_PageContext so that a page can be read again. A replacement string named
 * by a tag is read out character by character before the text goes on. SetupFont turns a context
 * into CFont settings for drawing.
 */
#include "text/CTextDrawBase.h"

#include "text/CScenarioIfListener.h"
#include "sprite/CSpriteChara.h"
#include "text/CFont.h"

#include "log/CErrorLog.h"
#include "file/Scanner.h"
#include "platform/text/ShiftJis.h"
#include "util/AsciiText.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

CTextDrawBase::CTextDrawBase()
{
    // The named int "result" exists from construction with the value -1; SetNamedInt later
    // overwrites this entry rather than adding a second one.
    m_aIntName.push_back("result");
    m_aIntValue.push_back(-1);
}

CTextDrawBase::~CTextDrawBase() = default;

// By default no gaiji is drawn; the frame and position are ignored and 0 is returned.
int CTextDrawBase::DrawGaiji(SSpriteFrame*, int, int)
{
    return 0;
}

namespace {

// What a tag does to the reading loop besides returning a token.
constexpr int kGoOn = -100;

// The keyword at p, ignoring ASCII case; a match moves p behind it.
bool MatchAt(char*& p, const char* keyword)
{
    // A null result means the keyword is not at p, and p is left where it was.
    char* behind = ascii::AfterKeyword(p, keyword);
    if (behind == nullptr) return false;
    p = behind;
    return true;
}

// The byte text at p exactly; a match moves p behind it.
bool MatchExact(char*& p, const char* text)
{
    const std::size_t n = std::strlen(text);
    // strncmp stops at a zero byte in p, so a text that ends early never matches and p never moves
    // past the terminator.
    if (std::strncmp(p, text, n) != 0) return false;
    p += n;
    return true;
}

// The font size of "size=" n with the base size b (divisions truncate).
int RelativeFontSize(int n, int base)
{
    // The size is computed in 64 bits and clamped at the end, so a large n cannot overflow: with
    // base 20, n = 5 gives 100 and n = -1 gives 2 * 20 / 3 = 13.
    const long long b = base;
    long long size;
    switch (n) {
    case -4:
        size = b / 4;
        break;
    case -3:
        size = b / 3;
        break;
    case -2:
        size = b / 2;
        break;
    case -1:
        size = 2 * b / 3;
        break;
    case 0:
        size = b;
        break;
    case 1:
        size = 3 * b / 2;
        break;
    case 2:
        size = 2 * b;
        break;
    case 3:
        size = 3 * b;
        break;
    case 4:
        size = 4 * b;
        break;
    default:
        size = n * b;
        break;
    }
    return static_cast<int>(std::clamp<long long>(size, INT_MIN, INT_MAX));
}

// The four face names of "face=", by face number.
const char* const kFaceNames[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};

} // namespace

std::string CTextDrawBase::CharacterText(int character)
{
    // The low byte comes first, as NextToken packs a double-byte character: 0x9F82 gives the bytes
    // 0x82 then 0x9F; a value up to 0xFF gives one byte.
    std::string text(1, static_cast<char>(character & 0xFF));
    if (character > 0xFF) text += static_cast<char>((character >> 8) & 0xFF);
    return text;
}

void CTextDrawBase::ResetReading()
{
    // Reading starts again from the page context, and all per-reading state goes with it: a
    // pushed-back token, an unfinished replacement string and the cached blank run.
    m_Context = m_PageContext;
    m_bPushedBack = false;
    m_nReplaceIndex = -1;
    m_lpszRunText = m_lpszRunFrom = m_lpszRunEnd = nullptr;
}

void CTextDrawBase::PushBack(int code, int value)
{
    // Only one token is held; a second PushBack before NextToken replaces the first.
    m_bPushedBack = true;
    m_nPushedCode = code;
    m_nPushedValue = value;
}

bool CTextDrawBase::NextReplaceChar(int& value)
{
    // A negative index means that no replacement string is being read.
    if (m_nReplaceIndex < 0) return false;
    const std::vector<std::string>* table = m_lpReplace.get();
    // An index past the table's end, or a missing table, ends the replacement instead of reading
    // it.
    if (table == nullptr || static_cast<std::size_t>(m_nReplaceIndex) >= table->size()) {
        m_nReplaceIndex = -1;
        return false;
    }
    // The string ends at its first zero byte, as the text does.
    const char* s = (*table)[static_cast<std::size_t>(m_nReplaceIndex)].c_str();
    const std::size_t n = std::strlen(s);
    std::size_t i = m_nReplaceOffset;
    if (i >= n) {
        m_nReplaceIndex = -1;
        return false;
    }
    const auto lead = static_cast<unsigned char>(s[i]);
    if (platform::IsSjisLeadByte(lead)) {
        if (i + 1 >= n) { // a lead byte without its trail byte ends the string
            m_nReplaceIndex = -1;
            return false;
        }
        // Packed as NextToken packs text characters: the lead byte low, the trail byte high.
        value = lead + 256 * static_cast<unsigned char>(s[i + 1]);
        i += 2;
    } else {
        value = lead;
        i += 1;
    }
    m_nReplaceOffset = i;
    // The index is cleared as soon as the last character is returned, so the next call goes
    // straight back to the text.
    if (i >= n) m_nReplaceIndex = -1;
    return true;
}

int CTextDrawBase::Malformed(const char* tag)
{
    // The offset is in bytes from the start of the text, or 0 when there is no start.
    const long long offset = m_Context.m_lpszStart ? tag - m_Context.m_lpszStart : 0;
    Err.Out("CTextDrawで不正なタグ : オフセット %lld", offset);
    // A malformed tag ends reading: its handler returns this end token, and NextToken passes it
    // on.
    return kTokenEnd;
}

int CTextDrawBase::NextToken(int& value)
{
    // A pushed-back token comes before everything else; value is written only for a character
    // token, and other codes leave it as the caller passed it.
    if (m_bPushedBack) {
        m_bPushedBack = false;
        if (m_nPushedCode == kTokenChar) value = m_nPushedValue;
        return m_nPushedCode;
    }
    // Characters of a running replacement string come before the rest of the text.
    if (NextReplaceChar(value)) return kTokenChar;

    for (;;) {
        const char* current = m_Context.m_lpszCurrent;
        // The position is not moved at the end, so every further call returns end as well.
        if (current == nullptr || *current == 0) return kTokenEnd;
        char* p = const_cast<char*>(current);

        // Every tag and entity begins with "<" or "&" after the blanks that
        // are consumed with it.
        char* tag = SkipBlankRun(p);
        // Blanks before a tag are swallowed with it; when no tag follows, p still stands at the
        // first blank, which is returned as an ordinary character.
        if (*tag == '<' || *tag == '&') {
            char* q = tag;
            // q moves only inside ReadTag; on kNoTag the current position stays at p.
            const int result = ReadTag(q, tag, value);
            if (result != kNoTag) {
                m_Context.m_lpszCurrent = q;
                // A tag that only changes state gives no token and the loop goes on, unless a
                // ReplaceString tag has just started a string, whose first character is returned
                // at once.
                if (result == kGoOn) {
                    if (NextReplaceChar(value)) return kTokenChar;
                    continue;
                }
                return result;
            }
        }

        // One character.
        const auto b = static_cast<unsigned char>(*p);
        // Line feeds are dropped without counting, and each carriage return counts a line, so CR
        // LF is counted once.
        if (b == '\n') {
            m_Context.m_lpszCurrent = p + 1;
            continue;
        }
        if (b == '\r') {
            ++m_Context.m_nLineCount;
            m_Context.m_lpszCurrent = p + 1;
            continue;
        }
        if (platform::IsSjisLeadByte(b)) {
            // When the trail byte is the terminator, the lead byte is consumed and reading ends.
            if (p[1] == 0) { // a lead byte without its trail byte ends the text
                m_Context.m_lpszCurrent = p + 1;
                return kTokenEnd;
            }
            // E.g. lead 0x82 with trail 0xA0 gives 0xA082.
            value = b + 256 * static_cast<unsigned char>(p[1]);
            m_Context.m_lpszCurrent = p + 2;
            return kTokenChar;
        }
        value = b;
        m_Context.m_lpszCurrent = p + 1;
        return kTokenChar;
    }
}

char* CTextDrawBase::SkipBlankRun(char* p)
{
    // A run of blanks read as characters one by one would be scanned to its
    // end at each of them; the end found last is kept for the same text.
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    // The cache holds only for the same text and for a position inside the run after its first
    // byte: with blanks at 10 to 12, reading at 10 scans to 13, and reading at 11 or 12 gets 13
    // without scanning.
    if (m_lpszRunText == m_Context.m_lpszStart && at > reinterpret_cast<std::uintptr_t>(m_lpszRunFrom) &&
        at <= reinterpret_cast<std::uintptr_t>(m_lpszRunEnd))
        return m_lpszRunEnd;
    char* t = p;
    while (ascii::IsBlank(*t))
        ++t;
    // Any position outside the cached run scans again and replaces the cache.
    m_lpszRunText = m_Context.m_lpszStart;
    m_lpszRunFrom = p;
    m_lpszRunEnd = t;
    return t;
}

int CTextDrawBase::ReadTag(char*& q, const char* tag, int& value)
{
    // A tag or entity and what reading it does; q stands behind the matched
    // words when the handler runs. The words are compared in this order as
    // prefixes, ignoring ASCII case, so a word that begins another comes
    // after it ("</FONT>" after "<FONT", "<P>" before "<P ", the catch-all
    // "<" last). kNotThisTag from a handler puts q back and goes on down the
    // list.
    using Handler = int (*)(CTextDrawBase & t, char*& q, const char* tag, int& value);
    struct Tag
    {
        const char* word;
        Handler read;
    };
    static constexpr int kNotThisTag = -300;
    static constexpr Tag kTags[] = {
        {"<BR>", [](CTextDrawBase&, char*&, const char*, int&) -> int { return kTokenLineBreak; }},
        {"</P>",
         [](CTextDrawBase& t, char*&, const char*, int&) -> int {
             // A closing paragraph tag sets the alignment back to left and also breaks the line.
             t.m_Context.m_nAlign = 0;
             return kTokenLineBreak;
         }},
        {"<HR>", [](CTextDrawBase&, char*&, const char*, int&) -> int { return kTokenPageBreak; }},
        {"&lt;", [](CTextDrawBase&, char*&, const char*, int& v) -> int { return v = '<', kTokenChar; }},
        {"&gt;", [](CTextDrawBase&, char*&, const char*, int& v) -> int { return v = '>', kTokenChar; }},
        {"&amp;", [](CTextDrawBase&, char*&, const char*, int& v) -> int { return v = '&', kTokenChar; }},
        {"<!--",
         [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int {
             // A nonzero result from the skip counts as malformed; otherwise the comment yields no
             // token.
             return ScanSkipPast(&q, "-->") != 0 ? t.Malformed(tag) : kGoOn;
         }},
        {"<head>",
         [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int {
             return ScanSkipPast(&q, "</head>") != 0 ? t.Malformed(tag) : kGoOn;
         }},
        {"<html>", [](CTextDrawBase&, char*&, const char*, int&) -> int { return kGoOn; }},
        {"</html>", [](CTextDrawBase&, char*&, const char*, int&) -> int { return kGoOn; }},
        {"<body>", [](CTextDrawBase&, char*&, const char*, int&) -> int { return kGoOn; }},
        {"</body>", [](CTextDrawBase&, char*&, const char*, int&) -> int { return kGoOn; }},
        {"<B>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_bBold = true, kGoOn; }},
        {"</B>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_bBold = false, kGoOn; }},
        {"<FONT", [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int { return t.ReadFont(q, tag); }},
        {"</FONT>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.EndFont(); }},
        {"<U>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_bUnderline = true, kGoOn; }},
        {"</U>",
         [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_bUnderline = false, kGoOn; }},
        {"<S>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_bStrike = true, kGoOn; }},
        {"</S>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_bStrike = false, kGoOn; }},
        {"<I>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_bItalic = true, kGoOn; }},
        {"</I>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_bItalic = false, kGoOn; }},
        {"<P>", [](CTextDrawBase&, char*&, const char*, int&) -> int { return kGoOn; }},
        {"<P ", [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int { return t.ReadParagraph(q, tag); }},
        {"<VDATA=",
         [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int {
             // Without a quote after "<VDATA=" this entry declines and the search goes on, so the
             // tag falls to the catch-all "<" and is read as a command.
             if (*q != '"') return kNotThisTag;
             ++q;
             return t.ReadData(q, tag);
         }},
        {"<IndentForBracket",
         [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int {
             int n = 0;
             // A missing or unreadable number gives an indent of 1, and a negative one gives 0;
             // the value is only stored in m_nPendingIndent.
             if (ScanNumberCsv(&q, &n, false) != 0) n = 1;
             t.m_nPendingIndent = n < 0 ? 0 : n;
             return ScanToken(&q, ">") ? kGoOn : t.Malformed(tag);
         }},
        {"<GAIJI ",
         [](CTextDrawBase& t, char*& q, const char* tag, int& value) -> int {
             int n = 0;
             if (ScanNumberCsv(&q, &n, false) != 0 || n < 0) return t.Malformed(tag);
             if (!ScanToken(&q, ">")) return t.Malformed(tag);
             // Gaiji n is returned as the negative value -n - 1 (0 gives -1, 5 gives -6), so it
             // never matches a byte or double-byte character.
             value = -n - 1;
             return kTokenChar;
         }},
        {"<ReplaceString ",
         [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int {
             int n = 0;
             const std::vector<std::string>* table = t.m_lpReplace.get();
             const long long count = table ? static_cast<long long>(table->size()) : 0;
             // The index must fall inside the current table; with no table, every index is
             // malformed.
             if (ScanNumberCsv(&q, &n, false) != 0 || n < 0 || n >= count) return t.Malformed(tag);
             if (!ScanToken(&q, ">")) return t.Malformed(tag);
             t.m_nReplaceIndex = n;
             // Offset 0 starts the string at its first byte.
             t.m_nReplaceOffset = 0;
             return kGoOn; // the string's first character is returned next
         }},
        {"<Bottom>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_nVAlign = 0, kGoOn; }},
        {"<Middle>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_nVAlign = 1, kGoOn; }},
        {"<Top>", [](CTextDrawBase& t, char*&, const char*, int&) -> int { return t.m_Context.m_nVAlign = 2, kGoOn; }},
        {"<Select ", [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int { return t.ReadSelect(q, tag, 0); }},
        {"</Select ", [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int { return t.ReadSelect(q, tag, 1); }},
        {"<if ", [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int { return t.ReadIf(q, tag); }},
        {"<else>",
         [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int {
             return t.SkipBranchUnlessSought(q, tag, false);
         }},
        {"<endif>", [](CTextDrawBase&, char*&, const char*, int&) -> int { return kGoOn; }},
        {"<",
         [](CTextDrawBase& t, char*& q, const char* tag, int&) -> int {
             // The stored pointer points into the text itself, at the first byte behind "<", so
             // GetCommand reads from that text.
             if (t.m_bCollectCommands) t.m_aCommand.push_back(q);
             return ScanSkipPast(&q, ">") != 0 ? t.Malformed(tag) : kGoOn;
         }},
    };
    // Each handler gets its own copy r, so a kNotThisTag result leaves q unchanged for the next
    // entry.
    for (const Tag& entry : kTags) {
        char* behind = ascii::AfterKeyword(q, entry.word);
        if (behind == nullptr) continue;
        char* r = behind;
        const int result = entry.read(*this, r, tag, value);
        if (result == kNotThisTag) continue;
        q = r;
        return result;
    }
    // kNoTag when no word matched, e.g. an "&" that begins none of the three entities; NextToken
    // then reads the text as characters.
    return kNoTag;
}

int CTextDrawBase::EndFont()
{
    CTextDrawContext& c = m_Context;
    // A closing tag without an opening one is logged, and reading goes on.
    if (c.m_aFaceStack.empty()) {
        Err.Out("CTextDrawで<Font>の存在していない</Font>タグ");
        return kGoOn;
    }
    c.m_nFace = c.m_aFaceStack.back();
    c.m_aFaceStack.pop_back();
    // ReadFont pushes all three stacks together, yet each one is popped only when it is non-empty.
    if (!c.m_aSizeStack.empty()) {
        c.m_nFontSize = c.m_aSizeStack.back();
        c.m_aSizeStack.pop_back();
    }
    if (!c.m_aColorStack.empty()) {
        c.m_nColor = c.m_aColorStack.back();
        c.m_aColorStack.pop_back();
    }
    return kGoOn;
}

int CTextDrawBase::ReadFont(char*& q, const char* tag)
{
    CTextDrawContext& c = m_Context;
    // All three values are saved even when the tag sets only one of them, so the matching </FONT>
    // restores the whole state; a malformed tag leaves these pushes in place.
    c.m_aFaceStack.push_back(c.m_nFace);
    c.m_aSizeStack.push_back(c.m_nFontSize);
    c.m_aColorStack.push_back(c.m_nColor);
    for (;;) {
        if (ScanSkipBlanks(&q)) return Malformed(tag);
        if (ScanToken(&q, "size=")) {
            int n = 0;
            if (ScanQuotedNumber(&q, &n) != 0) return Malformed(tag);
            // Sizes are relative to the base size, not the current one, so nested "size=1" tags do
            // not add up: base 20 gives 30 each time.
            c.m_nFontSize = RelativeFontSize(n, c.m_nBaseFontSize);
        } else if (ScanToken(&q, "color=")) {
            COLORREF colour = 0;
            if (ScanColor(&q, &colour) != 0) return Malformed(tag);
            c.m_nColor = static_cast<int>(colour);
        } else if (ScanToken(&q, "face=\"")) {
            int face = -1;
            // Face names are matched byte for byte in table order and must be followed by the
            // closing quote.
            for (int i = 0; i < 4 && face < 0; ++i)
                if (MatchExact(q, kFaceNames[i])) face = i;
            if (face < 0 || *q != '"') return Malformed(tag);
            ++q;
            c.m_nFace = face;
        } else if (*q == '>') {
            ++q;
            return kGoOn;
        } else {
            return Malformed(tag);
        }
    }
}

int CTextDrawBase::ReadParagraph(char*& q, const char* tag)
{
    for (;;) {
        if (ScanSkipBlanks(&q)) return Malformed(tag);
        if (ScanToken(&q, "align=\"")) {
            // An unknown alignment word keeps the current alignment, but the closing quote is
            // still required.
            if (ScanToken(&q, "left"))
                m_Context.m_nAlign = 0;
            else if (ScanToken(&q, "center"))
                m_Context.m_nAlign = 1;
            else if (ScanToken(&q, "right"))
                m_Context.m_nAlign = 2;
            ScanSkipBlanks(&q);
            if (*q != '"') return Malformed(tag);
            ++q;
        } else if (*q == '>') {
            ++q;
            return kGoOn;
        } else {
            return Malformed(tag);
        }
    }
}

int CTextDrawBase::ReadData(char*& q, const char* tag)
{
    int k = 0;
    // The vector index must lie in 0 to kDataVectorCount - 1. The vector is cleared before the
    // list is read, so a malformed list leaves the values read so far; `<VDATA="2,10,20">` gives
    // m_aData[2] = {10, 20}.
    if (ScanNumber(&q, &k) != 0 || k < 0 || k >= kDataVectorCount) return Malformed(tag);
    std::vector<int>& data = m_aData[k];
    data.clear();
    if (ScanSkipBlanks(&q) || *q != ',') return Malformed(tag);
    ++q;
    for (;;) {
        int v = 0;
        if (ScanNumber(&q, &v) != 0) return Malformed(tag);
        data.push_back(v);
        if (ScanSkipBlanks(&q)) return Malformed(tag);
        if (*q == '"') {
            ++q;
            if (ScanSkipBlanks(&q) || *q != '>') return Malformed(tag);
            ++q;
            return kGoOn;
        }
        if (*q != ',') return Malformed(tag);
        ++q;
    }
}

int CTextDrawBase::ReadSelect(char*& q, const char* tag, int end)
{
    int n = 0;
    if (ScanNumberCsv(&q, &n, false) != 0 || n < 0 || n >= kMaxSelectRegions) return Malformed(tag);
    // The start and end of region n share one flat array, start at 2n and end at 2n + 1, so the
    // end of region 3 is entry 7; entries not yet set hold -1.
    const std::size_t entry = 2 * static_cast<std::size_t>(n) + static_cast<std::size_t>(end);
    if (m_aSelect.size() < entry + 1) m_aSelect.resize(entry + 1, -1);
    // Only the first occurrence records the glyph count, so reading the page again keeps the first
    // position.
    if (m_aSelect[entry] == -1) m_aSelect[entry] = GetGlyphCount();
    if (!ScanToken(&q, ">")) return Malformed(tag);
    return kGoOn;
}

int CTextDrawBase::ReadIf(char*& q, const char* tag)
{
    bool truth = false;
    // A leading digit selects the numbered form, which the listener answers (true when there is no
    // listener); otherwise the form is name == v or name != v, tested against the named ints.
    if (*q >= '0' && *q <= '9') {
        int n = 0;
        if (ScanNumberCsv(&q, &n, false) != 0 || n < 0) return Malformed(tag);
        if (!ScanToken(&q, ">")) return Malformed(tag);
        truth = m_lpIfListener ? m_lpIfListener->IsTrue(n) : true;
    } else {
        const std::string name = ScanString(&q);
        int op = 0;
        if (ScanToken(&q, "=="))
            op = 1;
        else if (ScanToken(&q, "!="))
            op = 2;
        int v = 0;
        if (ScanNumberCsv(&q, &v, false) != 0 || v < 0) return Malformed(tag);
        if (!ScanToken(&q, ">")) return Malformed(tag);
        int value = 0;
        // An unknown name or a missing operator leaves the condition false, so the branch is
        // skipped.
        if (op != 0 && GetNamedInt(name, &value)) truth = op == 1 ? value == v : value != v;
    }
    if (truth) return kGoOn;
    return SkipBranchUnlessSought(q, tag, true);
}

int CTextDrawBase::SkipBranchUnlessSought(char*& q, const char* tag, bool stopAtElse)
{
    // from is kept so that a seek into the branch can undo the skip.
    char* from = q;
    const char* closing = nullptr;
    const int result = SkipBranch(q, stopAtElse, closing);
    // The branch runs from behind the "<" of the tag that opens it to the
    // "<" of the tag that closes it (or to the end of the text). A place
    // sought there is inside it: the branch is read, and the seek stops at
    // the first token boundary at or after that place, in the branch's
    // content even when the place lies in the opening tag or right behind
    // it. A place at the closing tag's "<" is where reading the branch to
    // its end stands; one inside the closing tag or behind it lies past the
    // branch, which is skipped.
    const char* target = m_lpszSeekTarget;
    // E.g. with the tag at 100 and the closing tag at 180, a target at 150 or 180 reads the
    // branch, while a target at 100 or 181 skips it.
    if (target != nullptr && target > tag && target <= closing) {
        q = from;
        return kGoOn;
    }
    return result;
}

int CTextDrawBase::SkipBranch(char*& q, bool stopAtElse, const char*& closing)
{
    // '<' is never the second byte of a double-byte character, so stepping
    // byte by byte finds only real tags.
    long long depth = 0;
    for (;;) {
        // closing is set before each match, so it ends at the "<" of the tag that stops the skip,
        // or at the terminator.
        closing = q;
        if (*q == 0) return kTokenEndInBranch;
        if (MatchAt(q, "<if ")) {
            ++depth;
        } else if (MatchAt(q, "<else>")) {
            // An <else> ends the skip only at depth 0 and only when a false <if> is being skipped;
            // skipping an <else> branch runs on to its <endif>.
            if (stopAtElse && depth == 0) return kGoOn;
        } else if (MatchAt(q, "<endif>")) {
            // The <endif> that brings depth below 0 closes this branch, and q is left behind it.
            if (--depth < 0) return kGoOn;
        } else {
            ++q;
        }
    }
}

std::string CTextDrawBase::GetCommand(int i) const
{
    // An index out of range gives an empty string.
    if (i < 0 || i >= static_cast<int>(m_aCommand.size())) return std::string();
    const char* start = m_aCommand[static_cast<std::size_t>(i)];
    const char* p = start;
    // The command runs to ">" or to the end of the text, without the ">" itself.
    while (*p != 0 && *p != '>')
        ++p;
    return std::string(start, static_cast<std::size_t>(p - start));
}

void CTextDrawBase::SetNamedInt(const std::string& name, int value)
{
    // A linear search; since a name is added only when it is not found, setting it again
    // overwrites its value.
    for (std::size_t i = 0; i < m_aIntName.size(); ++i) {
        if (m_aIntName[i] == name) {
            m_aIntValue[i] = value;
            return;
        }
    }
    m_aIntName.push_back(name);
    m_aIntValue.push_back(value);
}

bool CTextDrawBase::GetNamedInt(const std::string& name, int* value) const
{
    // value may be null, to test only whether the name exists.
    const std::size_t n = std::min(m_aIntName.size(), m_aIntValue.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (m_aIntName[i] == name) {
            if (value) *value = m_aIntValue[i];
            return true;
        }
    }
    return false;
}

std::vector<int>* CTextDrawBase::GetData(int k)
{
    // A k out of range gives null instead of a vector.
    if (k < 0 || k >= kDataVectorCount) return nullptr;
    return &m_aData[k];
}

void CTextDrawBase::SetReplaceString(const smart_ptr<std::vector<std::string>>& strings)
{
    m_lpReplace = strings;
    // A running replacement is dropped, because its index refers to the old table.
    m_nReplaceIndex = -1;
}

smart_ptr<std::vector<std::string>> CTextDrawBase::GetReplaceString() const
{
    return m_lpReplace;
}

void CTextDrawBase::SetGaiji(const smart_ptr<CSpriteChara>& gaiji)
{
    m_lpGaiji = gaiji;
}

smart_ptr<CSpriteChara> CTextDrawBase::GetGaiji() const
{
    return m_lpGaiji;
}

void CTextDrawBase::SetIfListener(const smart_ptr<CScenarioIfListener>& listener)
{
    m_lpIfListener = listener;
}

smart_ptr<CScenarioIfListener> CTextDrawBase::GetIfListener() const
{
    return m_lpIfListener;
}

void CTextDrawBase::SetupFont(CFont& font, const CTextDrawContext& context, const std::string& text) const
{
    font.SetText(text);
    // Bold gives weight 700, and otherwise 400 rather than CFont's default of 300.
    font.SetWeight(context.m_bBold ? 700 : 400);
    // SetSize also sets the line height to the font size.
    font.SetSize(context.m_nFontSize);
    font.SetFace(context.m_nFace);
    // Back-log mode replaces both colours with the back-log pair, whatever the context holds.
    if (m_bBackLogMode) {
        font.SetColor(m_nBackLogColor);
        font.SetShadowColor(m_nBackLogShadowColor);
    } else {
        font.SetColor(context.m_nColor);
        font.SetShadowColor(context.m_nShadowColor);
    }
    font.SetItalic(context.m_bItalic);
    font.SetUnderline(context.m_bUnderline);
    font.SetStrikeOut(context.m_bStrike);
    // Setting 4 is CFont's non-antialiased output quality.
    font.SetQuality(4);
}
