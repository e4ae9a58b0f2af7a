#pragma once

#include "app/CWinHook.h"
#include "input/CKeyBase.h"

#include <memory>

namespace platform {
class KeyboardDevice;
}

// The keyboard as a key device. Key numbers are the keyboard's scan codes
// (1 Esc, 28 Enter, 57 Space, 200 Up, 208 Down, 203 Left, 205 Right ...; see
// platform/input/KeyScanCodes.h); a key is down while bit 7 of its byte is set.
// The device follows the application window's focus: while the window is
// inactive every key reads as up, and the window's activation (through its
// hook) or the next poll takes the device back.
class CDirectInput : public CKeyBase, public CWinHook
{
  public:
    CDirectInput();
    ~CDirectInput() override;

    // 0 read, 1 not read (no device, or it could not be taken back: every
    // key then reads as up).
    int GetKeyState() override;
    bool IsKeyDown(int key) override;
    bool IsKeyPushed(int key) override;

    // Makes the device anew: 0, or 7 (no device), 8 (format refused), 9 (the
    // window refused), with the message logged.
    int InitDevice();
    void ReleaseDevice();

    // Takes the device back when the application becomes active; always 0.
    LRESULT WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) override;

  private:
    std::unique_ptr<platform::KeyboardDevice> m_lpDevice;
    bool m_bAcquired;
};
