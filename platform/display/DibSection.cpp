/*
 * Makes a zero-filled 16-, 24- or 32-bit pixel buffer and wraps it with a drawing context over the
 * same memory, so pixel code writing through Bits() and drawing routines reaching the pixels
 * through GetDC() share one set of pixels.
 */
#include "platform/display/DibSection.h"

#include "platform/display/PixelFormat.h"

#include <cstring>
#include <new>

namespace platform {

// m_dc is built from m_lpPixels.get(), so m_lpPixels must stay declared before m_dc for the
// pointer to be set when the context is made.
DibSection::DibSection(std::unique_ptr<BYTE[]> pixels, int width, int height, int pitch,
                       const PixelFormat& format)
    : m_lpPixels(std::move(pixels)), m_nPitch(pitch), m_dc(m_lpPixels.get(), pitch, width, height, format)
{
}

std::unique_ptr<DibSection> DibSection::Create(int width, int height, int bitCount)
{
    if (width <= 0 || height <= 0) return nullptr;
    PixelFormat format;
    switch (bitCount) {
    case 16:
        format = kFormat555;
        break;
    case 24:
        format = kFormatBgr24;
        break;
    case 32:
        format = kFormatBgrx32;
        break;
    default:
        return nullptr;
    }
    // 16-bit rows are width x 2 bytes, as the fast plane's memory planes
    // count them; 24-bit rows are padded to a multiple of 4 bytes.
    const long long pitch = bitCount == 16 ? static_cast<long long>(width) * 2
                                           : (static_cast<long long>(width) * bitCount + 31) / 32 * 4;
    const long long total = pitch * height;
    // Example: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes per row; a buffer over 1 <<
    // 30 bytes is refused.
    if (pitch > 0x7FFFFFFF || total > (1LL << 30)) return nullptr;
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[static_cast<std::size_t>(total)]);
    if (!pixels) return nullptr;
    std::memset(pixels.get(), 0, static_cast<std::size_t>(total));
    return std::unique_ptr<DibSection>(
        new (std::nothrow) DibSection(std::move(pixels), width, height, static_cast<int>(pitch), format));
}

} // namespace platform
