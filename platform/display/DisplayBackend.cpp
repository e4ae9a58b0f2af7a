/*
 * Supplies the default SDL display backend, which answers every fault query with success and asks
 * SDL only for the desktop format and full-screen switching. It also keeps the process-wide
 * pointer to an installed backend; GetDisplayBackend reads it on every call, so a backend set with
 * SetDisplayBackend answers from the next query on.
 */
#include "platform/display/DisplayBackend.h"

#include "platform/Sdl.h"
#include "platform/Thread.h"
#include "platform/display/Surface.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <atomic>

namespace platform {
namespace {

class SdlBackend final : public DisplayBackend
{
  public:
    bool DeviceAvailable() override { return true; }
    bool EmulationRefused() override { return false; }
    bool DefaultDriverRefused() override { return false; }

    PixelFormat DesktopFormat() override
    {
        PixelFormat result = kFormatBgrx32;
        // SDL is asked only from the main thread with video acquired; otherwise the blue-first
        // 32-bit default is returned. ReleaseVideo runs only after a successful AcquireVideo.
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
            // Any other mode, such as SDL_PIXELFORMAT_ARGB8888, keeps the blue-first default.
            default:
                break;
            }
        }
        ReleaseVideo();
        return result;
    }

    bool SetFullScreen(HWND hwnd, bool fullScreen) override
    {
        // Off the main thread, or for a handle without an SDL window, nothing changes and the call
        // counts as done. Desktop full screen covers the display without changing its mode.
        if (!IsMainThread()) return true;
        SDL_Window* sdl = GetSdlWindow(hwnd);
        if (sdl == nullptr) return true;
        return SDL_SetWindowFullscreen(sdl, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    }

    bool AllowsStep(const DisplayDevice&, int) override { return true; }
    bool AllowsFullScreenDepth(const DisplayDevice&, int) override { return true; }
    bool AllowsSurface(const DisplayDevice&) override { return true; }
    int PitchPadding(const DisplayDevice&) override { return 0; }

    LockResult BeginLock(const Surface&) override { return LockResult::Ok; }
    bool IsLost(const Surface&) override { return false; }
    bool Describes(const Surface&) override { return true; }

    bool HasScreenDC() override { return true; }
    int ScreenBitCount(const PixelFormat& mode) override { return mode.bitCount; }

    void Forget(const void*) override {}
};

std::atomic<DisplayBackend*> g_installed{nullptr};

} // namespace

DisplayBackend& SdlDisplayBackend()
{
    // A function-local static, built on first use, so a fake backend can delegate to it at any
    // time.
    static SdlBackend backend;
    return backend;
}

DisplayBackend& GetDisplayBackend()
{
    DisplayBackend* installed = g_installed.load(std::memory_order_acquire);
    return installed ? *installed : SdlDisplayBackend();
}

void SetDisplayBackend(DisplayBackend* backend)
{
    g_installed.store(backend, std::memory_order_release);
}

} // namespace platform
