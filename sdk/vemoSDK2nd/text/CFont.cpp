#include "text/CFont.h"

#include "platform/text/ShiftJis.h"
#include "platform/font/DrawText.h"
#include "platform/font/Font.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <string_view>

namespace {

const char* const kFaceNames[] = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝"};

const int kQualities[] = {platform::DEFAULT_QUALITY, platform::DRAFT_QUALITY, platform::PROOF_QUALITY,
                          platform::ANTIALIASED_QUALITY, platform::NONANTIALIASED_QUALITY};

// The longest text SetTextFormat keeps, in bytes.
constexpr std::size_t kFormatLimit = 511;

// Calls f(piece) for each piece of the text between line feeds, the piece
// after the last line feed included. A lead byte and the byte after it are
// one character, so a second byte is never taken for a line feed.
template <typename F> void ForEachLine(std::string_view text, F f)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (platform::IsSjisLeadByte(b) && i + 1 < text.size()) {
            i += 2;
        } else if (b == '\n') {
            f(text.substr(start, i - start), false);
            start = ++i;
        } else {
            ++i;
        }
    }
    f(text.substr(start), true);
}

// The length of the longest prefix of at most limit bytes that ends on a
// character boundary.
std::size_t CharBoundary(std::string_view text, std::size_t limit)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t step = platform::IsSjisLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
        if (i + step > limit) break;
        i += step;
    }
    return i < text.size() ? i : text.size();
}

// A position or size computed in 64 bits, cut to the int range.
int CutToInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

CFont::CFont() : m_nQuality(platform::PROOF_QUALITY), m_strFaceName(kFaceNames[0]) {}

CFont::~CFont() = default;

void CFont::SetTextFormat(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) {
        m_strText.clear();
        return;
    }
    const std::string_view text(buffer,
                                std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
    m_strText.assign(text.substr(0, CharBoundary(text, kFormatLimit)));
}

void CFont::SetFace(int face)
{
    m_strFaceName = face >= 0 && face < 4 ? kFaceNames[face] : "";
}

void CFont::SetQuality(int setting)
{
    if (setting >= 0 && setting < 5) m_nQuality = kQualities[setting];
}

namespace {

platform::Font MakeFont(const CFont& f)
{
    platform::FontRequest request;
    request.nHeight = f.GetFontSize();
    request.nWeight = f.GetWeight();
    request.bItalic = f.IsItalic();
    request.bUnderline = f.IsUnderline();
    request.bStrikeOut = f.IsStrikeOut();
    request.nQuality = f.GetQuality();
    request.strFaceName = f.GetFaceName();
    return platform::Font(request);
}

// The background mode for a background colour: transparent for -1, else
// opaque in that colour.
void SetBackground(HDC hdc, int backColor)
{
    if (backColor == -1) {
        hdc->SetBkMode(platform::TRANSPARENT);
    } else {
        hdc->SetBkMode(platform::OPAQUE);
        hdc->SetBkColor(static_cast<COLORREF>(backColor));
    }
}

} // namespace

void CFont::OnDraw(HDC hdc, int x, int y)
{
    if (m_strText.empty() || !hdc) return;
    const platform::Font font = MakeFont(*this);
    if (!font.IsValid()) return;
    const platform::Font* old = hdc->SelectFont(&font);
    const bool shadow = m_nShadowColor != -1;
    if (shadow) {
        hdc->SetTextColor(static_cast<COLORREF>(m_nShadowColor));
        SetBackground(hdc, m_nBackColor);
        TextOutLines(hdc, CutToInt(1LL * x + m_nShadowOffsetX), CutToInt(1LL * y + m_nShadowOffsetY),
                     m_strText);
    }
    if (m_nColor != -1) {
        // The background box is painted once, under the shadow when there is one.
        if (!shadow)
            SetBackground(hdc, m_nBackColor);
        else if (m_nBackColor != -1)
            hdc->SetBkMode(platform::TRANSPARENT);
        hdc->SetTextColor(static_cast<COLORREF>(m_nColor));
        TextOutLines(hdc, x, y, m_strText);
    }
    hdc->SelectFont(old);
}

int CFont::GetSize(int* width, int* height)
{
    int w = 0, h = 0;
    int result = 1;
    const platform::Font font = m_strText.empty() ? platform::Font() : MakeFont(*this);
    if (font.IsValid()) {
        // A memory context: measuring needs no pixels.
        platform::DrawContext dc(nullptr, 0, 0, 0, platform::kFormatBgrx32);
        dc.SelectFont(&font);
        long long widest = 0, lastHeight = 0, lineFeeds = 0;
        ForEachLine(m_strText, [&](std::string_view line, bool last) {
            SIZE extent;
            platform::GetTextExtentPoint32(&dc, line, &extent);
            long long lineWidth = extent.cx;
            if (m_bItalic) lineWidth += m_nSize / 4;
            if (lineWidth > widest) widest = lineWidth;
            if (last)
                lastHeight = extent.cy;
            else
                ++lineFeeds;
        });
        w = CutToInt(widest + 3);
        h = CutToInt(lineFeeds * m_nLineHeight + lastHeight + 3);
        result = 0;
    }
    if (width) *width = w;
    if (height) *height = h;
    return result;
}

void CFont::TextOutLines(HDC hdc, int x, int y, const std::string& text)
{
    if (!hdc) return;
    long long top = y;
    ForEachLine(text, [&](std::string_view line, bool) {
        if (top >= INT_MIN && top <= INT_MAX) platform::TextOut(hdc, x, static_cast<int>(top), line);
        top += m_nLineHeight;
    });
}
