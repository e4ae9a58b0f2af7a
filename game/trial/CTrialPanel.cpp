/*
 * Holds the shared slide state. StartSlideIn and StartSlideOut each set one 20-frame counter and
 * clear the other. StepSlide runs once per move step and moves the vertical offset 8 pixels in
 * that direction, clamped to 0..80.
 */
#include "game/trial/CTrialPanel.h"

#include <algorithm>

CTrialPanel::CTrialPanel() : scenarioDraw(nullptr), slideIn(0), slideOut(0), shown(false) {}

void CTrialPanel::OnInit()
{
    CObjectSimple::OnInit();
    SetDestroyOffScreen(false);
    visible = false;
    slideIn = 0;
    slideOut = 0;
    shown = false;
}

void CTrialPanel::StartSlideIn()
{
    slideIn = kSlideFrames;
    slideOut = 0;
    shown = true;
}

void CTrialPanel::StartSlideOut()
{
    slideIn = 0;
    slideOut = kSlideFrames;
    shown = false;
}

bool CTrialPanel::StepSlide()
{
    if (slideIn > 0) {
        --slideIn;
        SetOffset(offset.x, std::min(offset.y + kSlideStep, kSlideDepth));
    }
    if (slideOut > 0) {
        --slideOut;
        SetOffset(offset.x, std::max(offset.y - kSlideStep, 0));
        // Returns true only on the frame the out counter reaches zero, so the caller hides the
        // panel once.
        return slideOut == 0;
    }
    return false;
}

void CTrialPanel::PlaySE(int no)
{
    if (IObjectOwner* owner = GetOutClass()) owner->PlaySE(no);
}
