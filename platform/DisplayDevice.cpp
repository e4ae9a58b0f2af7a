#include "platform/DisplayDevice.h"

#include "platform/Screen.h"

#include <atomic>
#include <cstring>
#include <new>

namespace platform {
namespace {
std::atomic<bool> g_available{true};
// Surfaces larger than this many bytes are refused, as a driver would.
constexpr long long kMaxSurfaceBytes = 1LL << 30;
} // namespace

std::unique_ptr<DisplayDevice> DisplayDevice::Create()
{
    if (!g_available.load()) return nullptr;
    return std::unique_ptr<DisplayDevice>(new (std::nothrow) DisplayDevice());
}

void DisplayDevice::SetAvailableForTest(bool available)
{
    g_available.store(available);
}

void DisplayDevice::SetDisplayMode(int width, int height, const PixelFormat& format)
{
    m_nWidth = width;
    m_nHeight = height;
    m_format = format;
    SetScreenFormat(format);
}

std::unique_ptr<Surface> DisplayDevice::CreatePrimarySurface()
{
    return Make(Surface::Kind::Primary, m_nWidth, m_nHeight, false);
}

std::unique_ptr<Surface> DisplayDevice::CreateOffscreenSurface(int width, int height, bool systemMemory)
{
    return Make(Surface::Kind::Offscreen, width, height, systemMemory);
}

std::unique_ptr<Surface> DisplayDevice::Make(Surface::Kind kind, int width, int height, bool systemMemory)
{
    if (m_bCreateFails || width <= 0 || height <= 0) return nullptr;
    // Formats whose bit count is not whole bytes still get memory: one byte
    // per pixel per started 8 bits.
    const int bytes = (m_format.bitCount + 7) / 8;
    if (bytes <= 0) return nullptr;
    // Rows are aligned to 4 bytes, as display drivers and DIBs do.
    const long long row = (static_cast<long long>(width) * bytes + 3) / 4 * 4 + m_nPitchPadding;
    const long long total = row * height;
    if (row > 0x7FFFFFFF || total > kMaxSurfaceBytes) return nullptr;
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[static_cast<std::size_t>(total)]);
    if (!pixels) return nullptr;
    std::memset(pixels.get(), 0, static_cast<std::size_t>(total));
    return std::unique_ptr<Surface>(new (std::nothrow) Surface(kind, width, height, static_cast<int>(row),
                                                               m_format, systemMemory, std::move(pixels)));
}

} // namespace platform
