#pragma once

#include "dib/CDIB32.h"
#include "text/CFont.h"

// A 32-bit DIB plane that renders its font's text into itself: plainly (an
// opaque image of the text), or antialiased by drawing the text 2 x 2 or
// 4 x 4 times larger and averaging each block of samples into an alpha value
// of the text colour, with the shadow drawn as a second antialiased layer
// under it. Each rendering can write vertically: the text is drawn upright
// with the "@" face and turned 90 degrees clockwise into the DIB.
//
// The DIB is made at the size the font measures (1 x 1 for a zero size;
// width and height exchanged for vertical writing), unless it holds a loaded
// image, which keeps its size and gets the text drawn over it. The caller
// reads the result through the plane interface (size, bits, alpha flag).
// Every rendering leaves the font as it found it.
class CTextDIB32 : public CDIB32
{
  public:
    // Switches the DIB to DIB-section mode, so that text can be drawn into it.
    CTextDIB32();
    ~CTextDIB32() override;

    CFont* GetFont() { return &m_Font; }
    // Where the text is drawn inside the DIB (before a vertical turn).
    void SetPos(int x, int y)
    {
        m_nX = x;
        m_nY = y;
    }
    void SetVertical(bool vertical) { m_bVertical = vertical; }
    bool IsVertical() const { return m_bVertical; }

    // Results: 0 rendered; 1 the DIB cannot be made; 2 a scratch DIB cannot be
    // made (the DIB's contents are then undefined).
    // The text as drawn on a device context; clears the alpha flag.
    int UpdateText();
    // Antialiased 2 x 2 (alpha 0, 63, 127, 191 or 255); sets the alpha flag.
    int UpdateTextAA();
    // Antialiased 4 x 4 (alpha in steps of 1/16); sets the alpha flag.
    int UpdateTextAAFine();

  private:
    int UpdatePlain();
    int UpdateAntialiased(int factor);
    int UpdateAntialiasedVertical(int factor);
    // Measures the font: 1 x 1 for a zero width or height.
    SIZE Measure();
    // Makes the DIB at that size unless it holds a loaded image. 0, or 1.
    int SizeDIB(SIZE size);

    CFont m_Font;
    int m_nX = 0;
    int m_nY = 0;
    bool m_bVertical = false;
};
