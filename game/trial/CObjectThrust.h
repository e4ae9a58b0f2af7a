#pragma once

#include "game/trial/CTrialButton.h"
#include "game/trial/IThrust.h"

// The present button (factory type 16): a push opens the court record for
// presenting (the scenario draw's CourtRecordCommand (0, 0)) and plays sound
// effect 1.
class CObjectThrust : public CTrialButton, public IThrust
{
  public:
    CObjectThrust();

    // Where the adventure scene makes it.
    static constexpr POINT kBasePos = {466, -76};

    void OnDraw() override { CTrialButton::OnDraw(); }
    void OnMove() override { CTrialButton::OnMove(); }
    void SetVisible(bool v) override { visible = v; }
    bool IsVisible() override { return visible; }
    void Show() override { ShowButton(); }
    void Hide() override { HideButton(); }
    bool IsShown() override { return shown; }

  protected:
    void OnPush() override;
};
