/*
 * Drives the trial screen's court record button and the record window it creates. OnStart makes
 * the window and keeps only its ID, and GetWindow looks it up again at each use, so a window that
 * is gone turns those calls into nothing. OnMove applies the requests queued by the Request
 * methods, routes a mouse push through HandlePush and advances the slide in or out. recordState (0
 * closed, 1 items, 2 people) picks the label and whether the arrow and detail buttons are live;
 * Command runs the scenario's numbered operations, and banners, bubbles and the item picture are
 * separate objects made through the owner.
 */
#include "game/trial/CObjectCourtRecord.h"

#include "draw/CFastPlane.h"
#include "effect/quad/ScreenPlane.h"
#include "game/object/GameObjects.h"
#include "game/trial/CCourtRecordTable.h"
#include "game/trial/CObjectCourtRecordWindow.h"
#include "game/trial/CObjectHukidasi.h"
#include "game/trial/CObjectProsecutorItem.h"
#include "game/trial/ITrialHost.h"
#include "game/trial/TrialDraw.h"

#include <algorithm>

namespace {
constexpr int kTypeTestimonyStart = 8;
constexpr int kTypeUnderTestimony = 9;
constexpr int kTypeInterrogationStart = 10;
constexpr int kTypeBubble = 11;
constexpr int kTypeWindow = 13;
constexpr int kTypeItemPicture = 18;
// Each slide frame moves the offset 16 pixels, clamped at 160: a 20-frame slide in from 0 reaches
// -160 after 10 frames and holds it for the rest.
constexpr int kSlideStep = 16;
constexpr int kSlideDepth = 160;
// The label motions of the fixed-text set.
constexpr int kLabelClosed = 3;
constexpr int kLabelItems = 2;
constexpr int kLabelPeople = 1;
// Where the cursors stand.
constexpr POINT kCursorPos[2] = {{-4, 388}, {604, 388}};

// The rectangle of the sprite's current frame with its top left corner at (px, py).
RECT RectOf(CSprite& sprite, int px, int py)
{
    int w = 0;
    int h = 0;
    trial::FrameSize(sprite, w, h);
    return RECT{px, py, px + w, py + h};
}

bool Hit(const trial::MouseState& mouse, const RECT& r)
{
    // Inside takes a corner and a size, so the rectangle is turned back into width and height.
    return trial::Inside(mouse.x, mouse.y, r.left, r.top, r.right - r.left, r.bottom - r.top);
}
} // namespace

CObjectCourtRecord::CObjectCourtRecord()
    : overlay(nullptr), windowId(0), scenarioDraw(nullptr), slideIn(0), slideOut(0), recordState(0),
      cursorMode(0), markId(-1), pictureId(-1), shown(false), showWindowRequest(false),
      windowCursorRequest(-1), labelMotion(kLabelClosed)
{
}

void CObjectCourtRecord::OnInit()
{
    CObjectSimple::OnInit();
    IObjectOwner* owner = GetOutClass();
    const bool window =
        trial::CheckSpriteSet(owner, trial::kSetFixWindow, "CObjectCourtRecord", "SPRITE_FIXWINDOW");
    trial::CheckSpriteSet(owner, trial::kSetFixText, "CObjectCourtRecord", "SPRITE_FIXTEXT");
    // The object's size is the body's.
    if (window) BindSprite(trial::kSetFixWindow, 4);
    trial::BindMotion(body, owner, trial::kSetFixWindow, 4);
    trial::BindMotion(shadow, owner, trial::kSetFixWindow, 5);
    SetLabel(kLabelClosed);
    trial::BindMotion(arrowBody, owner, trial::kSetFixWindow, 6);
    trial::BindMotion(arrowShadow, owner, trial::kSetFixWindow, 7);
    trial::BindMotion(arrowLabels[0], owner, trial::kSetFixText, 4);
    trial::BindMotion(arrowLabels[1], owner, trial::kSetFixText, 5);
    // The detail button uses the same body and shadow motions as the record button; only its label
    // differs.
    trial::BindMotion(detailBody, owner, trial::kSetFixWindow, 4);
    trial::BindMotion(detailShadow, owner, trial::kSetFixWindow, 5);
    trial::BindMotion(detailLabel, owner, trial::kSetFixText, 0);
    trial::BindMotion(cursors[0], owner, trial::kSetFixWindow, 25);
    trial::BindMotion(cursors[1], owner, trial::kSetFixWindow, 26);
    // Layer 2 is the normal layer; HandlePush raises it to 4 while the detail picture is shown and
    // drops it back to 2 when the picture closes.
    layerKey = 2;
    // The record stays alive even when off screen, and it starts hidden until Show.
    SetDestroyOffScreen(false);
    visible = false;
}

