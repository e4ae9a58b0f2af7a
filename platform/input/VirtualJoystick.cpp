/*
 * Wraps one SDL virtual joystick. The constructor takes the joystick subsystem through
 * AcquireJoystick, attaches a device with the requested axes and buttons, and opens it. The
 * setters push values through the open handle. Detach closes the handle and removes the device by
 * the instance id recorded at attach time.
 */
#include "platform/input/VirtualJoystick.h"

#include "platform/Sdl.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

VirtualJoystick::VirtualJoystick(int axes, int buttons)
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Remembers whether AcquireJoystick succeeded, so that the destructor calls ReleaseJoystick
    // only in that case.
    m_started = AcquireJoystick();
    if (!m_started) return;
    SDL_JoystickEventState(SDL_IGNORE);
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, axes, buttons, 0);
    if (index < 0) return;
    m_instance = SDL_JoystickGetDeviceInstanceID(index);
    m_joystick = SDL_JoystickOpen(index);
    // A device that attached but could not be opened is detached again at once, so IsValid stays
    // false.
    if (m_joystick == nullptr) SDL_JoystickDetachVirtual(index);
}

VirtualJoystick::~VirtualJoystick()
{
    Detach();
    if (m_started) ReleaseJoystick();
}

void VirtualJoystick::SetAxis(int axis, int value)
{
    if (m_joystick == nullptr) return;
    SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(m_joystick), axis,
                               static_cast<Sint16>(std::clamp(value, -32768, 32767)));
}

void VirtualJoystick::SetButton(int button, bool down)
{
    if (m_joystick == nullptr) return;
    SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(m_joystick), button, down ? 1 : 0);
}

void VirtualJoystick::Detach()
{
    if (m_joystick == nullptr) return;
    SDL_JoystickClose(static_cast<SDL_Joystick*>(m_joystick));
    m_joystick = nullptr;
    // Device indexes shift as joysticks come and go, so the device is looked up again by its
    // instance id rather than by the index it was attached at.
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == m_instance) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
    SDL_JoystickUpdate();
}

} // namespace platform
