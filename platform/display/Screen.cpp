#include "platform/display/Screen.h"

#include "platform/display/DisplayBackend.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace platform {
namespace {
struct ScreenState
{
    std::mutex lock;
    PixelFormat format = kFormatBgrx32;
    std::array<PaletteEntry, 256> palette{};
};
ScreenState& State()
{
    static ScreenState state;
    return state;
}
} // namespace

bool GetScreenDeviceCaps(int* planes, int* bitsPerPixel)
{
    ScreenState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!GetDisplayBackend().HasScreenDC()) return false;
    *planes = 1;
    *bitsPerPixel = GetDisplayBackend().ScreenBitCount(s.format);
    return true;
}

int GetSystemPaletteEntries(int start, int count, PaletteEntry* entries)
{
    ScreenState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!GetDisplayBackend().HasScreenDC()) return -1;
    if (s.format.bitCount != 8 || start < 0 || count <= 0 || start >= 256) return 0;
    const int n = std::min(count, 256 - start);
    std::copy_n(s.palette.begin() + start, n, entries);
    return n;
}

PixelFormat GetScreenFormat()
{
    ScreenState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.format;
}

void SetScreenFormat(const PixelFormat& format)
{
    ScreenState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.format = format;
}

void SetSystemPalette(const PaletteEntry* entries, int count)
{
    ScreenState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.palette.fill(PaletteEntry{0, 0, 0, 0});
    std::copy_n(entries, std::clamp(count, 0, 256), s.palette.begin());
}

} // namespace platform
