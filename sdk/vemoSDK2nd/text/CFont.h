#pragma once

#include "platform/display/DrawContext.h"
#include "platform/Types.h"

#include <string>

// A piece of text with its look: face, size, weight, style, colours, an
// optional shadow and an optional opaque background. It draws itself onto a
// drawing context and measures itself. It holds no platform font between
// calls: every draw and every measure makes the font anew (the platform caches
// faces and glyphs, so this is cheap).
//
// Text is Shift-JIS; a line feed separates lines. Colours are COLORREF values
// (red in the low byte), -1 meaning none.
class CFont
{
  public:
    CFont();
    virtual ~CFont();
    CFont(const CFont&) = default;
    CFont& operator=(const CFont&) = default;

    // ---- setters, each storing one field
    void SetText(const std::string& text) { m_strText = text; }
    // Formats printf-style. The result holds at most 511 bytes: a longer one
    // is cut there, before a character whose second byte would not fit.
    void SetTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Sets the size and the line height to n.
    void SetSize(int n)
    {
        m_nSize = n;
        m_nLineHeight = n;
    }
    void SetLineHeight(int n) { m_nLineHeight = n; }
    void SetColor(int colour) { m_nColor = colour; }
    void SetShadowColor(int colour) { m_nShadowColor = colour; }
    void SetBackColor(int colour) { m_nBackColor = colour; }
    void SetWeight(int weight) { m_nWeight = weight; }
    void SetItalic(bool italic) { m_bItalic = italic; }
    void SetUnderline(bool underline) { m_bUnderline = underline; }
    void SetStrikeOut(bool strikeOut) { m_bStrikeOut = strikeOut; }
    void SetShadowOffset(int x, int y)
    {
        m_nShadowOffsetX = x;
        m_nShadowOffsetY = y;
    }
    // 0 "ＭＳ ゴシック", 1 "ＭＳ Ｐゴシック", 2 "ＭＳ 明朝", 3 "ＭＳ Ｐ明朝";
    // any other number an empty face name (the platform's default face).
    void SetFace(int face);
    // Any face name; "@" in front asks for vertical writing.
    void SetFaceName(const std::string& name) { m_strFaceName = name; }
    // 0 default, 1 draft, 2 proof, 3 antialiased, 4 non-antialiased output;
    // any other setting leaves the quality unchanged.
    void SetQuality(int setting);

    // ---- getters
    const std::string& GetText() const { return m_strText; }
    // The platform's output quality (platform/font/Font.h).
    int GetQuality() const { return m_nQuality; }
    int GetColor() const { return m_nColor; }
    int GetShadowColor() const { return m_nShadowColor; }
    int GetBackColor() const { return m_nBackColor; }
    int GetFontSize() const { return m_nSize; }
    const std::string& GetFaceName() const { return m_strFaceName; }
    int GetLineHeight() const { return m_nLineHeight; }
    int GetWeight() const { return m_nWeight; }
    bool IsItalic() const { return m_bItalic; }
    bool IsUnderline() const { return m_bUnderline; }
    bool IsStrikeOut() const { return m_bStrikeOut; }
    int GetShadowOffsetX() const { return m_nShadowOffsetX; }
    int GetShadowOffsetY() const { return m_nShadowOffsetY; }

    // ---- drawing and measuring
    // Draws the text at (x, y): first the shadow at the shadow offset (in the
    // shadow colour, over the background box when there is a background
    // colour), then the text (over the background box only when no shadow was
    // drawn). An empty text, a null context or a font that cannot be made
    // draw nothing. The context's selected font is restored; its colours and
    // background mode keep the last values set.
    void OnDraw(HDC hdc, int x, int y);
    // Measures the text: width = widest line (+ size / 4 when italic) + 3,
    // height = line feeds x line height + the last line's height + 3. 0, or
    // 1 with 0 x 0 for an empty text or a font that cannot be made.
    int GetSize(int* width, int* height);
    // Writes the text line by line with the context's current font and
    // colours: each piece between line feeds at (x, y), y growing by the line
    // height after each line feed; the piece after the last line feed is
    // written too, even when empty.
    void TextOutLines(HDC hdc, int x, int y, const std::string& text);

  private:
    std::string m_strText;
    int m_nQuality;
    int m_nColor = 0xFFFFFF;
    int m_nShadowColor = 0x808080;
    int m_nBackColor = -1;
    int m_nSize = 16;
    std::string m_strFaceName;
    int m_nLineHeight = 20;
    int m_nWeight = 300;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStrikeOut = false;
    int m_nShadowOffsetX = 2;
    int m_nShadowOffsetY = 2;
};
