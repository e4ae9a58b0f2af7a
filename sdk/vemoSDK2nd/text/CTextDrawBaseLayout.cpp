// The page layout of the text object: measuring glyphs, breaking lines with
// the rule for characters that may not start a line, aligning, and drawing.
#include "text/CTextDrawBase.h"

#include "platform/text/ShiftJis.h"
#include "sprite/CSpriteChara.h"
#include "text/CFont.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Positions are worked out in 64 bits (tags and settings come from data
// files and may be absurd) and cut to the int range where they are stored.
LONG Cut(long long v)
{
    // Out-of-range positions saturate rather than wrap, e.g. 3,000,000,000 becomes INT_MAX.
    return static_cast<LONG>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// v / 2 rounded down (toward minus infinity).
long long HalfDown(long long v)
{
    // Plain division rounds toward zero, which would give -1 for -3; here -3 gives -((3 + 1) / 2)
    // = -2.
    return v >= 0 ? v / 2 : -((-v + 1) / 2);
}

} // namespace

int CTextDrawBase::GetGaijiCount() const
{
    const CSpriteChara* gaiji = m_lpGaiji.get();
    // No gaiji set, or a set without sprites, means zero gaiji, so every gaiji value is out of
    // range.
    if (gaiji == nullptr || gaiji->GetSpriteBase() == nullptr) return 0;
    // A negative sprite count is treated as an empty set.
    return std::max(gaiji->GetSpriteMax(), 0);
}

SSpriteFrame* CTextDrawBase::GetGaijiFrame(int n) const
{
    if (n < 0 || n >= GetGaijiCount()) return nullptr;
    return m_lpGaiji->GetSpriteBase()[n].GetFrame(0);
}

bool CTextDrawBase::IsProhibitedChar(int character) const
{
    const std::string& s = m_strProhibit;
    // The scan stops at an embedded NUL. Double-byte entries are encoded as lead + 256 x trail,
    // the same way NextToken encodes them, so values compare directly.
    for (std::size_t i = 0; i < s.size() && s[i] != 0;) {
        const auto lead = static_cast<unsigned char>(s[i]);
        int value = lead;
        if (platform::IsSjisLeadByte(lead)) {
            // A lead byte with no trail ends the scan, so the truncated character matches nothing.
            if (i + 1 >= s.size() || s[i + 1] == 0) break;
            value = lead + 256 * static_cast<unsigned char>(s[i + 1]);
            i += 2;
        } else {
            i += 1;
        }
        if (value == character) return true;
    }
    return false;
}

int CTextDrawBase::MeasureChar(RECT& rect)
{
    m_bGaiji = false;
    // The value lands in m_nLastChar so that LayoutPage's line-start rule can test the character
    // just measured.
    const int code = NextToken(m_nLastChar);
    if (code != kTokenChar) return code;

    if (m_nLastChar < 0) {
        // Gaiji values are -n-1, e.g. -1 is gaiji 0 and -3 is gaiji 2. The 64-bit negation keeps
        // INT_MIN from overflowing.
        const long long n = -static_cast<long long>(m_nLastChar) - 1;
        if (n >= GetGaijiCount()) return -1;
        const SSpriteFrame* frame = GetGaijiFrame(static_cast<int>(n));
        if (frame == nullptr) return -1; // a motion without frames has nothing to show
        const long long w = static_cast<long long>(frame->rcRect.right) - frame->rcRect.left;
        const long long h = static_cast<long long>(frame->rcRect.bottom) - frame->rcRect.top;
        // Gaiji get 2 extra pixels of width; finishLine later trims 4 from every right edge and
        // gives a gaiji 2 back.
        rect = {0, 0, Cut(w + 2), Cut(h)};
        m_bGaiji = true;
        return 0;
    }

    CFont font;
    SetupFont(font, m_Context, CharacterText(m_nLastChar));
    // Vertical text measures with the '@' face, and the prefix is added only once.
    if (m_bVertical && (font.GetFaceName().empty() || font.GetFaceName()[0] != '@'))
        font.SetFaceName("@" + font.GetFaceName());
    int w = 0, h = 0;
    // A glyph that cannot be measured yields -1, which LayoutPage returns unchanged.
    if (font.GetSize(&w, &h) != 0) return -1;
    rect = {0, 0, w, h};
    return 0;
}

