#pragma once

#include "game/scene/CSpriteEx.h"
#include "game/trial/CTrialPanel.h"

// What the press and present buttons share: body (fixed-window motion 13),
// shadow (motion 14) and a label of the fixed-text set; the object's size is
// the body's frame size; layer 3. Show makes the button visible and slides
// it in; a finished slide out hides it. A left push inside the body's
// rectangle moved by (8, 8), while no slide runs, calls OnPush.
class CTrialButton : public CTrialPanel
{
  public:
    CTrialButton(int labelMotion, const char* className);

    void OnInit() override;
    void OnMove() override;
    void OnDraw() override;

    // The rectangle a push must fall strictly inside.
    RECT GetPushRect();

  protected:
    void ShowButton();
    void HideButton() { StartSlideOut(); }
    // After the simple object's step, before the push test.
    virtual void OnPush() = 0;
    // After the push test, before the slide (the press button's bubble).
    virtual void AfterPushTest() {}

  private:
    int labelMotion;
    const char* className;
    CSpriteEx body;
    CSpriteEx shadow;
    CSpriteEx label;
};