void CObjectCourtRecord::OnStart()
{
    CObjectSimple::OnStart();
    IObjectOwner* owner = GetOutClass();
    // If the owner is missing or makes no record window, windowId keeps its initial 0.
    auto* window = dynamic_cast<CObjectCourtRecordWindow*>(owner != nullptr ? owner->CreateObject(kTypeWindow)
                                                                            : nullptr);
    if (window == nullptr) return;
    window->SetScenarioDraw(scenarioDraw);
    window->SetTarget(this);
    window->SetPos(640, 86);
    window->SetVisible(false);
    window->SetState(eState_Start);
    // Only the ID is kept, so a window destroyed elsewhere is later found as null rather than used
    // through a stale pointer.
    windowId = window->GetID();
}

CObjectCourtRecordWindow* CObjectCourtRecord::GetWindow()
{
    return dynamic_cast<CObjectCourtRecordWindow*>(GameObjectFindLive(windowId));
}

void CObjectCourtRecord::PlaySE(int no)
{
    if (IObjectOwner* owner = GetOutClass()) owner->PlaySE(no);
}

void CObjectCourtRecord::SetLabel(int motion)
{
    labelMotion = motion;
    trial::BindMotion(label, GetOutClass(), trial::kSetFixText, motion);
}

void CObjectCourtRecord::SetLabelByKind()
{
    CObjectCourtRecordWindow* window = GetWindow();
    SetLabel(window != nullptr && window->GetKind() == 1 ? kLabelPeople : kLabelItems);
}

int CObjectCourtRecord::ShownDefine()
{
    CObjectCourtRecordWindow* window = GetWindow();
    // -1 when there is no window or scenario draw, or when the window's current entry is not
    // shown.
    if (window == nullptr || scenarioDraw == nullptr || !window->IsShownEntry(window->GetIndex())) return -1;
    return scenarioDraw->GetCourtRecordTable().Get(window->GetIndex())->defineIndex;
}

RECT CObjectCourtRecord::GetArrowRect(int i)
{
    // The first arrow stands 112 pixels left of the body, the second 56, the same places OnDraw
    // uses.
    return RectOf(arrowBody, x - (i == 0 ? 112 : 56), y);
}

RECT CObjectCourtRecord::GetDetailRect()
{
    return RectOf(detailBody, x - 228, y);
}

RECT CObjectCourtRecord::GetCursorRect(int i)
{
    // Any i other than 0 means the right-hand cursor.
    const int k = i == 0 ? 0 : 1;
    return RectOf(cursors[k], kCursorPos[k].x, kCursorPos[k].y);
}

void CObjectCourtRecord::Open(int mode)
{
    if (CObjectCourtRecordWindow* window = GetWindow()) {
        window->Show();
        window->SetCursorMode(mode);
    }
    SetStateByKind();
    SetLabelByKind();
}

void CObjectCourtRecord::SetStateByKind()
{
    // The window opens on the kind it showed last: the state names that
    // kind, so that the next push on the button turns to the other one.
    CObjectCourtRecordWindow* window = GetWindow();
    // Kind 1 (people) gives state 2; any other kind, or no window, gives 1.
    recordState = window != nullptr && window->GetKind() == 1 ? 2 : 1;
}

void CObjectCourtRecord::OnMove()
{
    // While paused nothing moves: no requests are applied, no push is read and no slide advances.
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    CObjectCourtRecordWindow* window = GetWindow();
    // An entry request waits in place until a window exists, whereas the show and cursor requests
    // below are cleared even when there is none.
    if (windowKindRequest != -1 && window != nullptr) {
        window->SetEntry(windowKindRequest, windowIndexRequest);
        windowKindRequest = windowIndexRequest = -1;
    }
    if (showWindowRequest) {
        showWindowRequest = false;
        if (window != nullptr) {
            // A loaded game's record opens on the kind its window shows.
            window->ShowAsSaved();
            SetStateByKind();
            SetLabelByKind();
        }
    }
    if (windowCursorRequest != -1) {
        if (window != nullptr) window->SetCursorMode(windowCursorRequest);
        windowCursorRequest = -1;
    }
    const trial::MouseState mouse = trial::ReadMouse(GetOutClass());
    if (mouse.push) HandlePush(mouse.x, mouse.y);

    if (slideIn > 0) {
        --slideIn;
        // Slides left, toward -160.
        SetOffset(std::max(offset.x - kSlideStep, -kSlideDepth), offset.y);
    }
    if (slideOut > 0) {
        --slideOut;
        SetOffset(std::min(offset.x + kSlideStep, 0), offset.y);
        // The record stays visible through the slide out and hides only after its last frame, with
        // the offset back at 0.
        if (slideOut == 0) visible = false;
    }
}