int CTextDrawBase::LayoutPage(bool draw)
{
    // Both passes start from the page-start context, so the page can be laid out again any number
    // of times.
    ResetReading();
    m_aCommand.clear();
    m_aGlyph.clear();
    m_aGlyphInfo.clear();
    m_aSelect.clear();
    m_nPendingIndent = 0;

    long long lineX = 0, lineHeight = 0, indent = 0, lineY = 0, widest = 0;
    std::size_t lineFirst = 0;
    bool hang = false;
    RECT rc = {0, 0, 0, 0}; // the glyph measured last

    // Places the glyphs of the current line with the line's alignment.
    auto finishLine = [&](int align, int code) {
        const CTextDrawContext& c = m_Context;
        hang = false;
        // Alignment 1 centres the line and 2 right-aligns it; any other value uses the indent.
        // With width 100 and lineX 37, centring gives HalfDown(63) = 31 and right alignment gives
        // 63.
        long long offset = indent;
        if (align == 1)
            offset = HalfDown(c.m_nWidth - lineX);
        else if (align == 2)
            offset = c.m_nWidth - lineX;
        for (std::size_t i = lineFirst; i < m_aGlyph.size(); ++i) {
            RECT& r = m_aGlyph[i];
            const long long w = static_cast<long long>(r.right) - r.left;
            const long long h = static_cast<long long>(r.bottom) - r.top;
            r.left = Cut(r.left + offset);
            r.right = Cut(r.right + offset);
            widest = std::max<long long>(widest, r.right);
            // The advance uses the same pitch as lineX in the main loop, so placed glyphs match
            // the measured line length.
            offset += w + c.m_nCharSpacing - 4;

            int valign = m_aGlyphInfo[i].nVAlign;
            // Alignments 0 and 2 are swapped for vertical text because the second pass mirrors the
            // line's y axis into x.
            if (m_bVertical && (valign == 0 || valign == 2)) valign = 2 - valign;
            if (valign == 1) {
                // With lineHeight 24 and h 16, centre is 4, so the glyph spans lineY + 4 to lineY
                // + 20.
                const long long centre = (lineHeight - h) / 2;
                r.top = Cut(lineY + centre);
                r.bottom = Cut(lineY + lineHeight - centre);
            } else if (valign == 2) {
                r.top = Cut(lineY);
                r.bottom = Cut(lineY + h);
            } else {
                r.top = Cut(lineY + lineHeight - h);
                r.bottom = Cut(lineY + lineHeight);
            }
            r.right = Cut(static_cast<long long>(r.right) - 4 + (m_aGlyphInfo[i].bGaiji ? 2 : 0));
        }
        // A line without glyphs still advances by the context's line height, except just before a
        // page break, so a trailing empty line adds no height.
        const bool hadGlyphs = lineFirst < m_aGlyph.size();
        lineFirst = m_aGlyph.size();
        if (hadGlyphs)
            lineY += lineHeight + c.m_nLineSpacing;
        else if (code != kTokenPageBreak)
            lineY += c.m_nLineHeight;
        lineX = 0;
        lineHeight = 0;
        if (m_nPendingIndent != 0) {
            // rc still holds the glyph measured last, because MeasureChar leaves it alone for
            // non-character tokens; the indent applies from the next line on.
            const long long pitch = Cut(static_cast<long long>(c.m_nCharSpacing) + (rc.right - rc.left) - 4);
            indent = Cut(static_cast<long long>(m_nPendingIndent) * pitch);
            m_nPendingIndent = 0;
        }
    };

    for (;;) {
        // The alignment is taken before MeasureChar reads any tags, so a tag that changes it
        // affects only later lines.
        const int align = m_Context.m_nAlign;
        const int code = MeasureChar(rc);
        const long long w = static_cast<long long>(rc.right) - rc.left;
        const long long h = static_cast<long long>(rc.bottom) - rc.top;
        // Only characters can overflow; the indent counts against the width.
        bool overflow = code == kTokenChar && lineX + w + indent > m_Context.m_nWidth;

        // A character that may not start a line hangs at the end of the line,
        // unless the one after it may not start a line either.
        if (overflow && !hang && IsProhibitedChar(m_nLastChar)) {
            int next = 0;
            // This look-ahead is pushed back so the next loop reads it again. hang allows one
            // hanging character per line, because finishLine resets it.
            const int nextCode = NextToken(next);
            PushBack(nextCode, next);
            if (!(nextCode == kTokenChar && IsProhibitedChar(next))) {
                hang = true;
                overflow = false;
            }
        }
        // An overflowing glyph is added after the line is finished, so it opens the next line.
        if (overflow || code == kTokenLineBreak || code == kTokenPageBreak) finishLine(align, code);

        if (code == kTokenLineBreak) continue;
        if (code == kTokenPageBreak) break;
        // An end code, a malformed tag or -1 stops the layout before anything is drawn.
        if (code != kTokenChar) return code;

        lineX += w + m_Context.m_nCharSpacing - 4;
        lineHeight =
            std::max({lineHeight, m_bGaiji ? h + 2 : h, static_cast<long long>(m_Context.m_nLineHeight)});
        m_aGlyph.push_back({0, 0, Cut(w), Cut(h)});
        m_aGlyphInfo.push_back({m_bGaiji, m_Context.m_nVAlign});
    }

    if (!draw) return 0;
    // The count rises even for an empty page, so holders see that a new page arrived.
    ++m_nDrawnPages;
    // An empty page gets a 1 x 1 plane and no glyphs.
    if (lineY <= 0 || widest <= 0) {
        m_aGlyph.clear();
        m_aGlyphInfo.clear();
        CreatePlane(1, 1);
        return 0;
    }
    // In vertical text the stacked lines form the width and the longest line forms the height.
    if (m_bVertical)
        CreatePlane(Cut(lineY), Cut(widest));
    else
        CreatePlane(Cut(widest), Cut(lineY));

    // The second pass reads the page again with the font state of its tags
    // and collects the commands anew.
    ResetReading();
    m_aCommand.clear();
    // next follows the glyphs in the same reading order as the first pass.
    std::size_t next = 0;
    for (;;) {
        int value = 0;
        const int code = NextToken(value);
        if (code == kTokenLineBreak) continue;
        if (code == kTokenPageBreak) return 0;
        if (code != kTokenChar) return code;
        // A condition listener that answers differently in this pass may
        // show more glyphs than were measured: those have no place.
        if (next >= m_aGlyph.size()) continue;
        RECT& r = m_aGlyph[next++];
        // The line's y becomes a mirrored x. With lineY 100 and r = {10, 20, 30, 44}, the result
        // is {56, 10, 80, 30}, so later lines lie further left.
        if (m_bVertical) r = {Cut(lineY - r.bottom), r.left, Cut(lineY - r.top), r.right};
        if (value < 0) {
            const long long n = -static_cast<long long>(value) - 1;
            // A gaiji missing from the set, or a gaiji without a frame, stops drawing with 1.
            if (n >= GetGaijiCount()) return 1;
            SSpriteFrame* frame = GetGaijiFrame(static_cast<int>(n));
            if (frame == nullptr) return 1;
            DrawGaiji(frame, r.left, r.top);
        } else {
            // m_Context carries the font state of the tags read so far in this pass.
            DrawChar(m_Context, value, r);
        }
    }
}

