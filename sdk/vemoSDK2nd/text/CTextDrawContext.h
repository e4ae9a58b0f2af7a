#pragma once

#include <vector>

// The state of reading a tagged text: where the reader stands and the text
// state the tags have set (wrap width, spacing, face, size, colours, styles,
// alignment). A context is copied as a whole to remember a page's start.
class CTextDrawContext
{
  public:
    CTextDrawContext() = default;
    virtual ~CTextDrawContext() = default;
    CTextDrawContext(const CTextDrawContext&) = default;
    CTextDrawContext& operator=(const CTextDrawContext&) = default;

    // The base size and the current size become n, the line height n plus
    // the line spacing.
    void SetFontSize(int n)
    {
        m_nBaseFontSize = n;
        m_nFontSize = n;
        m_nLineHeight = n + m_nLineSpacing;
    }
    // Reading starts at the beginning of the text, which the caller keeps
    // alive while it is read.
    void SetText(const char* text)
    {
        m_lpszStart = text;
        m_lpszCurrent = text;
    }
    int GetReadOffset() const { return static_cast<int>(m_lpszCurrent - m_lpszStart); }
    void SetReadOffset(int n) { m_lpszCurrent = m_lpszStart + n; }

    int m_nWidth = 640;       // wrap width of a line
    int m_nLineSpacing = 2;   // extra pixels between lines
    int m_nLineHeight = 30;   // height of an empty line
    int m_nCharSpacing = 4;   // pitch added to each glyph's width (4: glyphs touch)
    int m_nShadowColor = -1;  // -1: no shadow
    int m_nBaseFontSize = 28; // what the font tag's relative sizes scale
    int m_nFace = 0;          // face number 0-3
    int m_nFontSize = 28;     // current font height
    int m_nColor = 0xFFFFFF;  // current text colour (COLORREF)
    std::vector<int> m_aFaceStack;
    std::vector<int> m_aSizeStack;
    std::vector<int> m_aColorStack;
    bool m_bBold = false;
    bool m_bItalic = false;
    bool m_bUnderline = false;
    bool m_bStrike = false;
    int m_nAlign = 0;                    // 0 left, 1 centre, 2 right
    int m_nVAlign = 0;                   // 0 bottom, 1 middle, 2 top
    int m_nLineCount = 1;                // carriage returns read, from 1
    const char* m_lpszCurrent = nullptr; // the reading position
    const char* m_lpszStart = nullptr;   // the beginning of the whole text
};
