#include "platform/display/DisplayDevice.h"

#include "platform/display/Screen.h"
#include "platform/Sdl.h"
#include "platform/Thread.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace platform {
namespace {
std::atomic<bool> g_available{true};
// Surfaces larger than this many bytes are refused, as a driver would.
constexpr long long kMaxSurfaceBytes = 1LL << 30;

// The format the setting names, or false.
bool FormatOfSetting(PixelFormat* format)
{
    const char* value = std::getenv("VMO_DISPLAY_FORMAT");
    if (value == nullptr) return false;
    const std::string name = value;
    static const struct
    {
        const char* name;
        PixelFormat format;
    } kNames[] = {{"565", kFormat565},     {"555", kFormat555},       {"bgr24", kFormatBgr24},
                  {"rgb24", kFormatRgb24}, {"bgrx32", kFormatBgrx32}, {"rgbx32", kFormatRgbx32}};
    for (const auto& n : kNames) {
        if (name == n.name) {
            *format = n.format;
            return true;
        }
    }
    return false;
}

// The desktop's format; 32 bits blue first when it cannot be asked or has
// none of the formats a picture can have.
PixelFormat DesktopFormat()
{
    PixelFormat result = kFormatBgrx32;
    if (!IsMainThread() || !AcquireVideo()) return result;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        switch (mode.format) {
        case SDL_PIXELFORMAT_RGB565:
            result = kFormat565;
            break;
        case SDL_PIXELFORMAT_RGB555:
            result = kFormat555;
            break;
        case SDL_PIXELFORMAT_BGR24:
            result = kFormatBgr24;
            break;
        case SDL_PIXELFORMAT_RGB24:
            result = kFormatRgb24;
            break;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888:
            result = kFormatRgbx32;
            break;
        default:
            break;
        }
    }
    ReleaseVideo();
    return result;
}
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

PixelFormat DisplayDevice::GetWindowFormat()
{
    PixelFormat format;
    if (FormatOfSetting(&format)) return format;
    return DesktopFormat();
}

bool DisplayDevice::SetCooperativeLevel(HWND hwnd, bool fullScreen, int width, int height)
{
    if (m_nRefused & (fullScreen ? kRefuseFullScreenLevel : kRefuseWindowedLevel)) return false;
    if (IsMainThread()) {
        if (SDL_Window* sdl = GetSdlWindow(hwnd)) {
            if (SDL_SetWindowFullscreen(sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
                return false;
        }
    }
    m_hWnd = hwnd;
    m_bFullScreen = fullScreen;
    if (!fullScreen) SetDisplayMode(width, height, GetWindowFormat());
    return true;
}

bool DisplayDevice::SetFullScreenMode(int width, int height, int bitsPerPixel)
{
    if ((m_nRefused & kRefuseFullScreenMode) || width <= 0 || height <= 0) return false;
    switch (bitsPerPixel) {
    case 16:
        SetDisplayMode(width, height, kFormat565);
        return true;
    case 24:
        SetDisplayMode(width, height, kFormatBgr24);
        return true;
    case 32:
        SetDisplayMode(width, height, kFormatBgrx32);
        return true;
    default:
        return false;
    }
}

bool DisplayDevice::RestoreDisplayMode()
{
    if (m_nRefused & kRefuseRestore) return false;
    SetDisplayMode(m_nWidth, m_nHeight, GetWindowFormat());
    return true;
}

bool DisplayDevice::ShowPrimary(Surface* primary, int width, int height, const RECT& rect)
{
    if (primary == nullptr || m_hWnd == nullptr) return false;
    PixelFormat format;
    if (!primary->GetDesc(&format, nullptr, nullptr)) return false;
    if (width > primary->Width()) width = primary->Width();
    if (height > primary->Height()) height = primary->Height();
    BYTE* bits = nullptr;
    int pitch = 0;
    if (primary->Lock(&bits, &pitch) != LockResult::Ok) return false;
    const bool shown = m_presenter.Present(m_hWnd, bits, pitch, width, height, format, rect);
    primary->Unlock();
    return shown;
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