int CTextDrawBase::SkipPage()
{
    // Commands are collected anew by NextToken while the page is skipped.
    ResetReading();
    m_aGlyph.clear();
    m_aGlyphInfo.clear();
    m_aCommand.clear();
    for (;;) {
        int value = 0;
        const int code = NextToken(value);
        if (code == kTokenPageBreak) return 0;
        // Characters and line breaks are read past; any other code ends the skip.
        if (code != kTokenChar && code != kTokenLineBreak) return code;
    }
}

int CTextDrawBase::SeekReadOffset(int offset)
{
    ResetReading();
    // The seek counts from the start of the whole text, not from the page start.
    m_Context.SetReadOffset(0);
    const char* start = m_Context.m_lpszStart;
    const std::size_t length = start ? std::strlen(start) : 0;
    // A target is set only for an offset inside the text; otherwise no branch is forced open.
    m_lpszSeekTarget = offset > 0 && static_cast<std::size_t>(offset) <= length ? start + offset : nullptr;
    int result = 0;
    for (;;) {
        // The seek stops at the first token boundary at or after the offset, so an offset inside a
        // tag or a double-byte character is passed.
        if (m_Context.GetReadOffset() >= offset) {
            m_PageContext = m_Context;
            break;
        }
        int value = 0;
        // Only code 3 ends the seek with result 1.
        if (NextToken(value) == kTokenEnd) {
            result = 1;
            break;
        }
    }
    // Clearing the target lets later reads skip branches by their conditions again.
    m_lpszSeekTarget = nullptr;
    return result;
}
