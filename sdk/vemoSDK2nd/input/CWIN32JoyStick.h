#pragma once

#include "input/IJoyStick.h"

// A numbered joystick of the system (type 0: number 0, type 1: number 1,
// type 2: number 0 when it answers, else number 1; 19: none). A direction is
// down while the position lies in the outer third of the axis range. Up to
// four buttons are read with the basic position call, more with the extended
// one.
class CWIN32JoyStick : public IJoyStick
{
  public:
    CWIN32JoyStick(int type, int buttonMax);

    // 0 found, 1 no joystick driver, 2 not found or not answering (a type
    // whose joystick does not answer becomes 19, none).
    int InitCaps();

    int GetKeyState() override;
    void ResetKey() override;
    int SetButtonMax(int count) override;
    int GetButtonMax() override { return m_nButtonMax; }
    // Stores the type and looks for the joystick again (InitCaps's result).
    int SelectJoyStick(int type) override;
    bool IsPresent() override { return m_bPresent; }

  private:
    bool m_bPresent;
    UINT m_uJoyStickId;
    int m_nButtonMax;
    UINT m_uLeft;
    UINT m_uRight;
    UINT m_uUp;
    UINT m_uDown;
    int m_nType;
};
