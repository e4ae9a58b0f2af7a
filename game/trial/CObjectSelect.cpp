/*
 * Shows up to five choices and reports a clicked one to the scenario. SetItem fills the lines in
 * order, and Show and Hide start countdowns that OnMove turns into visibility changes. OnMove
 * reads the mouse only while neither countdown runs and page input is on. OnDraw lays each plate
 * 64 pixels below the last, with its text centred on it.
 */
#include "game/trial/CObjectSelect.h"

#include "log/CErrorLog.h"
#include "effect/quad/ScreenPlane.h"
#include "game/trial/ITrialHost.h"
#include "game/trial/TrialDraw.h"

CObjectSelect::CObjectSelect() : showCountdown(0), hideCountdown(0), itemCount(0), hover(-1), itemFlags{} {}

void CObjectSelect::OnInit()
{
    CTrialPanel::OnInit();
    IObjectOwner* owner = GetOutClass();
    trial::CheckSpriteSet(owner, trial::kSetFixWindow, "CObjectSelect", "SPRITE_FIXWINDOW");
    trial::BindMotion(back, owner, trial::kSetFixWindow, 23);
    trial::BindMotion(chosenMark, owner, trial::kSetFixWindow, 27);
    showCountdown = 0;
    hideCountdown = 0;
    itemCount = 0;
    hover = -1;
    for (bool& flag : itemFlags)
        flag = false;
    layerKey = 2;
}

RECT CObjectSelect::GetItemRect(int index)
{
    int w = 0;
    int h = 0;
    trial::FrameSize(back, w, h);
    // For the base position (120, 100), item 2 starts at y 228.
    const int top = y + kItemPitch * index;
    return RECT{x, top, x + w, top + h};
}

void CObjectSelect::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    const bool listening = visible && scenarioDraw != nullptr && scenarioDraw->IsPageInputOn() &&
                           showCountdown == 0 && hideCountdown == 0;
    if (listening) {
        // Hover is reset only while listening, so outside that it keeps the last item found.
        hover = -1;
        const trial::MouseState mouse = trial::ReadMouse(GetOutClass());
        for (int i = 0; i < itemCount; ++i) {
            const RECT r = GetItemRect(i);
            if (!trial::Inside(mouse.x, mouse.y, r.left, r.top, r.right - r.left, r.bottom - r.top)) continue;
            hover = i;
            if (mouse.push) {
                // The push goes on to the page: a choice that answers the
                // page turns it with the same push; one that jumps has the
                // scenario draw take the push (JumpLabel).
                scenarioDraw->JumpSpeaking(i + 1, 0);
                PlaySE(1);
                // Hide sets the hide countdown to 1, so the check below hides the list within this
                // same step.
                Hide();
                break;
            }
        }
    }
    // A pending Show keeps listening false until its countdown reaches 0 and the list becomes
    // visible.
    if (showCountdown > 0 && --showCountdown == 0) visible = true;
    if (hideCountdown > 0 && --hideCountdown == 0) visible = false;
}

void CObjectSelect::OnDraw()
{
    if (!visible) return;
    CPlaneBase* screen = g_screenPlane;
    for (int i = 0; i < itemCount; ++i) {
        const int shift = i == hover ? 4 : 0;
        const int bx = x + shift;
        const int by = y + kItemPitch * i + shift;
        trial::DrawBody(back, bx, by);
        int tw = 0;
        int th = 0;
        items[i].GetSize(&tw, &th);
        if (screen != nullptr && tw > 0 && th > 0)
            screen->TransparentBlt(&items[i], bx + (kTextBoxWidth - tw) / 2, by + (kTextBoxHeight - th) / 2);
        if (itemFlags[i]) trial::DrawBody(chosenMark, bx, by);
    }
}

void CObjectSelect::Show()
{
    showCountdown = kSlideFrames;
    hideCountdown = 0;
    shown = true;
}

void CObjectSelect::Hide()
{
    showCountdown = 0;
    hideCountdown = 1;
    shown = false;
}

void CObjectSelect::SetItem(int index, const std::string& text)
{
    if (!IsItemIndex(index)) {
        Err.Out("CObjectSelect::SetItemで範囲外の番号(%d)", index);
        return;
    }
    CTextFastPlane& plane = items[index];
    CFont* font = plane.GetFont();
    font->SetText(text);
    font->SetSize(kFontSize);
    font->SetColor(kTextColor);
    // A new text gets a plane of its own size.
    plane.Release();
    plane.UpdateTextAA();
    // The count is the last index set plus one: setting item 2 alone gives 3 items, and setting
    // item 0 afterwards shrinks the list to 1, so set items in ascending order.
    itemCount = index + 1;
}

void CObjectSelect::SetItemFlag(int index, bool flag)
{
    if (!IsItemIndex(index)) {
        Err.Out("CObjectSelect::SetItemFlagで範囲外の番号(%d)", index);
        return;
    }
    // Flags survive SetItem and are cleared only by OnInit.
    itemFlags[index] = flag;
}

std::string CObjectSelect::GetItemText(int index)
{
    return IsItemIndex(index) ? items[index].GetFont()->GetText() : std::string();
}

CTextFastPlane* CObjectSelect::GetItemPlane(int index)
{
    return IsItemIndex(index) ? &items[index] : nullptr;
}
