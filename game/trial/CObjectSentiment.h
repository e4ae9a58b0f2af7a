#pragma once

#include "game/scene/CSpriteEx.h"
#include "game/trial/CTrialPanel.h"
#include "game/trial/ISentiment.h"

// The sentiment gauge (factory type 17): `count` icons (fixed-window motion
// 18) every 48 pixels, on layer 2. Besides the slides of every panel it
// moves sideways: HideSub slides it 190 pixels to the left (32 a frame),
// ShowSub back.
class CObjectSentiment : public CTrialPanel, public ISentiment
{
  public:
    CObjectSentiment();

    // Where the adventure scene makes it.
    static constexpr POINT kBasePos = {396, -76};

    void OnInit() override;
    void OnMove() override;
    void OnDraw() override;
    void SetVisible(bool v) override { visible = v; }
    bool IsVisible() override { return visible; }
    void Show() override { StartSlideIn(); }
    void Hide() override { StartSlideOut(); }
    void ShowSub() override;
    void HideSub() override;
    bool IsAside() override { return subHide > 0 || (offset.x < 0 && subShow == 0); }
    bool IsShown() override { return shown; }
    void Inc() override;
    void Dec() override;
    int Get() override { return count; }
    void Set(int n) override;

    static constexpr int kMaxCount = 5;
    static constexpr int kIconPitch = 48;
    static constexpr int kSubStep = 32;
    static constexpr int kSubDepth = 190;

  private:
    CSpriteEx icon;
    int count;
    int subShow;
    int subHide;
};
