/*
 * Draws the testimony mark only while its blink counter runs forward. The counter is stepped once
 * per unpaused move step, so the mark flashes on and off.
 */
#include "game/trial/CObjectUnderTestimony.h"

#include "game/trial/TrialDraw.h"

CObjectUnderTestimony::CObjectUnderTestimony() : blink(0, 15, 1) {}

void CObjectUnderTestimony::OnInit()
{
    CObjectSimple::OnInit();
    IObjectOwner* owner = GetOutClass();
    trial::CheckSpriteSet(owner, trial::kSetFixWindow, "CObjectUnderTestimony", "SPRITE_FIXWINDOW");
    trial::BindMotion(mark, owner, trial::kSetFixWindow, 17);
    layerKey = 3;
    SetDestroyOffScreen(false);
    // Set and Reset restart the blink from the counter's start on every OnInit.
    blink.Set(0, 15, 1);
    blink.Reset();
}

void CObjectUnderTestimony::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    blink.Inc();
}

void CObjectUnderTestimony::OnDraw()
{
    if (!blink.IsGoingBack()) trial::DrawBody(mark, x, y);
}
