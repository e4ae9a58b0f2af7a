/*
 * Maps each virtual key to a list of device-and-key bindings, and answers a virtual key by asking
 * the bound devices' own key tables. Devices are kept as raw pointers and are polled only by
 * Input. A bound device that was not added through AddDevice is therefore never polled here and
 * answers from whatever its last poll left.
 */
#include "input/CVirtualKey.h"

#include "input/CKeyBase.h"

CVirtualKey::CVirtualKey() : m_nDeviceCount(0), m_lpDevice{}, m_keyMap(kVirtualKeys), m_bResetKey(false)
{
    ClearDevice();
    ClearKeyMap();
}

CVirtualKey::~CVirtualKey()
{
    ClearKeyMap();
}

void CVirtualKey::ClearDevice()
{
    // Only the count is reset; bindings in the key map still point at the old devices.
    m_nDeviceCount = 0;
}

bool CVirtualKey::AddDevice(CKeyBase* device)
{
    if (m_nDeviceCount >= kMaxDevices) return false;
    m_lpDevice[m_nDeviceCount++] = device;
    return true;
}

CKeyBase* CVirtualKey::GetDevice(int index) const
{
    if (index < 0 || index >= m_nDeviceCount) return nullptr;
    return m_lpDevice[index];
}

void CVirtualKey::Input()
{
    // The reset flag lasts until the next Input, so a ResetKey call silences every virtual key for
    // the rest of that frame.
    m_bResetKey = false;
    for (int i = 0; i < m_nDeviceCount; ++i)
        m_lpDevice[i]->GetKeyState();
}

void CVirtualKey::ResetKey()
{
    m_bResetKey = true;
}

void CVirtualKey::ClearKeyMap()
{
    for (auto& list : m_keyMap)
        list.clear();
}

bool CVirtualKey::AddKey(int virtualKey, CKeyBase* device, int key)
{
    if (!IsVirtualKey(virtualKey)) return false;
    SVirtualKeyEntry* entry = new SVirtualKeyEntry{device, key};
    if (entry == nullptr) return false;
    // Duplicate bindings are kept; a virtual key is down as soon as any one of them is.
    m_keyMap[virtualKey].push_back(SOwnedPtr<SVirtualKeyEntry>(entry, true));
    return true;
}

bool CVirtualKey::IsVKeyDown(int virtualKey)
{
    if (m_bResetKey || !IsVirtualKey(virtualKey)) return false;
    for (const auto& entry : m_keyMap[virtualKey])
        if (entry->device->IsKeyDown(entry->key)) return true;
    return false;
}

bool CVirtualKey::IsVKeyPushed(int virtualKey)
{
    if (m_bResetKey || !IsVirtualKey(virtualKey)) return false;
    for (const auto& entry : m_keyMap[virtualKey])
        if (entry->device->IsKeyPushed(entry->key)) return true;
    return false;
}
