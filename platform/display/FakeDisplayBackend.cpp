/*
 * Implements the test display backend: setters record faults per device or surface in one map
 * keyed by address, and the backend queries read them back under the same mutex. An entry is made
 * on the first set for an address and removed by Forget; an address without one answers as the SDL
 * backend would. Desktop format and full-screen switching go to the SDL backend unchanged.
 */
#include "platform/display/FakeDisplayBackend.h"

#include "platform/display/Surface.h"

namespace platform {

// Callers must already hold m_lock. A missing key yields default Faults without inserting one,
// unlike the operator[] the setters use.
FakeDisplayBackend::Faults FakeDisplayBackend::Of(const void* key) const
{
    auto it = m_faults.find(key);
    return it == m_faults.end() ? Faults{} : it->second;
}

void FakeDisplayBackend::SetAvailable(bool available)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bAvailable = available;
}

void FakeDisplayBackend::SetEmulationRefused(bool refused)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bEmulationRefused = refused;
}

void FakeDisplayBackend::SetDefaultDriverRefused(bool refused)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bDefaultDriverRefused = refused;
}

void FakeDisplayBackend::SetCreateFails(const DisplayDevice* device, bool fails)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults[device].createFails = fails;
}

void FakeDisplayBackend::SetPitchPadding(const DisplayDevice* device, int bytes)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults[device].pitchPadding = bytes;
}

void FakeDisplayBackend::SetRefused(const DisplayDevice* device, int steps)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // steps is a mask of DisplayDevice::RefusedStep values; for example 1 | 8 refuses both the
    // full-screen level and restoring the mode.
    m_faults[device].refused = steps;
}

void FakeDisplayBackend::SetRefusedDepth(const DisplayDevice* device, int bitsPerPixel, bool refused)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Refused depths form a set per device, so each depth is switched on or off on its own and
    // refusing one twice has no extra effect.
    if (refused)
        m_faults[device].refusedDepths.insert(bitsPerPixel);
    else
        m_faults[device].refusedDepths.erase(bitsPerPixel);
}

void FakeDisplayBackend::SetLost(const Surface* surface, bool lost)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults[surface].lost = lost;
}

void FakeDisplayBackend::SetLockFails(const Surface* surface, bool fails)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults[surface].lockFails = fails;
}

void FakeDisplayBackend::SetStillDrawing(const Surface* surface, int times)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // The next times lock attempts answer StillDrawing, one used up per attempt;
    // StillDrawingAnswersLeft reports how many remain.
    m_faults[surface].stillDrawing = times;
}

int FakeDisplayBackend::StillDrawingAnswersLeft(const Surface* surface) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Of(surface).stillDrawing;
}

void FakeDisplayBackend::SetDescFails(const Surface* surface, bool fails)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_faults[surface].descFails = fails;
}

void FakeDisplayBackend::SetScreenBitsOverride(int bitsPerPixel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nScreenBits = bitsPerPixel;
}

void FakeDisplayBackend::SetScreenDCAvailable(bool available)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_bScreenDC = available;
}

bool FakeDisplayBackend::DeviceAvailable()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bAvailable;
}

bool FakeDisplayBackend::EmulationRefused()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bEmulationRefused;
}

bool FakeDisplayBackend::DefaultDriverRefused()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bDefaultDriverRefused;
}

PixelFormat FakeDisplayBackend::DesktopFormat()
{
    // Not under m_lock: these two answers come from the SDL backend and no fault setting affects
    // them.
    return SdlDisplayBackend().DesktopFormat();
}

bool FakeDisplayBackend::SetFullScreen(HWND hwnd, bool fullScreen)
{
    return SdlDisplayBackend().SetFullScreen(hwnd, fullScreen);
}

bool FakeDisplayBackend::AllowsStep(const DisplayDevice& device, int step)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A step is refused when its bit is set in the device's mask.
    return (Of(&device).refused & step) == 0;
}

bool FakeDisplayBackend::AllowsFullScreenDepth(const DisplayDevice& device, int bitsPerPixel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Of(&device).refusedDepths.count(bitsPerPixel) == 0;
}

bool FakeDisplayBackend::AllowsSurface(const DisplayDevice& device)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return !Of(&device).createFails;
}

int FakeDisplayBackend::PitchPadding(const DisplayDevice& device)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Of(&device).pitchPadding;
}

LockResult FakeDisplayBackend::BeginLock(const Surface& surface)
{
    std::lock_guard<std::mutex> guard(m_lock);
    auto it = m_faults.find(&surface);
    // A surface with no faults recorded always locks.
    if (it == m_faults.end()) return LockResult::Ok;
    Faults& f = it->second;
    // Still-drawing answers come before lost or lock failure: with stillDrawing 2 and lost set,
    // the answers are StillDrawing, StillDrawing, then Failed.
    if (f.stillDrawing > 0) {
        --f.stillDrawing;
        return LockResult::StillDrawing;
    }
    return f.lost || f.lockFails ? LockResult::Failed : LockResult::Ok;
}

bool FakeDisplayBackend::IsLost(const Surface& surface)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return Of(&surface).lost;
}

bool FakeDisplayBackend::Describes(const Surface& surface)
{
    std::lock_guard<std::mutex> guard(m_lock);
    return !Of(&surface).descFails;
}

bool FakeDisplayBackend::HasScreenDC()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_bScreenDC;
}

int FakeDisplayBackend::ScreenBitCount(const PixelFormat& mode)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A negative override means none, and the mode's own bit count is reported.
    return m_nScreenBits >= 0 ? m_nScreenBits : mode.bitCount;
}

void FakeDisplayBackend::Forget(const void* deviceOrSurface)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Erasing the entry lets a later device or surface at the same address start without faults.
    m_faults.erase(deviceOrSurface);
}

} // namespace platform