void CObjectCourtRecord::HandlePush(int mx, int my)
{
    const trial::MouseState mouse{mx, my, true};
    CObjectCourtRecordWindow* window = GetWindow();
    // Whether the push did something here: then it is taken, and neither the
    // window under the record's buttons nor the page sees it.
    bool used = false;
    // The body button works only while no detail picture is open: state 0 opens the window, and
    // states 1 and 2 switch to the other kind.
    if (overlay == nullptr && Hit(mouse, RectOf(body, x, y))) {
        switch (recordState) {
        case 0:
            if (window != nullptr) {
                window->Show();
                window->SetCursorMode(0);
            }
            SetStateByKind();
            PlaySE(3);
            break;
        case 1:
            recordState = 2;
            if (window != nullptr) window->SetKind(1);
            PlaySE(1);
            break;
        case 2:
            recordState = 1;
            if (window != nullptr) window->SetKind(0);
            PlaySE(1);
            break;
        default:
            break;
        }
        SetLabelByKind();
        used = true;
    }
    // With the record open and no picture, the arrows are tried first and then the detail button;
    // with a picture open, the else branch takes the push whatever the state.
    if (recordState != 0 && overlay == nullptr) {
        for (int i = 0; i < 2 && !used; ++i) {
            if (window == nullptr || !Hit(mouse, GetArrowRect(i))) continue;
            // The first arrow goes back and the second forward; the loop stops at the first hit.
            i == 0 ? window->ShowPrev() : window->ShowNext();
            used = true;
        }
        const int define = ShownDefine();
        if (!used && define != -1 && Hit(mouse, GetDetailRect())) {
            // If no picture is made the layer stays 2, but the push is still taken and the sound
            // plays.
            overlay = trial::DataPicture(GetOutClass(), define);
            if (overlay != nullptr) layerKey = 4;
            PlaySE(1);
            used = true;
        }
    } else if (overlay != nullptr) {
        // Any push closes the detail picture, and only the detail picture.
        overlay = nullptr;
        layerKey = 2;
        PlaySE(1);
        used = true;
    }
    // The page cursors see only a push nothing above has taken, and only while page input is on;
    // mode 1 offers next, mode 2 back, mode 3 both.
    if (!used && cursorMode != 0 && scenarioDraw != nullptr && scenarioDraw->IsPageInputOn()) {
        if (Hit(mouse, GetCursorRect(0)) && (cursorMode == 2 || cursorMode == 3) && !backLabel.empty()) {
            // Going back needs a label; page input is turned off and resumes after 5 frames.
            scenarioDraw->JumpLabel(backLabel);
            scenarioDraw->SetPageInputOn(false);
            scenarioDraw->SetInputResumeFrames(5);
            used = true;
        } else if (Hit(mouse, GetCursorRect(1)) && (cursorMode == 1 || cursorMode == 3)) {
            scenarioDraw->NextPage();
            used = true;
        }
    }
    // Taking the push keeps the window and the page from seeing it.
    if (used) trial::TakePush(GetOutClass());
}

void CObjectCourtRecord::OnDraw()
{
    if (!visible) return;
    // Each button draws its shadow 2 pixels down and right, then the body, then the label inset by
    // 4.
    trial::DrawShadow(shadow, x + 2, y + 2);
    trial::DrawBody(body, x, y);
    trial::DrawLabel(label, x + 4, y + 4);
    if (recordState != 0) {
        for (int i = 0; i < 2; ++i) {
            const int bx = x - (i == 0 ? 112 : 56);
            trial::DrawShadow(arrowShadow, bx + 2, y + 2);
            trial::DrawBody(arrowBody, bx, y);
            trial::DrawLabel(arrowLabels[i], bx + 12, y + 4);
        }
        if (ShownDefine() != -1) {
            trial::DrawShadow(detailShadow, x - 226, y + 2);
            trial::DrawBody(detailBody, x - 228, y);
            trial::DrawLabel(detailLabel, x - 224, y + 4);
        }
    }
    // The detail picture covers the whole screen from (0,0) over the buttons; the page cursors are
    // drawn on top of it.
    if (overlay != nullptr && g_screenPlane != nullptr) g_screenPlane->CopyBlt(overlay, 0, 0);
    if (cursorMode != 0 && scenarioDraw != nullptr && scenarioDraw->IsPageInputOn()) {
        if (cursorMode == 2 || cursorMode == 3) trial::DrawBody(cursors[0], kCursorPos[0].x, kCursorPos[0].y);
        if (cursorMode == 1 || cursorMode == 3) trial::DrawBody(cursors[1], kCursorPos[1].x, kCursorPos[1].y);
    }
}

