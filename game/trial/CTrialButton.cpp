/*
 * Builds a sliding panel button. OnInit binds the body, shadow and label sprites. OnMove tests the
 * left push against the body rectangle and lets the subclass react through OnPush and
 * AfterPushTest. It then steps the slide.
 */
#include "game/trial/CTrialButton.h"

#include "game/trial/TrialDraw.h"

namespace {
constexpr int kBodyMotion = 13;
constexpr int kShadowMotion = 14;
} // namespace

CTrialButton::CTrialButton(int label, const char* cls) : labelMotion(label), className(cls) {}

void CTrialButton::OnInit()
{
    CTrialPanel::OnInit();
    IObjectOwner* owner = GetOutClass();
    // The object's own sprite becomes the body motion only when the fixed-window set loaded. The
    // extra sprites are bound either way, and they draw nothing when their set is missing.
    if (trial::CheckSpriteSet(owner, trial::kSetFixWindow, className, "SPRITE_FIXWINDOW"))
        BindSprite(trial::kSetFixWindow, kBodyMotion);
    trial::CheckSpriteSet(owner, trial::kSetFixText, className, "SPRITE_FIXTEXT");
    trial::BindMotion(body, owner, trial::kSetFixWindow, kBodyMotion);
    trial::BindMotion(shadow, owner, trial::kSetFixWindow, kShadowMotion);
    trial::BindMotion(label, owner, trial::kSetFixText, labelMotion);
    layerKey = 3;
}

RECT CTrialButton::GetPushRect()
{
    int w = 0;
    int h = 0;
    trial::FrameSize(body, w, h);
    return RECT{x + 8, y + 8, x + 8 + w, y + 8 + h};
}

void CTrialButton::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    const trial::MouseState mouse = trial::ReadMouse(GetOutClass());
    const RECT r = GetPushRect();
    if (mouse.push && !IsSliding() &&
        trial::Inside(mouse.x, mouse.y, r.left, r.top, r.right - r.left, r.bottom - r.top)) {
        OnPush();
        // The push is taken after OnPush so that later objects and the page input do not act on
        // the same click in this frame.
        trial::TakePush(GetOutClass());
    }
    AfterPushTest();
    if (StepSlide()) visible = false;
}

void CTrialButton::OnDraw()
{
    if (!visible) return;
    trial::DrawShadow(shadow, x + 8, y + 8);
    trial::DrawBody(body, x, y);
    trial::DrawLabel(label, x + 20, y + 12);
}

void CTrialButton::ShowButton()
{
    visible = true;
    StartSlideIn();
}
