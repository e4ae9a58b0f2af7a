#pragma once

#include "platform/Types.h"

// A joystick implementation behind CJoyStick. Keys: 0 up, 1 down, 2 left,
// 3 right, 4 + i button i (i below the button count); a key is down while its
// byte is non-zero. Button counts run from 0 to kMaxButtons.
class IJoyStick
{
  public:
    static constexpr int kMaxButtons = 32;

    IJoyStick();
    virtual ~IJoyStick() = default;

    // Polls: 0 read, 1 not present (or not acquired), 2 read failed.
    virtual int GetKeyState() = 0;
    // Clears both key buffers.
    virtual void ResetKey() = 0;
    virtual bool IsKeyDown(int key);
    virtual bool IsKeyPushed(int key);
    virtual BYTE* GetKeyBuffer();
    // 0, or 1 when the count is refused (outside 0 ... kMaxButtons).
    virtual int SetButtonMax(int count) = 0;
    virtual int GetButtonMax() = 0;
    virtual int SelectJoyStick(int type) = 0;
    virtual bool IsPresent() = 0;

    static bool IsButtonCount(int count) { return count >= 0 && count <= kMaxButtons; }

  protected:
    void ClearBuffers();
    BYTE* CurrentBuffer() { return m_byKey[m_nCurrent]; }
    void SwitchBuffer() { m_nCurrent ^= 1; }

    int m_nCurrent;
    BYTE m_byKey[2][256];
};
