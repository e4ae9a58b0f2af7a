#pragma once

#include "platform/display/PixelFormat.h"
#include "platform/Types.h"

#include <cstddef>

// A drawing context: what the kit gets from BeginPaint to draw into a plane
// with the platform's drawing routines (images, text). It is a handle onto the
// pixel memory of a surface or a DIB section and its pixel format; it does not
// own the memory. Drawing code added later (image decoders, glyph output)
// takes an HDC and writes through Bits() and Pitch().
namespace platform {

class Font;

class DrawContext
{
  public:
    DrawContext(BYTE* bits, int pitch, int width, int height, const PixelFormat& format)
        : m_lpBits(bits), m_nPitch(pitch), m_nWidth(width), m_nHeight(height), m_format(format)
    {
    }

    BYTE* Bits() const { return m_lpBits; }
    int Pitch() const { return m_nPitch; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    const PixelFormat& Format() const { return m_format; }

    // The text state a device context keeps (its selected font, text colour,
    // background mode and colour), with GDI's starting values: no font, black
    // text, an opaque white background. Each setter returns the value it
    // replaces. Text output and extents: platform/font/DrawText.h.
    const Font* SelectFont(const Font* font)
    {
        const Font* old = m_lpFont;
        m_lpFont = font;
        return old;
    }
    COLORREF SetTextColor(COLORREF colour) { return Exchange(m_rgbText, colour); }
    int SetBkMode(int mode) { return Exchange(m_nBkMode, mode); }
    COLORREF SetBkColor(COLORREF colour) { return Exchange(m_rgbBack, colour); }
    const Font* GetFont() const { return m_lpFont; }
    COLORREF GetTextColor() const { return m_rgbText; }
    int GetBkMode() const { return m_nBkMode; }
    COLORREF GetBkColor() const { return m_rgbBack; }

  private:
    template <typename T> static T Exchange(T& field, T value)
    {
        const T old = field;
        field = value;
        return old;
    }

    BYTE* m_lpBits;
    int m_nPitch;
    int m_nWidth;
    int m_nHeight;
    PixelFormat m_format;
    const Font* m_lpFont = nullptr;
    COLORREF m_rgbText = 0;
    int m_nBkMode = 2; // OPAQUE (platform/font/Font.h)
    COLORREF m_rgbBack = 0xFFFFFF;
};

// Draws a device-independent bitmap (platform/display/DibHeader.h: its header with
// masks and colour table at info, infoSize bytes; its pixel rows at bits,
// bitsSize bytes) with its top-left pixel at (x, y) of the context, clipped to
// the context. Every layout a bitmap may have is drawn: 1, 4 and 8 bits through
// the colour table (an index past the table is black), 16 bits as 5-5-5 or by
// masks, 24 and 32 bits, rows bottom-up or top-down, run-length 4 and 8 bits
// (pixels the runs skip are left as they were). Colours are converted the
// kit's way: narrowing drops low bits, widening shifts in zeros. A 32-bit
// bitmap without masks drawn onto a 32-bit context brings its fourth byte
// along into the bits no colour uses, as display drivers do. Contexts of 8
// bits per pixel are not drawn on.
// Returns the number of rows drawn: the bitmap's height, or 0 when nothing was
// drawn (a header or a context that cannot be used, or uncompressed rows
// reaching past bitsSize).
int DrawDIBits(DrawContext* dc, int x, int y, const BYTE* info, std::size_t infoSize, const BYTE* bits,
               std::size_t bitsSize);

} // namespace platform

// The kit's name for a drawing context handle; null means none.
using HDC = platform::DrawContext*;
