/*
 * Draws a row of four buttons and turns a click on one into a scenario jump. Each move step finds
 * the button under the mouse, acts on a push unless a slide is running, and only then advances the
 * slide. Drawing shares one label sprite and rebinds it to each button's label in turn.
 */
#include "game/trial/CObjectQuest.h"

#include "game/trial/ITrialHost.h"
#include "game/trial/TrialDraw.h"

namespace {
constexpr int kBodyMotion = 15;
constexpr int kShadowMotion = 16;
constexpr int kFirstLabel = 9;
} // namespace

CObjectQuest::CObjectQuest() : hover(-1) {}

void CObjectQuest::OnInit()
{
    CTrialPanel::OnInit();
    IObjectOwner* owner = GetOutClass();
    // The object's own sprite is bound only when the window set checks out; the other sprites are
    // bound regardless.
    if (trial::CheckSpriteSet(owner, trial::kSetFixWindow, "CObjectQuest", "SPRITE_FIXWINDOW"))
        BindSprite(trial::kSetFixWindow, kBodyMotion);
    trial::CheckSpriteSet(owner, trial::kSetFixText, "CObjectQuest", "SPRITE_FIXTEXT");
    trial::BindMotion(body, owner, trial::kSetFixWindow, kBodyMotion);
    trial::BindMotion(shadow, owner, trial::kSetFixWindow, kShadowMotion);
    trial::BindMotion(label, owner, trial::kSetFixText, kFirstLabel);
    hover = -1;
    layerKey = 3;
}

RECT CObjectQuest::GetButtonRect(int i)
{
    int w = 0;
    int h = 0;
    trial::FrameSize(body, w, h);
    const int left = x + kButtonPitch * i;
    // Example: button 1 with a 150 x 60 body at (4, -76) starts at left 162, giving {170, -68,
    // 304, -24}.
    return RECT{left + kHitInset, y + kHitInset, left + w - kHitInset, y + h - kHitInset};
}

void CObjectQuest::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    hover = -1;
    const trial::MouseState mouse = trial::ReadMouse(GetOutClass());
    for (int i = 0; i < kButtons; ++i) {
        const RECT r = GetButtonRect(i);
        if (!trial::Inside(mouse.x, mouse.y, r.left, r.top, r.right - r.left, r.bottom - r.top)) continue;
        hover = i;
        // A hovered button still moves by 4 during a slide; only the push is ignored.
        if (mouse.push && !IsSliding()) {
            if (scenarioDraw != nullptr) scenarioDraw->JumpSpeakingOther(2, i);
            PlaySE(1);
            trial::TakePush(GetOutClass());
        }
    }
    StepSlide();
}

void CObjectQuest::OnDraw()
{
    if (!visible) return;
    IObjectOwner* owner = GetOutClass();
    for (int i = 0; i < kButtons; ++i) {
        const int shift = i == hover ? 4 : 0;
        const int bx = x + kButtonPitch * i + shift;
        const int by = y + shift;
        trial::BindMotion(label, owner, trial::kSetFixText, kFirstLabel + i);
        trial::DrawShadow(shadow, bx + 4, by + 8);
        trial::DrawBody(body, bx, by);
        trial::DrawLabel(label, bx + 20, by + 12);
    }
}
