#pragma once

#include "platform/DrawContext.h"
#include "platform/Types.h"

#include <memory>

// A 16-bit top-down DIB section selected into its own memory drawing context:
// pixels in 5-5-5 form (bit 15 unused) that both the kit's pixel code and the
// platform's drawing routines reach. Rows are width x 2 bytes.
namespace platform {

class DibSection
{
  public:
    // Null for a size that is not positive or too large.
    static std::unique_ptr<DibSection> Create16(int width, int height);

    BYTE* Bits() const { return m_lpPixels.get(); }
    int Pitch() const { return m_nPitch; }
    HDC GetDC() { return &m_dc; }

  private:
    DibSection(std::unique_ptr<BYTE[]> pixels, int width, int height, int pitch);

    std::unique_ptr<BYTE[]> m_lpPixels;
    int m_nPitch;
    DrawContext m_dc;
};

} // namespace platform
