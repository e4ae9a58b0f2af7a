#pragma once

#include "platform/display/DisplayBackend.h"

#include <map>
#include <mutex>
#include <set>

// A display backend for tests: the system's answers (SDL's desktop format,
// full screen on real windows), with faults a test sets on a device, a
// surface or the screen device context. Faults of a device or surface end
// when it is destroyed.
namespace platform {

class FakeDisplayBackend final : public DisplayBackend
{
  public:
    // ---- faults
    // Whether a device can be made (DisplayDevice::Create gives null).
    void SetAvailable(bool available);
    // The emulation-only device is refused (the device says so).
    void SetEmulationRefused(bool refused);
    // The default driver is refused as well: the device cannot start.
    void SetDefaultDriverRefused(bool refused);
    // The device's surfaces cannot be made.
    void SetCreateFails(const DisplayDevice* device, bool fails);
    // The device's surfaces get rows wider by this many bytes.
    void SetPitchPadding(const DisplayDevice* device, int bytes);
    // The steps of display changes (DisplayDevice::RefusedStep bits) that fail.
    void SetRefused(const DisplayDevice* device, int steps);
    // Full screen at the depth is refused (or allowed again).
    void SetRefusedDepth(const DisplayDevice* device, int bitsPerPixel, bool refused);
    void SetLost(const Surface* surface, bool lost);
    void SetLockFails(const Surface* surface, bool fails);
    // The next locks of the surface answer "still drawing".
    void SetStillDrawing(const Surface* surface, int times);
    int StillDrawingAnswersLeft(const Surface* surface) const;
    void SetDescFails(const Surface* surface, bool fails);
    // The screen device context's bit count (negative: the mode's), and
    // whether there is a screen device context at all.
    void SetScreenBitsOverride(int bitsPerPixel);
    void SetScreenDCAvailable(bool available);

    // ---- DisplayBackend
    bool DeviceAvailable() override;
    bool EmulationRefused() override;
    bool DefaultDriverRefused() override;
    PixelFormat DesktopFormat() override;
    bool SetFullScreen(HWND hwnd, bool fullScreen) override;
    bool AllowsStep(const DisplayDevice& device, int step) override;
    bool AllowsFullScreenDepth(const DisplayDevice& device, int bitsPerPixel) override;
    bool AllowsSurface(const DisplayDevice& device) override;
    int PitchPadding(const DisplayDevice& device) override;
    LockResult BeginLock(const Surface& surface) override;
    bool IsLost(const Surface& surface) override;
    bool Describes(const Surface& surface) override;
    bool HasScreenDC() override;
    int ScreenBitCount(const PixelFormat& mode) override;
    void Forget(const void* deviceOrSurface) override;

  private:
    struct Faults
    {
        bool createFails = false;
        int pitchPadding = 0;
        int refused = 0;
        std::set<int> refusedDepths;
        bool lost = false;
        bool lockFails = false;
        int stillDrawing = 0;
        bool descFails = false;
    };
    Faults Of(const void* key) const;

    mutable std::mutex m_lock;
    std::map<const void*, Faults> m_faults;
    bool m_bAvailable = true;
    bool m_bEmulationRefused = false;
    bool m_bDefaultDriverRefused = false;
    int m_nScreenBits = -1;
    bool m_bScreenDC = true;
};

} // namespace platform
