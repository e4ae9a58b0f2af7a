/*
 * Implements the display device: its mode (640 x 480 blue-first 32 bits until set), entering and
 * leaving full screen, clipping, surface allocation and showing the primary on the window. Each
 * step first asks the backend installed at that moment, so a fake can refuse any one of them, and
 * device state changes only after that step's checks pass. The windowed cooperative level sets the
 * mode to the window format; full screen leaves the mode to SetFullScreenMode.
 */
#include "platform/display/DisplayDevice.h"

#include "platform/display/DisplayBackend.h"
#include "platform/display/Screen.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace platform {
namespace {
// Surfaces larger than this many bytes are refused, as a driver would.
constexpr long long kMaxSurfaceBytes = 1LL << 30;

// The format the setting names, or false.
bool FormatOfSetting(PixelFormat* format)
{
    // The variable is read on each call and matched exactly, case included; an unknown name counts
    // as unset, so the desktop format is used.
    const char* value = std::getenv("VMO_DISPLAY_FORMAT");
    if (value == nullptr) return false;
    const std::string name = value;
    static const struct
    {
        const char* name;
        PixelFormat format;
    } kNames[] = {{"palette8", kFormatPalette8}, {"565", kFormat565},     {"555", kFormat555},
                  {"bgr24", kFormatBgr24},       {"rgb24", kFormatRgb24}, {"bgrx32", kFormatBgrx32},
                  {"rgbx32", kFormatRgbx32}};
    for (const auto& n : kNames) {
        if (name == n.name) {
            *format = n.format;
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<DisplayDevice> DisplayDevice::Create()
{
    // Null both when the backend reports no device and when allocation fails.
    if (!GetDisplayBackend().DeviceAvailable()) return nullptr;
    return std::unique_ptr<DisplayDevice>(new (std::nothrow) DisplayDevice());
}

DisplayDevice::~DisplayDevice()
{
    // Lets the backend drop anything kept under this address, so a later device at the same
    // address starts clean.
    GetDisplayBackend().Forget(this);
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
    return GetDisplayBackend().DesktopFormat();
}

bool DisplayDevice::StartDriver(bool emulationOnly)
{
    // The system's backend has one kind of device, which both drivers give.
    DisplayBackend& backend = GetDisplayBackend();
    return emulationOnly ? !backend.EmulationRefused() : !backend.DefaultDriverRefused();
}

DisplayDevice::ClipFailure DisplayDevice::ClipToWindow(Surface* primary, HWND hwnd)
{
    DisplayBackend& backend = GetDisplayBackend();
    // Steps are checked in the order a clipper is built and the first refused one is reported; a
    // null primary is reported as an attach failure even when the backend would allow it.
    if (!backend.AllowsStep(*this, kRefuseMakeClipper)) return ClipFailure::MakeClipper;
    if (!backend.AllowsStep(*this, kRefuseClipperWindow)) return ClipFailure::SetWindow;
    if (primary == nullptr || !backend.AllowsStep(*this, kRefuseAttachClipper))
        return ClipFailure::AttachToSurface;
    // The primary is the window's own picture: it never reaches outside the
    // client area, so the clipper has nothing more to keep.
    (void)hwnd;
    return ClipFailure::None;
}

bool DisplayDevice::SetCooperativeLevel(HWND hwnd, bool fullScreen, int width, int height)
{
    DisplayBackend& backend = GetDisplayBackend();
    // The refusal check and the window switch both come before m_hWnd and m_bFullScreen are
    // stored, so a failed call leaves them as they were.
    if (!backend.AllowsStep(*this, fullScreen ? kRefuseFullScreenLevel : kRefuseWindowedLevel)) return false;
    if (!backend.SetFullScreen(hwnd, fullScreen)) return false;
    m_hWnd = hwnd;
    m_bFullScreen = fullScreen;
    // Only the windowed level changes the mode here; full screen keeps the current mode until
    // SetFullScreenMode.
    if (!fullScreen) SetDisplayMode(width, height, GetWindowFormat());
    return true;
}

bool DisplayDevice::SetFullScreenMode(int width, int height, int bitsPerPixel)
{
    DisplayBackend& backend = GetDisplayBackend();
    if (!backend.AllowsStep(*this, kRefuseFullScreenMode) || width <= 0 || height <= 0 ||
        !backend.AllowsFullScreenDepth(*this, bitsPerPixel))
        return false;
    // A depth other than 8, 16, 24 or 32 is refused here even when the backend allows it; 16 bits
    // becomes 565, never 555.
    switch (bitsPerPixel) {
    case 8:
        SetDisplayMode(width, height, kFormatPalette8);
        return true;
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
    if (!GetDisplayBackend().AllowsStep(*this, kRefuseRestore)) return false;
    SetDisplayMode(m_nWidth, m_nHeight, GetWindowFormat());
    return true;
}

bool DisplayDevice::ShowPrimary(Surface* primary, int width, int height, const RECT& rect)
{
    if (primary == nullptr || m_hWnd == nullptr || width <= 0 || height <= 0) return false;
    PixelFormat format;
    if (!primary->GetDesc(&format, nullptr, nullptr)) return false;
    // A picture larger than the primary is cut to its size, so the row reads below stay inside the
    // locked memory.
    if (width > primary->Width()) width = primary->Width();
    if (height > primary->Height()) height = primary->Height();
    BYTE* bits = nullptr;
    int pitch = 0;
    if (primary->Lock(&bits, &pitch) != LockResult::Ok) return false;
    bool shown = false;
    if (format == kFormatPalette8) {
        // The indices are looked up in the system palette, as the display
        // would; the picture then goes to the window as 32-bit pixels.
        std::vector<std::uint32_t> colours(256, 0);
        std::vector<PaletteEntry> entries(256, PaletteEntry{0, 0, 0, 0});
        GetSystemPalette(entries.data());
        for (int i = 0; i < 256; ++i)
            colours[i] = static_cast<std::uint32_t>(entries[i].red) << 16 |
                         static_cast<std::uint32_t>(entries[i].green) << 8 | entries[i].blue;
        std::vector<std::uint32_t> picture(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const BYTE* row = bits + static_cast<std::ptrdiff_t>(y) * pitch;
            for (int x = 0; x < width; ++x)
                picture[static_cast<std::size_t>(y) * width + x] = colours[row[x]];
        }
        // The lock is released before presenting because the converted picture is a separate copy;
        // the other branch presents straight from the locked bits and unlocks afterwards.
        primary->Unlock();
        shown = m_presenter.Present(m_hWnd, reinterpret_cast<const BYTE*>(picture.data()), width * 4, width,
                                    height, kFormatBgrx32, rect);
    } else {
        shown = m_presenter.Present(m_hWnd, bits, pitch, width, height, format, rect);
        primary->Unlock();
    }
    return shown;
}

std::unique_ptr<Surface> DisplayDevice::CreatePrimarySurface()
{
    // The primary takes the size of the current mode, so a primary made before a mode change keeps
    // the old size.
    return Make(Surface::Kind::Primary, m_nWidth, m_nHeight, false);
}

std::unique_ptr<Surface> DisplayDevice::CreateOffscreenSurface(int width, int height, bool systemMemory)
{
    return Make(Surface::Kind::Offscreen, width, height, systemMemory);
}

std::unique_ptr<Surface> DisplayDevice::Make(Surface::Kind kind, int width, int height, bool systemMemory)
{
    DisplayBackend& backend = GetDisplayBackend();
    if (!backend.AllowsSurface(*this) || width <= 0 || height <= 0) return nullptr;
    // Formats whose bit count is not whole bytes still get memory: one byte
    // per pixel per started 8 bits.
    const int bytes = (m_format.bitCount + 7) / 8;
    if (bytes <= 0) return nullptr;
    // Rows are aligned to 4 bytes, as display drivers and DIBs do.
    const long long row = (static_cast<long long>(width) * bytes + 3) / 4 * 4 + backend.PitchPadding(*this);
    const long long total = row * height;
    if (row > 0x7FFFFFFF || total > kMaxSurfaceBytes) return nullptr;
    std::unique_ptr<BYTE[]> pixels(new (std::nothrow) BYTE[static_cast<std::size_t>(total)]);
    if (!pixels) return nullptr;
    std::memset(pixels.get(), 0, static_cast<std::size_t>(total));
    return std::unique_ptr<Surface>(new (std::nothrow) Surface(kind, width, height, static_cast<int>(row),
                                                               m_format, systemMemory, std::move(pixels)));
}

} // namespace platform