void CObjectCourtRecord::OnWindowEvent(int closed, int)
{
    // Only closed == 1 resets the record to closed; the second argument is ignored.
    if (closed != 1) return;
    recordState = 0;
    SetLabel(kLabelClosed);
}

void CObjectCourtRecord::SetVisible(bool v)
{
    visible = v;
}

bool CObjectCourtRecord::IsVisible()
{
    return visible;
}

void CObjectCourtRecord::Show()
{
    visible = true;
    // Showing cancels any slide out and starts a 20-frame slide in from the current offset.
    slideIn = 20;
    slideOut = 0;
    shown = true;
}

void CObjectCourtRecord::Hide()
{
    slideIn = 0;
    // shown turns false at once, while visible drops only when the slide out ends.
    slideOut = 20;
    shown = false;
}

bool CObjectCourtRecord::IsShown()
{
    return shown;
}

void CObjectCourtRecord::Command(int op, int arg)
{
    // Without a table or for an index outside it, entry is empty, so operations 1, 4 and 5 do
    // nothing.
    const CCourtRecordTable* table = scenarioDraw != nullptr ? &scenarioDraw->GetCourtRecordTable() : nullptr;
    const smart_ptr<SCourtRecordData> entry =
        table != nullptr ? table->Get(arg) : smart_ptr<SCourtRecordData>();
    switch (op) {
    case 0:
        Open(1);
        break;
    case 1:
        if (entry.isNull()) break;
        entry->held = true;
        // An entry of kind -1 counts as items here (state 1).
        recordState = entry->kind == 1 ? 2 : 1;
        if (CObjectCourtRecordWindow* window = GetWindow()) {
            window->SetIndex(arg);
            window->SetKind(entry->kind);
            window->SetCursorMode(0);
            window->Show();
        }
        SetLabelByKind();
        break;
    case 2:
        // Operations 2 and 6 show the item picture at the left or the right; 3 and 7 fade it.
        ShowItemPicture(16, 16, arg);
        PlaySE(3);
        break;
    case 6:
        ShowItemPicture(448, 16, arg);
        PlaySE(3);
        break;
    case 3:
    case 7:
        FadeItemPicture();
        break;
    case 4:
    case 5:
        // Operation 4 sets the held flag and 5 clears it.
        if (!entry.isNull()) entry->held = op == 4;
        break;
    case 8:
        Open(2);
        break;
    case 100:
        Banner(kTypeTestimonyStart, 115, 187);
        break;
    case 101:
        // The mark is reused while it is live; otherwise a new one is made and its ID kept.
        // Operation 102 hides it without killing it.
        if (CGameObject* mark = GameObjectFindLive(markId)) {
            mark->SetVisible(true);
        } else if (CGameObject* made = Banner(kTypeUnderTestimony, 16, 16)) {
            markId = made->GetID();
        }
        break;
    case 102:
        if (CGameObject* mark = GameObjectFindLive(markId)) mark->SetVisible(false);
        break;
    case 200:
        Banner(kTypeInterrogationStart, 115, 187);
        break;
    default:
        break;
    }
}

CGameObject* CObjectCourtRecord::Banner(int type, int px, int py)
{
    IObjectOwner* owner = GetOutClass();
    CGameObject* banner = owner != nullptr ? owner->CreateObject(type) : nullptr;
    if (banner == nullptr) return nullptr;
    banner->SetPos(px, py);
    // The mark lives until it is killed; the banners for 60 frames.
    if (type != kTypeUnderTestimony)
        if (auto* simple = dynamic_cast<CObjectSimple*>(banner)) simple->SetLifeTime(0, 60);
    // Started last, after its place and life time are set.
    banner->SetState(eState_Start);
    return banner;
}

