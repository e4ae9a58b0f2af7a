#include "game/input/CMyKey.h"

#include <cstring>

namespace {

struct SBinding
{
    int virtualKey;
    int code;
};

// Keyboard scan codes.
constexpr SBinding kKeyboardMap[] = {
    {0, 1},                                 // Esc
    {1, 72},  {1, 200},                     // keypad 8, Up
    {2, 80},  {2, 208},                     // keypad 2, Down
    {3, 75},  {3, 203},                     // keypad 4, Left
    {4, 77},  {4, 205},                     // keypad 6, Right
    {5, 28},  {5, 156}, {5, 44},            // Enter, keypad Enter, Z
    {6, 45},                                // X
    {7, 46},                                // C
    {8, 47},  {8, 57},                      // V, Space
    {9, 63},                                // F5
    {12, 33}, {13, 30}, {14, 31}, {15, 32}, // F, A, S, D
};

// Joystick inputs: 0-3 the stick, 4 and up the buttons.
constexpr SBinding kJoyStickMap[] = {
    {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}, {11, 10},
};

} // namespace

CMyKey::CMyKey(int noKeyboard, int /*reserved*/)
    : m_bUseKeyboard(noKeyboard == 0), m_bUseJoyStick(true), m_bOverride(false), m_abyOverride{}
{
    if (m_bUseKeyboard) {
        AddDevice(&m_keyboard);
        for (const SBinding& b : kKeyboardMap)
            BindKey(b.virtualKey, kKeyboard, b.code);
    }
    if (m_bUseJoyStick) {
        AddDevice(&m_joyStick);
        m_joyStick.SetButtonMax(kJoyStickButtons);
        for (const SBinding& b : kJoyStickMap)
            BindKey(b.virtualKey, kJoyStick, b.code);
    }
}

CMyKey::~CMyKey()
{
    // The key map refers to the devices, which go first.
    ClearKeyMap();
    ClearDevice();
}

bool CMyKey::IsVKeyDown(int n)
{
    if (m_bOverride) return IsOverrideKey(n) && m_abyOverride[n] != 0;
    return CVirtualKey::IsVKeyDown(n);
}

bool CMyKey::IsVKeyPushed(int n)
{
    if (m_bOverride) return IsOverrideKey(n) && m_abyOverride[n] != 0;
    return CVirtualKey::IsVKeyPushed(n);
}

bool CMyKey::IsVKeyPushed(int n, bool useOverride)
{
    return useOverride ? IsVKeyPushed(n) : CVirtualKey::IsVKeyPushed(n);
}

void CMyKey::ResetState()
{
    std::memset(m_abyOverride, 0, sizeof m_abyOverride);
}

void CMyKey::BindKey(int virtualKey, int kind, int code)
{
    if (kind == kKeyboard)
        AddKey(virtualKey, &m_keyboard, code);
    else if (kind == kJoyStick)
        AddKey(virtualKey, &m_joyStick, code);
}

void CMyKey::SetOverrideKey(int n, bool down)
{
    if (IsOverrideKey(n)) m_abyOverride[n] = down ? 1 : 0;
}
