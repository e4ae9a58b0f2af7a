#pragma once

#include "input/CDirectInput.h"
#include "input/CJoyStick.h"
#include "input/CVirtualKey.h"

// The game's keys: the kit's virtual keys fed by the keyboard and a joystick
// with the game's fixed key map (keyboard by scan code, joystick inputs 0 up,
// 1 down, 2 left, 3 right, 4 and up buttons 1 and up):
//
//   0 Esc                  (ends the game)
//   1 keypad 8, Up         joystick up
//   2 keypad 2, Down       joystick down
//   3 keypad 4, Left       joystick left
//   4 keypad 6, Right      joystick right
//   5 Enter, keypad Enter, Z   button 1  (decide)
//   6 X                    button 2  (cancel)
//   7 C                    button 3
//   8 V, Space             button 4
//   9 F5                   button 5
//  10                      button 6
//  11                      button 7
//  12 F   13 A   14 S   15 D
//
// The joystick is told to use 8 buttons. A playback override (off unless a
// recorded-input player switches it on) answers the game's key queries from
// sixteen override bytes, one per virtual key 0 to 15, instead of the
// devices; the loop clears the bytes every frame with ResetState.
//
// IsVKeyDown and IsVKeyPushed are not virtual in the kit: the override
// answers only callers that hold a CMyKey (the game's scenes); the kit's
// scenario engine, which holds a CVirtualKey, always reads the devices.
class CMyKey : public CVirtualKey
{
  public:
    static constexpr int kOverrideKeys = 16;
    static constexpr int kJoyStickButtons = 8;
    // Device kinds of BindKey.
    static constexpr int kKeyboard = 0;
    static constexpr int kJoyStick = 1;

    // noKeyboard 0: the keyboard is added with its bindings; the joystick is
    // always added. The second argument has no effect.
    explicit CMyKey(int noKeyboard = 0, int reserved = 0);
    ~CMyKey() override;

    // With the override on: override byte n (false outside 0 to 15); else the
    // devices (held now, or pressed in this poll).
    bool IsVKeyDown(int n);
    bool IsVKeyPushed(int n);
    // Pressed in this poll, from the devices whatever the override.
    bool IsVKeyPushed(int n, bool useOverride);

    // Clears the sixteen override bytes.
    void ResetState();
    // Binds a keyboard code (kind 0) or a joystick input (kind 1) to the
    // virtual key; other kinds do nothing.
    void BindKey(int virtualKey, int kind, int code);

    // The playback override, for a recorded-input player.
    void SetOverride(bool on) { m_bOverride = on; }
    bool IsOverride() const { return m_bOverride; }
    void SetOverrideKey(int n, bool down);

    bool IsKeyboardUsed() const { return m_bUseKeyboard; }
    bool IsJoyStickUsed() const { return m_bUseJoyStick; }

  private:
    CMyKey(const CMyKey&) = delete;
    CMyKey& operator=(const CMyKey&) = delete;

    static bool IsOverrideKey(int n) { return n >= 0 && n < kOverrideKeys; }

    CDirectInput m_keyboard;
    CJoyStick m_joyStick;
    bool m_bUseKeyboard;
    bool m_bUseJoyStick;
    bool m_bOverride;
    BYTE m_abyOverride[kOverrideKeys];
};
