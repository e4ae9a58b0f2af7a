#pragma once

#include "platform/display/DrawContext.h"
#include "platform/Types.h"

#include <memory>

// A top-down DIB section selected into its own memory drawing context: pixels
// that both the kit's pixel code and the platform's drawing routines reach.
// 16 bits are 5-5-5 (bit 15 unused), 24 bits blue, green, red, 32 bits blue,
// green, red and a fourth byte. 16-bit rows are width x 2 bytes, 24-bit rows
// are padded to a multiple of 4 bytes.
// The pixels start zeroed.
namespace platform {

class DibSection
{
  public:
    // Null for a size that is not positive or too large, or a bit count other
    // than 16, 24 or 32.
    static std::unique_ptr<DibSection> Create(int width, int height, int bitCount);
    static std::unique_ptr<DibSection> Create16(int width, int height) { return Create(width, height, 16); }

    BYTE* Bits() const { return m_lpPixels.get(); }
    int Pitch() const { return m_nPitch; }
    int Width() const { return m_dc.Width(); }
    int Height() const { return m_dc.Height(); }
    int BitCount() const { return m_dc.Format().bitCount; }
    HDC GetDC() { return &m_dc; }

  private:
    DibSection(std::unique_ptr<BYTE[]> pixels, int width, int height, int pitch, const PixelFormat& format);

    std::unique_ptr<BYTE[]> m_lpPixels;
    int m_nPitch;
    DrawContext m_dc;
};

} // namespace platform
