#pragma once

#include "game/scene/CSpriteEx.h"
#include "game/trial/CTrialPanel.h"
#include "game/trial/IQuest.h"

// The quest panel (factory type 20): four buttons every 158 pixels, each a
// body (fixed-window motion 15), its shadow (motion 16) and label 9 + i of
// the fixed-text set. The button under the mouse moves by 4; a push on it,
// while no slide runs, calls the scenario draw's JumpSpeakingOther (2, i)
// and plays sound effect 1. The hit areas are the bodies inset by 8 on every
// side. The object's size is the body's frame size; layer 3.
class CObjectQuest : public CTrialPanel, public IQuest
{
  public:
    CObjectQuest();

    // Where the adventure scene makes it.
    static constexpr POINT kBasePos = {4, -76};

    void OnInit() override;
    void OnMove() override;
    void OnDraw() override;
    void SetVisible(bool v) override { visible = v; }
    bool IsVisible() override { return visible; }
    void Show() override { StartSlideIn(); }
    void Hide() override { StartSlideOut(); }
    bool IsShown() override { return shown; }

    int GetHover() const { return hover; }
    // Button i's hit rectangle.
    RECT GetButtonRect(int index);

    static constexpr int kButtons = 4;
    static constexpr int kButtonPitch = 158;
    static constexpr int kHitInset = 8;

  private:
    CSpriteEx body;
    CSpriteEx shadow;
    CSpriteEx label;
    int hover;
};
