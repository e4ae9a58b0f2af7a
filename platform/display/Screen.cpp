/*
 * The process-wide screen state (the display mode's pixel format and a 256-entry palette) lives in
 * one function-local static behind a mutex, and every getter and setter takes that lock first. The
 * format starts as kFormatBgrx32 and the palette as the default 8-bit layout; SetSystemPalette
 * replaces the palette as a whole. Only the two device-context queries consult the display
 * backend, and they return nothing without a screen device context.
 */
#include "platform/display/Screen.h"

#include "platform/display/DisplayBackend.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace platform {
namespace {
std::array<PaletteEntry, 256> DefaultPalette()
{
    // The fixed colours every 8-bit display keeps at both ends.
    static const BYTE kLow[10][3] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                     {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                     {192, 220, 192}, {166, 202, 240}};
    static const BYTE kHigh[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                      {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                      {0, 255, 255},   {255, 255, 255}};
    std::array<PaletteEntry, 256> p{};
    for (int i = 0; i < 10; ++i) {
        p[i] = PaletteEntry{kLow[i][0], kLow[i][1], kLow[i][2], 0};
        p[246 + i] = PaletteEntry{kHigh[i][0], kHigh[i][1], kHigh[i][2], 0};
    }
    // Index i splits into red i/36, green i/6%6 and blue i%6, each scaled by 51: i = 43 gives
    // 51,51,51 at entry 53, and i = 215 gives 255,255,255 at entry 225.
    for (int i = 0; i < 216; ++i)
        p[10 + i] = PaletteEntry{static_cast<BYTE>(i / 36 * 51), static_cast<BYTE>(i / 6 % 6 * 51),
                                 static_cast<BYTE>(i % 6 * 51), 0};
    for (int i = 0; i < 20; ++i) {
        // Levels run from 12 (i = 0) to 240 (i = 19), filling entries 226-245 between the cube and
        // the high fixed colours.
        const BYTE level = static_cast<BYTE>(12 * (i + 1));
        p[226 + i] = PaletteEntry{level, level, level, 0};
    }
    return p;
}

struct ScreenState
{
    std::mutex lock;
    PixelFormat format = kFormatBgrx32;
    std::array<PaletteEntry, 256> palette = DefaultPalette();
};
// The static is built on first use, so DefaultPalette runs once.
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
    // A non-8-bit format answers 0 rather than -1, so callers can tell "no palette" from "no
    // screen device context".
    if (s.format.bitCount != 8 || start < 0 || count <= 0 || start >= 256) return 0;
    // The count is clipped at entry 255: start 250 with count 20 copies 6 entries.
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

void GetSystemPalette(PaletteEntry* entries256)
{
    ScreenState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    std::copy(s.palette.begin(), s.palette.end(), entries256);
}

void SetSystemPalette(const PaletteEntry* entries, int count)
{
    ScreenState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    // The palette is cleared first so entries past count end up black; a count clamped to 0 leaves
    // all 256 black.
    s.palette.fill(PaletteEntry{0, 0, 0, 0});
    std::copy_n(entries, std::clamp(count, 0, 256), s.palette.begin());
}

} // namespace platform
