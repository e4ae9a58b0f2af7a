#pragma once

#include "input/CMouseEx.h"

// The game's mouse: the kit's mouse latched once per frame, with a playback
// override (off unless a recorded-input player switches it on) that answers
// the position and button queries from an override position and override
// buttons instead of the latched ones. The raw button queries always answer
// the latched buttons. The kit's ResetButton clears the override buttons too
// (through ResetPushed, the step it calls).
class CMyMouse : public CMouseEx
{
  public:
    CMyMouse() = default;

    // The kit's snapshot; a press whose push was taken ends when the button
    // is seen up.
    int Update() override;
    int GetXY(int& x, int& y) override;
    bool IsRButton() override;
    bool IsLButton() override;
    void GetPushedButtons(bool& left, bool& right) override;
    void ResetPushed() override;
    // With the override on, only the override position moves; 0.
    int SetXY(int x, int y) override;

    bool IsRButtonRaw() { return CMouseEx::IsRButton(); }
    bool IsLButtonRaw() { return CMouseEx::IsLButton(); }
    // 0.
    int SetOverrideButtons(bool left, bool right);

    // The left push of this frame has been acted on: IsLPush and the
    // latched GetPushedButtons report no left push for the rest of the frame,
    // so a click that chose something does not also reach what looks at the
    // mouse after it (the page under a button). The button stays down: held
    // on, it is no new push in the next frame either; it pushes again only
    // after it has been let go, and until then it does not count as held
    // either (IsLButton answers false), so holding the button that chose
    // something does not go on to turn pages the way a held click on the
    // page does. The override's buttons are levels, not pushes, and are
    // left as they are.
    void TakePush();

    // The playback override, for a recorded-input player.
    void SetOverride(bool on) { m_bOverride = on; }
    bool IsOverride() const { return m_bOverride; }

  private:
    bool m_bOverride = false;
    // The left button's present press had its push taken.
    bool m_bLPushTaken = false;
    int m_nOverrideX = 0;
    int m_nOverrideY = 0;
    bool m_bOverrideLButton = false;
    bool m_bOverrideRButton = false;
};
