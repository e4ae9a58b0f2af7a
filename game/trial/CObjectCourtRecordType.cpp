/*
 * Draws the tab above the court-record window and runs its present button. OnMove takes a mouse
 * push inside the button's rectangle and calls Present on the target window, but only when the
 * cursor mode is 1 to 3 and no slide runs; it then plays sound 1 and takes the push. Show and Hide
 * start 20-frame counters that move the vertical offset between 0 and 96. The pulse counter
 * supplies the glow's blend value. SetKind rebinds the label and restarts the pulse.
 */
#include "game/trial/CObjectCourtRecordType.h"

#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/TrialDraw.h"

#include <algorithm>

namespace {
constexpr int kSlideStep = 8;
// At 8 pixels a frame the depth is reached after 12 frames, so for the last 8 of the 20 frames the
// offset stays clamped.
constexpr int kSlideDepth = 96;

// Modes 1, 2 and 3 show and enable the present button; mode 0 (browse) and any other value hide
// it.
bool CanPresent(int mode)
{
    return mode >= 1 && mode <= 3;
}
} // namespace

CObjectCourtRecordType::CObjectCourtRecordType() : slideIn(0), slideOut(0), kind(0), cursorMode(0) {}

void CObjectCourtRecordType::OnInit()
{
    CObjectSimple::OnInit();
    IObjectOwner* owner = GetOutClass();
    trial::CheckSpriteSet(owner, trial::kSetFixWindow, "CObjectCourtRecordType", "SPRITE_FIXWINDOW");
    trial::CheckSpriteSet(owner, trial::kSetFixText, "CObjectCourtRecordType", "SPRITE_FIXTEXT");
    trial::BindMotion(body, owner, trial::kSetFixWindow, 9);
    trial::BindMotion(shadow, owner, trial::kSetFixWindow, 10);
    trial::BindMotion(kindLabel, owner, trial::kSetFixText, 8);
    trial::BindMotion(presentBody, owner, trial::kSetFixWindow, 11);
    trial::BindMotion(presentGlow, owner, trial::kSetFixWindow, 12);
    trial::BindMotion(presentLabel, owner, trial::kSetFixText, 6);
    // The window places the tab at (0, -92), above its own position, so the tab must survive being
    // outside the screen.
    SetDestroyOffScreen(false);
    pulse.Set(0, 255, 16);
    pulse.SetReverse(true);
    pulse.Reset();
}

RECT CObjectCourtRecordType::GetPresentRect()
{
    int w = 0;
    int h = 0;
    trial::FrameSize(presentBody, w, h);
    // The same position is used to draw the button in OnDraw; both must change together or the
    // push area drifts from the picture.
    return RECT{x + 184, y + 16, x + 184 + w, y + 16 + h};
}

void CObjectCourtRecordType::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    const trial::MouseState mouse = trial::ReadMouse(GetOutClass());
    // The slide check keeps the button from working while the tab is still moving.
    if (CanPresent(cursorMode) && mouse.push && slideIn == 0 && slideOut == 0) {
        const RECT r = GetPresentRect();
        if (trial::Inside(mouse.x, mouse.y, r.left, r.top, r.right - r.left, r.bottom - r.top)) {
            // If the target is not a window, nothing is presented, but the sound still plays and
            // the push is still taken.
            if (auto* window = dynamic_cast<CObjectCourtRecordWindow*>(GetTarget())) window->Present();
            if (IObjectOwner* owner = GetOutClass()) owner->PlaySE(1);
            trial::TakePush(GetOutClass());
        }
    }
    // Show and Hide each clear the other counter, so at most one slide runs, and it starts from
    // the current offset.
    if (slideIn > 0) {
        --slideIn;
        SetOffset(offset.x, std::min(offset.y + kSlideStep, kSlideDepth));
    }
    if (slideOut > 0) {
        --slideOut;
        SetOffset(offset.x, std::max(offset.y - kSlideStep, 0));
    }
    pulse.Inc();
}

void CObjectCourtRecordType::OnDraw()
{
    if (!visible) return;
    trial::DrawShadow(shadow, x + 8, y + 8);
    trial::DrawBody(body, x, y);
    trial::DrawLabel(kindLabel, x + 20, y + 12);
    // The present button, its glow and its label appear only in the modes in which a push on it
    // works.
    if (!CanPresent(cursorMode)) return;
    trial::DrawKeyBlend(presentGlow, x + 192, y + 24, pulse.Get());
    trial::DrawBody(presentBody, x + 184, y + 16);
    trial::DrawLabel(presentLabel, x + 192, y + 32);
}

void CObjectCourtRecordType::Show()
{
    slideIn = 20;
    slideOut = 0;
}

void CObjectCourtRecordType::Hide()
{
    slideIn = 0;
    slideOut = 20;
}

void CObjectCourtRecordType::SetKind(int k)
{
    kind = k;
    // Kind 1 (people) gets label motion 7. Any other kind gets 8, the motion bound in OnInit.
    trial::BindMotion(kindLabel, GetOutClass(), trial::kSetFixText, k == 1 ? 7 : 8);
    pulse.Reset();
}

void CObjectCourtRecordType::SetCursorMode(int m)
{
    // The mode is only stored; OnMove and OnDraw read it every frame.
    cursorMode = m;
}
