#pragma once

#include "platform/display/PixelFormat.h"
#include "platform/window/Messages.h"

// The display driver under DisplayDevice, Surface and the screen's device
// context: what the system answers about the desktop, full screen, surface
// memory and the screen device context. The SDL backend is the default and
// never fails where memory and SDL do not; tests install a FakeDisplayBackend
// to make a device unavailable, surfaces lost or busy, or mode changes refused.
//
// A backend keeps nothing about a device or surface that it is not told to;
// it does not own, make or draw pixels (DisplayDevice and Surface do).
namespace platform {

class DisplayDevice;
class Surface;
enum class LockResult;

class DisplayBackend
{
  public:
    virtual ~DisplayBackend() = default;

    // ---- devices
    // Whether a display device can be made at all.
    virtual bool DeviceAvailable() = 0;
    // Whether the emulation-only device was refused, so that the device runs
    // on the default driver.
    virtual bool EmulationRefused() = 0;
    // Whether the default driver refuses to start too, so that no device can
    // be had.
    virtual bool DefaultDriverRefused() = 0;
    // The desktop's pixel format; 32 bits blue first when it cannot be asked
    // or has none of the formats a picture can have.
    virtual PixelFormat DesktopFormat() = 0;
    // Puts the window into desktop full screen, or back into a window; true
    // for a window without a place on screen. false when refused.
    virtual bool SetFullScreen(HWND hwnd, bool fullScreen) = 0;
    // Whether the device may take a step of a display change or of clipping
    // to the window (one of DisplayDevice::RefusedStep).
    virtual bool AllowsStep(const DisplayDevice& device, int step) = 0;
    // Whether the device may enter full screen at the depth (the modes it
    // has are the device's to say; this only refuses more of them).
    virtual bool AllowsFullScreenDepth(const DisplayDevice& device, int bitsPerPixel) = 0;
    // Whether the device may make a surface now.
    virtual bool AllowsSurface(const DisplayDevice& device) = 0;
    // Bytes the device adds to every surface row beyond what the row needs.
    virtual int PitchPadding(const DisplayDevice& device) = 0;

    // ---- surfaces
    // Asked before a surface is locked: Ok lets the lock go on.
    virtual LockResult BeginLock(const Surface& surface) = 0;
    virtual bool IsLost(const Surface& surface) = 0;
    // false when the surface does not answer a description query.
    virtual bool Describes(const Surface& surface) = 0;

    // ---- the screen device context
    virtual bool HasScreenDC() = 0;
    // The bit count the screen device context reports in a mode of the format.
    virtual int ScreenBitCount(const PixelFormat& mode) = 0;

    // A device or surface is gone; anything kept about it is forgotten.
    virtual void Forget(const void* deviceOrSurface) = 0;
};

// The backend in use: the system's (SDL) unless another was installed.
DisplayBackend& GetDisplayBackend();
// Installs a backend (null: the system's again). The caller keeps it alive
// while it is installed; devices and surfaces ask the one installed at the
// time of each call.
void SetDisplayBackend(DisplayBackend* backend);
// The system's backend, for a backend that answers most things as it does.
DisplayBackend& SdlDisplayBackend();

} // namespace platform
