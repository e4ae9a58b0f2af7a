#pragma once

#include "app/CWinHook.h"
#include "input/IJoyStick.h"

#include "platform/input/InputBackend.h"

#include <memory>
#include <string>

// A joystick found by the input service's enumeration: type 3 ... 18 is
// joystick number type - 2 of the enumerator's list (CDirectInputJoyStick).
// The device is made on construction and again on the first poll after it
// was dropped (SetButtonMax, SelectJoyStick, a failure). It follows the
// application window's focus: it is taken back only by the window's
// activation. While one exists, its hook keeps the window's key messages
// from every later hook.
//
// A failure to make the device is logged once, until the joystick changes
// (type, button count) or is made; each poll still tries again.
class CDIJoyStick : public IJoyStick, public CWinHook
{
  public:
    CDIJoyStick(int type, int buttonMax);
    ~CDIJoyStick() override;

    // 0 ready, 2 not available.
    int InitDI();
    void ReleaseDevice();

    int GetKeyState() override;
    void ResetKey() override;
    int SetButtonMax(int count) override;
    int GetButtonMax() override { return m_nButtonMax; }
    int SelectJoyStick(int type) override;
    bool IsPresent() override { return m_bPresent; }

    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  private:
    void LogFailure(const std::string& message);

    bool m_bPresent;
    int m_nButtonMax;
    LONG m_nLeft;
    LONG m_nRight;
    LONG m_nUp;
    LONG m_nDown;
    int m_nType;
    std::unique_ptr<platform::JoystickDevice> m_lpDevice;
    platform::JoystickCaps m_caps;
    bool m_bAcquired;
    std::string m_strLastFailure;
};
