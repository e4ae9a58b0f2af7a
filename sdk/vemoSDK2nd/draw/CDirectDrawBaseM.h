#pragma once

#include <memory>

namespace platform {
class DisplayDevice;
}

// The screen's display device and whether it was set up for emulation only
// (drawing in ordinary memory, which is all the device here does). The
// emulation flag is cleared when the emulation-only driver was refused and
// the device runs on the default one.
class CDirectDrawBaseM
{
  public:
    // Initialize (emulation only) when the thread's component services can be
    // started; otherwise there is no device.
    explicit CDirectDrawBaseM(bool emulationOnly);
    virtual ~CDirectDrawBaseM();
    CDirectDrawBaseM(const CDirectDrawBaseM&) = delete;
    CDirectDrawBaseM& operator=(const CDirectDrawBaseM&) = delete;

    // Makes the device and starts it (emulation only first when asked, then
    // the default driver): 0, or 1 when it cannot be had or neither driver
    // starts (logged; no device then).
    int Initialize(bool emulationOnly);

    platform::DisplayDevice* Get() const { return m_lpDevice.get(); }
    bool IsEmulationOnly() const { return m_bEmulationOnly; }

  private:
    std::unique_ptr<platform::DisplayDevice> m_lpDevice;
    bool m_bEmulationOnly = false;
    bool m_bComStarted = false;
};
