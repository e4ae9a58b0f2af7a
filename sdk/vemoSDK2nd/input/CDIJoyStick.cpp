/*
 * Drives one joystick through the platform input service and turns its position and buttons into a
 * byte array of key states. The constructor registers with the shared input holder and the
 * joystick list and hooks the window procedure, and then InitDI creates, configures and acquires
 * the device. The destructor undoes these steps in reverse order. GetKeyState retries InitDI
 * whenever no device is present, and SetButtonMax and SelectJoyStick only release the device, so
 * the next GetKeyState sets it up again. WndProc takes the device back when the application is
 * activated.
 */
#include "input/CDIJoyStick.h"

#include "app/AppWindow.h"
#include "log/CErrorLog.h"
#include "input/CDirectInputHolder.h"
#include "input/CDirectInputJoyStick.h"
#include "input/ICDirectInput.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kTypeNone = 19;
constexpr int kFirstType = 3;
constexpr UINT kKeyFirst = WM_KEYDOWN;
constexpr UINT kKeyLast = 0x0108;

// (far + 2 near) / 3: the edge of the outer third of [near, far] on near's side.
LONG Third(LONG nearEnd, LONG farEnd)
{
    // 64-bit arithmetic keeps 2 * near from overflowing LONG. Example: a range of 0..65535 gives a
    // left edge of 21845 and a right edge of 43690, so the middle third reads as centered.
    return static_cast<LONG>((std::int64_t{farEnd} + 2 * std::int64_t{nearEnd}) / 3);
}
} // namespace

CDIJoyStick::CDIJoyStick(int type, int buttonMax)
    : m_bPresent(false), m_nButtonMax(std::clamp(buttonMax, 0, kMaxButtons)), m_nLeft(0), m_nRight(0),
      m_nUp(0), m_nDown(0), m_nType(type), m_caps{0, 0}, m_bAcquired(false)
{
    CDirectInputHolder::AddUser();
    CDirectInputJoyStick::AddUser();
    AddWndProcHook(this);
    InitDI();
}

CDIJoyStick::~CDIJoyStick()
{
    ReleaseDevice();
    RemoveWndProcHook(this);
    CDirectInputJoyStick::RemoveUser();
    CDirectInputHolder::RemoveUser();
}

void CDIJoyStick::LogFailure(const std::string& message)
{
    // GetKeyState calls InitDI on every poll while no device is present, so a repeated failure is
    // logged once instead of on every call. The stored message is cleared on success or on a new
    // selection, so the next failure is logged again.
    if (message == m_strLastFailure) return;
    m_strLastFailure = message;
    Err.OutString(message);
}

int CDIJoyStick::InitDI()
{
    ReleaseDevice();
    m_bPresent = false;
    // With no joystick selected there is no retry and nothing is logged.
    if (m_nType == kTypeNone) return 2;
    m_nCurrent = 0;
    ClearBuffers();

    if (CDirectInputJoyStick::GetCount() == 0) {
        LogFailure("CDIJoyStick::Init ジョイスティックがない？");
        return 2;
    }
    ICDirectInput* shared = CDirectInputHolder::Get();
    platform::InputService* service = shared ? shared->GetDirectInput5() : nullptr;
    if (service == nullptr) return 2;

    // Types count from kFirstType: type 3 uses record 0 and is reported as JoyStickNumber 1.
    const CDirectInputJoyStick::SRecord* record = CDirectInputJoyStick::GetRecord(m_nType - kFirstType);
    if (record == nullptr || !record->bValid) {
        char message[96];
        std::snprintf(message, sizeof message, "CDIJoyStick::InitDI JoyStickNumber %d は存在しません",
                      m_nType - (kFirstType - 1));
        LogFailure(message);
        // Falling back to kTypeNone makes later InitDI calls return at once instead of looking up
        // the missing record again.
        m_nType = kTypeNone;
        return 2;
    }
    m_lpDevice = service->CreateJoystick(record->id);
    if (!m_lpDevice) {
        LogFailure("CDIJoyStick::InitDI CreateDeviceError");
        return 2;
    }
    // Each failing step after creation drops the device, so m_lpDevice is kept only once every
    // step has succeeded.
    if (!m_lpDevice->EnablePolling()) {
        m_lpDevice.reset();
        LogFailure("CDIJoyStick::InitDI IID_IDirectInputDevice2がQueryできない");
        return 2;
    }
    m_caps = m_lpDevice->GetCaps();
    if (!m_lpDevice->SetStateFormat()) {
        m_lpDevice.reset();
        LogFailure("DirectInputJoystickの初期化SetDataFormatに失敗");
        return 2;
    }
    if (!m_lpDevice->SetWindow(GetAppHWnd())) {
        m_lpDevice.reset();
        LogFailure("DirectInputJoystickの初期化SetCooperativeLevelに失敗");
        return 2;
    }
    // The range queries' results are not checked. minimum and maximum start at 0, so a failed
    // query gives edges of 0. Axis 0 sets the left and right edges, axis 1 the up and down edges.
    LONG minimum = 0, maximum = 0;
    m_lpDevice->GetAxisRange(0, &minimum, &maximum);
    m_nLeft = Third(minimum, maximum);
    m_nRight = Third(maximum, minimum);
    minimum = maximum = 0;
    m_lpDevice->GetAxisRange(1, &minimum, &maximum);
    m_nUp = Third(minimum, maximum);
    m_nDown = Third(maximum, minimum);

    m_bPresent = true;
    // A failed acquire still counts as present; reads then fail until WM_ACTIVATEAPP acquires the
    // device.
    m_bAcquired = m_lpDevice->Acquire();
    m_strLastFailure.clear();
    return 0;
}

