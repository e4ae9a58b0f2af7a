/*
 * Create16 checks the size, allocates and zeroes width x 2 bytes per row, and hands the buffer to
 * the constructor, which owns it.
 */
#include "platform/DibSection.h"

#include "platform/PixelFormat.h"

#include <cstring>
#include <new>

namespace platform {

// m_dc is built from m_lpPixels.get(), which works because m_lpPixels is declared, and so
// initialized, first.
DibSection::DibSection(std::unique_ptr<BYTE[]> pixels, int width, int height, int pitch)
    : m_lpPixels(std::move(pixels)), m_nPitch(pitch), m_dc(m_lpPixels.get(), pitch, width, height, kFormat555)
{
}

std::unique_ptr<DibSection> DibSection::Create16(int width, int height)
{
    if (width <= 0 || height <= 0) return nullptr;
    const long long pitch = static_cast<long long>(width) * 2;
    const long long total = pitch * height;
    // Caps the buffer at 2^30 bytes: 16384 x 32769 gives pitch 32768 and a total just over 2^30,
    // so null.
    if (pitch > 0x7FFFFFFF || total > (1LL << 30)) return nullptr;
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[static_cast<std::size_t>(total)]);
    if (!pixels) return nullptr;
    std::memset(pixels.get(), 0, static_cast<std::size_t>(total));
    return std::unique_ptr<DibSection>(
        new (std::nothrow) DibSection(std::move(pixels), width, height, static_cast<int>(pitch)));
}

} // namespace platform
