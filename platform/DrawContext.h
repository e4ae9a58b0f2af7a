#pragma once

#include "platform/PixelFormat.h"
#include "platform/Types.h"

// A drawing context: what the kit gets from BeginPaint to draw into a plane
// with the platform's drawing routines (images, text). It is a handle onto the
// pixel memory of a surface or a DIB section and its pixel format; it does not
// own the memory. Drawing code added later (image decoders, glyph output)
// takes an HDC and writes through Bits() and Pitch().
namespace platform {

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

  private:
    BYTE* m_lpBits;
    int m_nPitch;
    int m_nWidth;
    int m_nHeight;
    PixelFormat m_format;
};

} // namespace platform

// The kit's name for a drawing context handle; null means none.
using HDC = platform::DrawContext*;
