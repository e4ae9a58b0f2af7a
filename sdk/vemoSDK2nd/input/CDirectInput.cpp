/*
 * Keeps a keyboard device made from the service returned by GetDirectInput3, and reads its 256
 * scan-code bytes into the alternating key buffers once per poll. The constructor registers as a
 * holder user before making the device. The destructor releases the device before removing that
 * user, so the shared object is still there while the device exists. When the device is lost, the
 * window hook or the next poll takes it back.
 */
#include "input/CDirectInput.h"

#include "app/AppWindow.h"
#include "log/CErrorLog.h"
#include "input/CDirectInputHolder.h"
#include "input/ICDirectInput.h"

#include "platform/input/InputBackend.h"

#include <cstring>

CDirectInput::CDirectInput() : m_bAcquired(false)
{
    CDirectInputHolder::AddUser();
    ICDirectInput* shared = CDirectInputHolder::Get();
    if (shared == nullptr || shared->GetDirectInput3() == nullptr)
        Err.Out("CDirectInput ICDirectInput initialize error?");
    InitDevice();
}

CDirectInput::~CDirectInput()
{
    ReleaseDevice();
    CDirectInputHolder::RemoveUser();
}

int CDirectInput::InitDevice()
{
    // Releasing first drops any earlier device and unhooks, so a repeated call starts from no
    // device and no hook.
    ReleaseDevice();
    m_nCurrent = 0;
    ClearBuffers();

    ICDirectInput* shared = CDirectInputHolder::Get();
    platform::InputService* service = shared ? shared->GetDirectInput3() : nullptr;
    if (service) m_lpDevice = service->CreateKeyboard();
    if (!m_lpDevice) {
        Err.Out("DirectInputの初期化CreateDeviceに失敗");
        return 7;
    }
    if (!m_lpDevice->SetKeyTableFormat()) {
        m_lpDevice.reset();
        Err.Out("DirectInputの初期化SetDataFormatに失敗");
        return 8;
    }
    if (!m_lpDevice->SetWindow(GetAppHWnd())) {
        m_lpDevice.reset();
        Err.Out("DirectInputの初期化SetCooperativeLevelに失敗");
        return 9;
    }
    m_bAcquired = false;
    // The hook is added only once the device exists; an Acquire that fails here is retried by the
    // next poll or by the window's activation.
    AddWndProcHook(this);
    m_bAcquired = m_lpDevice->Acquire();
    return 0;
}

void CDirectInput::ReleaseDevice()
{
    RemoveWndProcHook(this);
    if (m_lpDevice) {
        m_lpDevice->Unacquire();
        m_lpDevice.reset();
    }
    m_bAcquired = false;
}

int CDirectInput::GetKeyState()
{
    if (!m_lpDevice) return 1;
    // Switching before reading keeps the last poll in the previous buffer, which IsKeyPushed
    // compares against.
    SwitchBuffer();
    BYTE* state = CurrentBuffer();
    if (!m_bAcquired) m_bAcquired = m_lpDevice->Acquire();
    if (m_bAcquired) {
        platform::DeviceRead read = m_lpDevice->Read(state);
        // A device that lost its acquisition is taken back once and read again.
        if (read == platform::DeviceRead::Lost && m_lpDevice->Acquire()) read = m_lpDevice->Read(state);
        if (read == platform::DeviceRead::Ok) return 0;
    }
    // Nothing read: every key up rather than stale keys held down.
    m_bAcquired = false;
    std::memset(state, 0, 256);
    return 1;
}

bool CDirectInput::IsKeyDown(int key)
{
    // Only bit 7 counts: a byte of 0x80 is down, while 0x01 is up.
    return IsKeyNumber(key) && (CurrentBuffer()[key] & 0x80) != 0;
}

bool CDirectInput::IsKeyPushed(int key)
{
    return IsKeyNumber(key) && (CurrentBuffer()[key] & 0x80) != 0 && (PreviousBuffer()[key] & 0x80) == 0;
}

LRESULT CDirectInput::WndProc(HWND, UINT uMsg, WPARAM wParam, LPARAM)
{
    // A nonzero wParam marks the application becoming active; a deactivation leaves the device
    // alone.
    if (uMsg == WM_ACTIVATEAPP && wParam != 0 && m_lpDevice && !m_bAcquired)
        m_bAcquired = m_lpDevice->Acquire();
    return 0;
}