void CObjectCourtRecord::ShowItemPicture(int px, int py, int no)
{
    // One picture object is reused; a new one is made only when none is live.
    auto* picture = dynamic_cast<CObjectProsecutorItem*>(GameObjectFindLive(pictureId));
    if (picture == nullptr) {
        IObjectOwner* owner = GetOutClass();
        picture = dynamic_cast<CObjectProsecutorItem*>(
            owner != nullptr ? owner->CreateObject(kTypeItemPicture) : nullptr);
        if (picture == nullptr) return;
        picture->SetTarget(this);
        picture->SetState(eState_Start);
        pictureId = picture->GetID();
    }
    picture->SetPos(px, py);
    picture->SetPicture(no);
    // Restarted after the place and picture are set, so it shows the new picture.
    picture->Restart();
}

void CObjectCourtRecord::FadeItemPicture()
{
    if (auto* picture = dynamic_cast<CObjectProsecutorItem*>(GameObjectFindLive(pictureId)))
        picture->FadeOut();
}

void CObjectCourtRecord::Bubble(int who, int kind)
{
    IObjectOwner* owner = GetOutClass();
    CGameObject* bubble = owner != nullptr ? owner->CreateObject(kTypeBubble) : nullptr;
    if (bubble != nullptr) {
        bubble->SetTarget(GetTarget());
        bubble->SetParam(kind);
        if (auto* hukidasi = dynamic_cast<CObjectHukidasi*>(bubble)) hukidasi->SetSpeaker(who);
        // Speaker 0 stands at the left, speakers 1 and 2 at the right; any other speaker keeps the
        // place the object was made with.
        if (who == 0) bubble->SetPos(32, 25);
        if (who == 1 || who == 2) bubble->SetPos(358, 25);
        if (auto* simple = dynamic_cast<CObjectSimple*>(bubble)) simple->SetLifeTime(5, 50);
        bubble->SetState(eState_Start);
    }
    // The trial event is sent even when no bubble was made: 4 for a wait, 5 for an objection.
    if (scenarioDraw != nullptr) scenarioDraw->OnTrialEvent(kind == 0 ? 4 : 5, 0);
}

void CObjectCourtRecord::Wait(int who, int)
{
    // Wait and Objection differ only in the bubble kind; the second argument is ignored.
    Bubble(who, 0);
}

void CObjectCourtRecord::Objection(int who, int)
{
    Bubble(who, 1);
}

void CObjectCourtRecord::OnSelect(int code, int n)
{
    // Code 0 opens the record with both cursors; code 100 sets data flag n, and an n outside 0 to
    // 255 is ignored.
    if (code == 0) Open(3);
    // DATA holds 256 bytes.
    if (code == 100 && n >= 0 && n <= 255)
        if (IObjectOwner* owner = GetOutClass()) owner->SetDataFlag(n, 1);
}

void CObjectCourtRecord::SetCursorMode(int mode)
{
    cursorMode = mode;
}

void CObjectCourtRecord::SetBackLabel(const std::string& text)
{
    backLabel = text;
}

bool CObjectCourtRecord::IsTestimonyCaptionShown()
{
    CGameObject* mark = GameObjectFindLive(markId);
    return mark != nullptr && mark->IsVisible();
}

void CObjectCourtRecord::SetRecordState(int s)
{
    recordState = s;
    // The button's label says the state, as the pushes that set it leave it
    // (a loaded game's page may have run commands that set another).
    SetLabel(s == 0 ? kLabelClosed : s == 2 ? kLabelPeople : kLabelItems);
}

int CObjectCourtRecord::GetRecordState()
{
    return recordState;
}

void CObjectCourtRecord::RequestWindowShow(bool on)
{
    // Taken and cleared by the next unpaused OnMove.
    showWindowRequest = on;
}

bool CObjectCourtRecord::IsWindowVisible()
{
    CObjectCourtRecordWindow* window = GetWindow();
    return window != nullptr && window->IsVisible();
}

void CObjectCourtRecord::GetWindowEntry(int& kind, int& index)
{
    CObjectCourtRecordWindow* window = GetWindow();
    // Without a window both read as 0.
    kind = window != nullptr ? window->GetKind() : 0;
    index = window != nullptr ? window->GetIndex() : 0;
}

void CObjectCourtRecord::RequestWindowEntry(int kind, int index)
{
    // A kind other than 0 or 1 is dropped and leaves any pending request as it was.
    if (kind != 0 && kind != 1) return;
    windowKindRequest = kind;
    windowIndexRequest = index;
}

void CObjectCourtRecord::RequestWindowCursorMode(int mode)
{
    // -1 means no request, so passing -1 cancels a pending one.
    windowCursorRequest = mode;
}

int CObjectCourtRecord::GetWindowCursorMode()
{
    CObjectCourtRecordWindow* window = GetWindow();
    // 0 when there is no window.
    return window != nullptr ? window->GetCursorMode() : 0;
}
