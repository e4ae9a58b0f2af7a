#pragma once

#include "platform/window/Messages.h"
#include "platform/Types.h"

#include <cstdint>
#include <memory>
#include <vector>

// The input devices under the kit's keyboard and joysticks.
//
// An input service is reached in steps that can each fail (the kit reports
// every step with a code of its own); a service then makes the keyboard and
// the joysticks it enumerates. Beside it, numbered joysticks (0, 1, ...) are
// read by number without a service. The system's backend sits on SDL; tests
// install a backend of their own to reach every failure.
namespace platform {

enum class DeviceRead {
    Ok,
    Lost,   // the device stopped being acquired (the window lost the focus, the joystick went away)
    Failed, // not acquired, or any other failure
};

// The keyboard as a table of 256 key states: byte k is key number k (see
// KeyScanCodes.h), bit 7 set while the key is down.
class KeyboardDevice
{
  public:
    virtual ~KeyboardDevice() = default;
    // Asks for the state as 256 key bytes.
    virtual bool SetKeyTableFormat() = 0;
    // Ties the device to a window: it can be acquired only while that window
    // has the input focus.
    virtual bool SetWindow(HWND hwnd) = 0;
    virtual bool Acquire() = 0;
    virtual void Unacquire() = 0;
    virtual DeviceRead Read(BYTE* state256) = 0;
};

// A joystick of a service: two axes and up to 32 buttons.
struct JoystickState
{
    LONG x;
    LONG y;
    BYTE buttons[32]; // bit 7 set while down
};

struct JoystickCaps
{
    int axes;
    int buttons;
};

using JoystickId = std::int32_t;

class JoystickDevice
{
  public:
    virtual ~JoystickDevice() = default;
    // Switches to the form of the device that is polled before each read;
    // false when the device has none.
    virtual bool EnablePolling() = 0;
    virtual JoystickCaps GetCaps() = 0;
    // Asks for the state as a JoystickState.
    virtual bool SetStateFormat() = 0;
    virtual bool SetWindow(HWND hwnd) = 0;
    // The range of axis 0 (x) or 1 (y).
    virtual bool GetAxisRange(int axis, LONG* minimum, LONG* maximum) = 0;
    virtual bool Acquire() = 0;
    virtual void Unacquire() = 0;
    virtual void Poll() = 0;
    virtual DeviceRead Read(JoystickState* state) = 0;
};

class InputService
{
  public:
    virtual ~InputService() = default;
    // Readies a service made by the component route for the given interface
    // version; devices of a service that is not ready cannot be made.
    virtual bool Initialize(int version) = 0;
    // Null when it cannot be made.
    virtual std::unique_ptr<KeyboardDevice> CreateKeyboard() = 0;
    // The joysticks attached now, in a stable order.
    virtual std::vector<JoystickId> EnumerateJoysticks() = 0;
    virtual std::unique_ptr<JoystickDevice> CreateJoystick(JoystickId id) = 0;
};

// A numbered joystick's axis ranges and buttons.
struct NumberedJoystickCaps
{
    UINT xMin, xMax, yMin, yMax;
    UINT buttons;
};

struct NumberedJoystickPos
{
    UINT x, y;
    DWORD buttons; // bit i set while button i is down
};

class InputBackend
{
  public:
    virtual ~InputBackend() = default;

    // Whether the component services a service is made through can be used
    // by the calling thread.
    virtual bool ComponentsReady() = 0;
    // The component route: false when it failed; on success *out may still
    // be empty.
    virtual bool CreateServiceByComponent(std::unique_ptr<InputService>* out) = 0;
    // The library route, taken when the component route failed: load the
    // library, find its entry, make a ready service through it.
    virtual bool LoadServiceLibrary() = 0;
    virtual bool FindServiceEntry() = 0;
    virtual bool CreateServiceByEntry(int version, std::unique_ptr<InputService>* out) = 0;
    virtual void FreeServiceLibrary() = 0;

    // Numbered joysticks: how many numbers the driver serves (0: no driver);
    // the caps and the position of one, false when it does not answer. The
    // basic position holds 16 buttons, the extended one 32.
    virtual UINT GetNumberedJoystickCount() = 0;
    virtual bool GetNumberedJoystickCaps(UINT id, NumberedJoystickCaps* caps) = 0;
    virtual bool GetNumberedJoystickPos(UINT id, bool extended, NumberedJoystickPos* pos) = 0;
};

// The backend in use: the system's (SDL) unless a test installed another.
InputBackend& GetInputBackend();
// Installs a backend (null: the system's again); returns the previous one
// (null when it was the system's).
InputBackend* SetInputBackend(InputBackend* backend);

} // namespace platform
