#pragma once

class ICDirectInput;

// The process-wide holder of the shared ICDirectInput and the count of its
// users (keyboards, the joystick enumerator, DirectInput joysticks). The
// first user makes the object, the last one deletes it; an object still held
// when the process ends is deleted then. Main thread only.
class CDirectInputHolder
{
  public:
    static void AddUser();
    static void RemoveUser();
    // Null while there is no user.
    static ICDirectInput* Get();
    static int GetUserCount();
};
