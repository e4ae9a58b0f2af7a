/*
 * Reads a numbered system joystick through the input backend. InitCaps finds the joystick and
 * derives four direction thresholds from its axis ranges. GetKeyState then turns one position read
 * into direction and button bytes in the alternating key buffers. A joystick that did not answer
 * at InitCaps stays not present until SelectJoyStick looks again.
 */
#include "input/CWIN32JoyStick.h"

#include "platform/input/InputBackend.h"

#include <algorithm>
#include <cstdint>

namespace {
constexpr int kTypeNone = 19;

// (far + 2 near) / 3: the edge of the outer third of [near, far] on near's side.
UINT Third(UINT nearEnd, UINT farEnd)
{
    // 64-bit arithmetic keeps the weighted sum from overflowing; near 0 and far 65535 give 21845,
    // while near 65535 and far 0 give 43690.
    return static_cast<UINT>((std::uint64_t{farEnd} + 2 * std::uint64_t{nearEnd}) / 3);
}
} // namespace

// The count is clamped into 0 ... kMaxButtons here, while SetButtonMax refuses any count that
// IsButtonCount rejects.
CWIN32JoyStick::CWIN32JoyStick(int type, int buttonMax)
    : m_bPresent(false), m_uJoyStickId(0), m_nButtonMax(std::clamp(buttonMax, 0, kMaxButtons)), m_uLeft(0),
      m_uRight(0), m_uUp(0), m_uDown(0), m_nType(type)
{
    InitCaps();
}

int CWIN32JoyStick::InitCaps()
{
    m_bPresent = false;
    if (m_nType == kTypeNone) return 2;
    platform::InputBackend& backend = platform::GetInputBackend();
    // With no numbered joysticks at all, this returns 1 before the type is touched, so the type
    // keeps its value.
    if (backend.GetNumberedJoystickCount() == 0) return 1;

    platform::NumberedJoystickCaps caps{};
    bool found = false;
    if (m_nType == 0 || m_nType == 1) {
        m_uJoyStickId = static_cast<UINT>(m_nType);
        found = backend.GetNumberedJoystickCaps(m_uJoyStickId, &caps);
    } else if (m_nType == 2) {
        for (UINT id = 0; id < 2 && !found; ++id) {
            m_uJoyStickId = id;
            found = backend.GetNumberedJoystickCaps(id, &caps);
        }
    }
    if (!found) {
        // A type that finds nothing becomes none, so a later InitCaps returns 2 at once until
        // SelectJoyStick sets another type.
        m_nType = kTypeNone;
        return 2;
    }
    m_uLeft = Third(caps.xMin, caps.xMax);
    m_uRight = Third(caps.xMax, caps.xMin);
    m_uUp = Third(caps.yMin, caps.yMax);
    m_uDown = Third(caps.yMax, caps.yMin);

    platform::NumberedJoystickPos pos{};
    // A joystick whose capabilities were read but whose position cannot be read stays not present.
    if (!backend.GetNumberedJoystickPos(m_uJoyStickId, false, &pos)) return 2;
    m_bPresent = true;
    ClearBuffers();
    return 0;
}

int CWIN32JoyStick::GetKeyState()
{
    if (!m_bPresent) return 1;
    SwitchBuffer();
    platform::NumberedJoystickPos pos{};
    // The extended read is used only for more than 4 buttons; 4 or fewer use the basic call.
    if (!platform::GetInputBackend().GetNumberedJoystickPos(m_uJoyStickId, m_nButtonMax > 4, &pos)) return 2;
    BYTE* keys = CurrentBuffer();
    // Truncating to WORD keeps the position within 0 ... 65535, matching the thresholds; with
    // thresholds 21845 and 43690, x = 10000 sets left, while x = 32767 sets neither.
    const UINT x = static_cast<WORD>(pos.x);
    const UINT y = static_cast<WORD>(pos.y);
    // Each byte is 0 or 1, which fits the nonzero test CKeyBase uses for a key that is down.
    keys[0] = y < m_uUp;
    keys[1] = y > m_uDown;
    keys[2] = x < m_uLeft;
    keys[3] = x > m_uRight;
    for (int i = 0; i < m_nButtonMax; ++i)
        keys[4 + i] = (pos.buttons >> i) & 1;
    return 0;
}

void CWIN32JoyStick::ResetKey()
{
    ClearBuffers();
}

int CWIN32JoyStick::SetButtonMax(int count)
{
    if (!IsButtonCount(count)) return 1;
    m_nButtonMax = count;
    ClearBuffers();
    return 0;
}

int CWIN32JoyStick::SelectJoyStick(int type)
{
    m_nType = type;
    return InitCaps();
}
