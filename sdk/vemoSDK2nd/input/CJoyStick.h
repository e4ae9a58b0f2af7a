#pragma once

#include "input/CKeyBase.h"

#include <memory>

class IJoyStick;

// A joystick as a key device (keys 0 up, 1 down, 2 left, 3 right, 4 + i
// button i). The implementation is chosen by the joystick type and made on
// the first poll:
//   0, 1   the system's numbered joystick 0 or 1
//   2      numbered joystick 0 when it answers, else 1 (the default)
//   3 - 18 joystick number type - 2 of the input service's enumeration
//   19     none
// Changing the type drops the implementation, the next poll makes the new
// one. A type that cannot be made is logged once until the type changes.
class CJoyStick : public CKeyBase
{
  public:
    CJoyStick();
    ~CJoyStick() override;

    // -1 when no implementation could be made or none is present at its
    // making; else the implementation's result (0 read, 1 not present, 2 read
    // failed).
    int GetKeyState() override;
    bool IsKeyDown(int key) override;
    bool IsKeyPushed(int key) override;
    // Null without an implementation.
    BYTE* GetKeyBuffer() override;

    virtual void ResetKey();
    // Buttons 0 ... 32 (default 2): stored and handed on (its result, 0
    // without an implementation); 1 and nothing changed for other counts.
    virtual int SetButtonMax(int count);
    virtual int GetButtonMax();
    // Stores the type and drops the implementation; 0.
    virtual int SelectJoyStick(int type);

  private:
    // 0 made and present, 1 cannot be made, 2 none or not present.
    int CreateJoyStick();

    int m_nButtonMax;
    int m_nType;
    std::unique_ptr<IJoyStick> m_lpJoyStick;
    bool m_bCreateFailureLogged;
};
