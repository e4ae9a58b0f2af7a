#pragma once

#include "platform/input/InputBackend.h"

// The process-wide list of the joysticks the input service found attached:
// at most 16, in the service's order. Exactly one enumerator exists while a
// DirectInput joystick exists (the first one makes it, the last deletes it);
// it enumerates once, when it is made, so joysticks attached later are seen
// only by a later enumerator. Main thread only.
class CDirectInputJoyStick
{
  public:
    static constexpr int kMaxJoySticks = 16;

    struct SRecord
    {
        platform::JoystickId id;
        bool bValid;
    };

    CDirectInputJoyStick();
    virtual ~CDirectInputJoyStick();

    bool IsEnumerated() const { return m_bEnumerated; }

    // The list the last enumeration filled.
    static int GetCount();
    // Record 0 ... 15; null outside.
    static const SRecord* GetRecord(int index);

    // Counting of the enumerator's users.
    static void AddUser();
    static void RemoveUser();
    static CDirectInputJoyStick* Get();

  private:
    bool m_bEnumerated;
};