void CDIJoyStick::ReleaseDevice()
{
    if (m_lpDevice) {
        m_lpDevice->Unacquire();
        m_lpDevice.reset();
    }
    m_bPresent = false;
    m_bAcquired = false;
}

int CDIJoyStick::GetKeyState()
{
    if (!m_bPresent) {
        InitDI();
        if (!m_bPresent) return 1;
    }
    SwitchBuffer();
    BYTE* keys = CurrentBuffer();
    platform::JoystickState state{};
    platform::DeviceRead read = platform::DeviceRead::Failed;
    if (m_bAcquired) {
        m_lpDevice->Poll();
        read = m_lpDevice->Read(&state);
        // A device that lost its acquisition is taken back once and read again.
        if (read == platform::DeviceRead::Lost && m_lpDevice->Acquire()) {
            m_lpDevice->Poll();
            read = m_lpDevice->Read(&state);
        }
    }
    // After a failed read m_bAcquired stays false, so later calls return 1 without touching the
    // device until WndProc reacquires it. The buffer is zeroed so that no key stays held.
    if (read != platform::DeviceRead::Ok) {
        m_bAcquired = false;
        std::memset(keys, 0, 256);
        return 1;
    }
    // Layout: 0 up, 1 down, 2 left, 3 right, then the buttons from 4 on; a pressed button is
    // stored as 0x80, not 1.
    keys[0] = state.y < m_nUp;
    keys[1] = state.y > m_nDown;
    keys[2] = state.x < m_nLeft;
    keys[3] = state.x > m_nRight;
    for (int i = 0; i < m_nButtonMax; ++i)
        keys[4 + i] = state.buttons[i] & 0x80;
    return 0;
}

void CDIJoyStick::ResetKey()
{
    ClearBuffers();
}

int CDIJoyStick::SetButtonMax(int count)
{
    if (!IsButtonCount(count)) return 1;
    m_nButtonMax = count;
    m_strLastFailure.clear();
    // Releasing clears m_bPresent, so the new count takes effect when GetKeyState next runs
    // InitDI.
    ReleaseDevice();
    return 0;
}

int CDIJoyStick::SelectJoyStick(int type)
{
    m_nType = type;
    m_strLastFailure.clear();
    ReleaseDevice();
    return 0;
}

LRESULT CDIJoyStick::WndProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    // Messages from WM_KEYDOWN through kKeyLast get 1, all others 0.
    if (uMsg >= kKeyFirst && uMsg <= kKeyLast) return 1;
    // The device is reacquired only on activation (wParam nonzero), and only when it exists but is
    // not acquired.
    if (uMsg == WM_ACTIVATEAPP && wParam != 0 && m_lpDevice && !m_bAcquired)
        m_bAcquired = m_lpDevice->Acquire();
    return 0;
}
