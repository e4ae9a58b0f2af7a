#pragma once

// A joystick that exists only in software (SDL's virtual joysticks), for
// tests of the joystick code without hardware. It is attached on
// construction, after any joystick already attached, and detached on
// destruction or by Detach.
namespace platform {

class VirtualJoystick
{
  public:
    VirtualJoystick(int axes, int buttons);
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    // false when SDL could not attach it.
    bool IsValid() const { return m_joystick != nullptr; }
    // value in SDL's range -32768 ... 32767.
    void SetAxis(int axis, int value);
    void SetButton(int button, bool down);
    void Detach();

  private:
    void* m_joystick = nullptr;
    int m_instance = -1;
    bool m_started = false;
};

} // namespace platform
