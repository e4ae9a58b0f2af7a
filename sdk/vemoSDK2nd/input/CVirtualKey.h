#pragma once

#include "input/SVirtualKeyEntry.h"
#include "util/SOwnedPtr.h"

#include <vector>

class CKeyBase;

// Virtual keys 0 ... 87 (game actions), each bound to any number of keys of
// any key devices: down when any binding is down, pushed when any was pushed
// in this poll. Once per frame Input polls every device (each exactly once);
// ResetKey makes every virtual key read as up until the next Input.
// Devices beyond the 16 slots and virtual keys outside 0 ... 87 are refused.
class CVirtualKey
{
  public:
    static constexpr int kMaxDevices = 16;
    static constexpr int kVirtualKeys = 88;

    CVirtualKey();
    virtual ~CVirtualKey();

    void ClearDevice();
    // false (and nothing stored) when the 16 slots are taken.
    bool AddDevice(CKeyBase* device);
    // Null outside the slots in use.
    CKeyBase* GetDevice(int index) const;
    int GetDeviceCount() const { return m_nDeviceCount; }

    void Input();
    void ResetKey();

    void ClearKeyMap();
    // false (and nothing bound) for a virtual key outside 0 ... 87.
    bool AddKey(int virtualKey, CKeyBase* device, int key);

    bool IsVKeyDown(int virtualKey);
    bool IsVKeyPushed(int virtualKey);

  private:
    static bool IsVirtualKey(int virtualKey) { return virtualKey >= 0 && virtualKey < kVirtualKeys; }

    int m_nDeviceCount;
    CKeyBase* m_lpDevice[kMaxDevices];
    std::vector<std::vector<SOwnedPtr<SVirtualKeyEntry>>> m_keyMap;
    bool m_bResetKey;
};
