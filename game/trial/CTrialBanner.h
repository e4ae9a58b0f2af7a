#pragma once

#include "game/object/CObjectSimple.h"
#include "game/scene/CSpriteEx.h"

// What the testimony and cross-examination banners share: two halves of the
// fixed-text set that fly in from the sides, meet on step 16 and leave in
// steps 41 to 56, and a caption shown from step 17 to step 40, with sound
// effect 21 on step 24 and 22 on step 52. The creator gives the banner a
// life time of 60, so it ends in its 61st step.
class CTrialBanner : public CObjectSimple
{
  public:
    // The halves' and the caption's motions of the fixed-text set, the
    // class name for the log, and whether the halves leave up and down
    // (else sideways, crossing each other).
    struct SLook
    {
        int leftMotion;
        int rightMotion;
        int captionMotion;
        const char* className;
        bool leaveVertically;
    };

    explicit CTrialBanner(const SLook& look);

    // Binds the three sprites; layer 3, no off-screen destruction.
    void OnInit() override;
    // The halves start off the screen: left at -640, right at 640.
    void OnStart() override;
    void OnMove() override;
    void OnDraw() override;

    // The halves' own offsets.
    POINT GetLeft() const { return {leftX, leftY}; }
    POINT GetRight() const { return {rightX, rightY}; }

    // Where the right half stands from the left one.
    static constexpr int kRightHalfX = 205;

  private:
    SLook look;
    CSpriteEx halves[2];
    CSpriteEx caption;
    int leftX;
    int leftY;
    int rightX;
    int rightY;
};
