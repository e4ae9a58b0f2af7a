#pragma once

#include "game/trial/CTrialButton.h"
#include "game/trial/IShake.h"

// The press button (factory type 15): a push presses the witness (the
// scenario draw's OnPress (0, 0), sound effect 1) and, ten frames later,
// makes the lawyer's "wait" bubble at (32, 25) with start delay 5 and life
// time 50.
class CObjectShake : public CTrialButton, public IShake
{
  public:
    CObjectShake();

    // Where the adventure scene makes it.
    static constexpr POINT kBasePos = {4, -76};

    void OnInit() override;
    void OnDraw() override { CTrialButton::OnDraw(); }
    void OnMove() override { CTrialButton::OnMove(); }
    void SetVisible(bool v) override { visible = v; }
    bool IsVisible() override { return visible; }
    void Show() override { ShowButton(); }
    void Hide() override { HideButton(); }
    bool IsShown() override { return shown; }

    int GetBubbleCountdown() const { return bubbleCountdown; }

  protected:
    void OnPush() override;
    void AfterPushTest() override;

  private:
    int bubbleCountdown;
    int bubbleAt;
};
