/*
 * Runs the court-record window: the shown entry's picture, the slide in and out, paging with a
 * slide, and the push-to-close and present paths. OnStart creates the tab and keeps only its id,
 * so GetTab reaches it only while it lives. Show and Hide set the slide counters, forward to the
 * tab, and report to the record through OnWindowEvent and to the scenario through SendEvent. The
 * table comes from the scenario draw; until SetScenarioDraw runs, no entry counts as shown and no
 * event is sent.
 */
#include "game/trial/CObjectCourtRecordWindow.h"

#include "draw/CFastPlane.h"
#include "effect/quad/ScreenPlane.h"
#include "game/object/GameObjects.h"
#include "game/trial/CCourtRecordTable.h"
#include "game/trial/CObjectCourtRecord.h"
#include "game/trial/CObjectCourtRecordType.h"
#include "game/trial/ITrialHost.h"
#include "game/trial/TrialDraw.h"

#include <algorithm>

namespace {
constexpr int kTypeTab = 12;
constexpr int kTypeBubble = 11;
// A 640-pixel slide takes 10 frames at 64 pixels each; the 20-frame slide counters keep clamping
// for another 10.
constexpr int kSlideStep = 64;
constexpr int kWidth = 640;
enum { eSlide_None = 0, eSlide_Next = 1, eSlide_Prev = 2 };
} // namespace

CObjectCourtRecordWindow::CObjectCourtRecordWindow()
    : scenarioDraw(nullptr), tabId(0), slideIn(0), slideOut(0), bubbleCountdown(0), bubbleAt(0), kind(0),
      index(0), prevKind(-1), prevIndex(-1), slideDir(eSlide_None), slideOffset(0), cursorMode(0)
{
}

void CObjectCourtRecordWindow::OnInit()
{
    CObjectSimple::OnInit();
    IObjectOwner* owner = GetOutClass();
    trial::CheckSpriteSet(owner, trial::kSetFixWindow, "CObjectCourtRecordWindow", "SPRITE_FIXWINDOW");
    trial::BindMotion(frame, owner, trial::kSetFixWindow, 8);
    SetDestroyOffScreen(false);
}

void CObjectCourtRecordWindow::OnStart()
{
    CObjectSimple::OnStart();
    IObjectOwner* owner = GetOutClass();
    // If there is no owner or creation fails, tabId stays 0.
    CGameObject* tab = owner != nullptr ? owner->CreateObject(kTypeTab) : nullptr;
    if (tab == nullptr) return;
    tab->SetPos(0, -92);
    tab->SetVisible(true);
    tab->SetTarget(this);
    tab->SetState(eState_Start);
    // GetTab looks the id up on every call, and its dynamic_cast gives null when the object found
    // is not a tab.
    tabId = tab->GetID();
}

CObjectCourtRecordType* CObjectCourtRecordWindow::GetTab()
{
    return dynamic_cast<CObjectCourtRecordType*>(GameObjectFindLive(tabId));
}

const CCourtRecordTable* CObjectCourtRecordWindow::Table() const
{
    return scenarioDraw != nullptr ? &scenarioDraw->GetCourtRecordTable() : nullptr;
}

bool CObjectCourtRecordWindow::IsShownEntry(int i)
{
    const CCourtRecordTable* table = Table();
    // The index is checked before Get, so a bad index gives false instead of reading past the
    // table.
    if (table == nullptr || !table->IsIndex(i)) return false;
    const smart_ptr<SCourtRecordData> entry = table->Get(i);
    return entry->kind == kind && entry->held;
}

int CObjectCourtRecordWindow::CountHeld()
{
    const CCourtRecordTable* table = Table();
    int n = 0;
    for (int i = 0; table != nullptr && i < table->GetCount(); ++i)
        if (IsShownEntry(i)) ++n;
    return n;
}

void CObjectCourtRecordWindow::SendEvent(int code, int value)
{
    if (scenarioDraw != nullptr) scenarioDraw->OnTrialEvent(code, value);
}

void CObjectCourtRecordWindow::PlaySE(int no)
{
    if (IObjectOwner* owner = GetOutClass()) owner->PlaySE(no);
}

void CObjectCourtRecordWindow::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    const trial::MouseState mouse = trial::ReadMouse(GetOutClass());
    const RECT r = GetPictureRect();
    // Mode 2 can leave the window only by presenting. Mode 3 also reports the closing to the
    // scenario with event 7.
    if (mouse.push && trial::Inside(mouse.x, mouse.y, r.left, r.top, r.right - r.left, r.bottom - r.top) &&
        !IsSliding() && cursorMode != 2) {
        Hide();
        if (cursorMode == 3) SendEvent(7, 0);
        PlaySE(3);
        trial::TakePush(GetOutClass());
    }
    // Present sets the countdown to 60 and the trigger to 50, so the bubble appears on the 10th
    // frame after the present. The countdown then runs down to 0 and does nothing more.
    if (bubbleCountdown > 0 && --bubbleCountdown == bubbleAt) MakeBubble();
    if (slideOffset > 0) {
        slideOffset = std::max(slideOffset - kSlideStep, 0);
        // Once the paging slide ends, the previous entry is forgotten, so OnDraw draws only the
        // shown picture.
        if (slideOffset == 0) {
            slideDir = eSlide_None;
            prevKind = prevIndex = -1;
        }
    }
    if (slideIn > 0) {
        --slideIn;
        // Sliding in moves the window left by up to one screen width (-640).
        SetOffset(std::max(offset.x - kSlideStep, -kWidth), offset.y);
    }
    if (slideOut > 0) {
        --slideOut;
        SetOffset(std::min(offset.x + kSlideStep, 0), offset.y);
        // The window is hidden only when the 20-frame counter ends, although the offset is back at
        // 0 after 10 frames.
        if (slideOut == 0) visible = false;
    }
}

void CObjectCourtRecordWindow::MakeBubble()
{
    IObjectOwner* owner = GetOutClass();
    CGameObject* bubble = owner != nullptr ? owner->CreateObject(kTypeBubble) : nullptr;
    if (bubble == nullptr) return;
    bubble->SetTarget(GetTarget());
    // The bubble gets the cursor mode as its parameter (1 or 2 when it comes from Present).
    bubble->SetParam(cursorMode);
    bubble->SetPos(32, 25);
    if (auto* simple = dynamic_cast<CObjectSimple*>(bubble)) simple->SetLifeTime(5, 49);
    bubble->SetState(eState_Start);
}

CPlaneBase* CObjectCourtRecordWindow::ShownPicture()
{
    // The entry's table index is used as its data picture number.
    return IsShownEntry(index) ? trial::DataPicture(GetOutClass(), index) : nullptr;
}

RECT CObjectCourtRecordWindow::GetPictureRect()
{
    int w = 0;
    int h = 0;
    // With no held entry of the kind, the push area falls back to the frame sprite's size.
    if (CPlaneBase* shown = ShownPicture())
        shown->GetSize(&w, &h);
    else
        trial::FrameSize(frame, w, h);
    return RECT{x, y, x + w, y + h};
}

void CObjectCourtRecordWindow::OnDraw()
{
    if (!visible || g_screenPlane == nullptr) return;
    IObjectOwner* owner = GetOutClass();
    CPlaneBase* shown = ShownPicture();
    const CCourtRecordTable* table = Table();
    CPlaneBase* previous =
        table != nullptr && table->IsIndex(prevIndex) ? trial::DataPicture(owner, prevIndex) : nullptr;
    int shownX = x;
    int previousX = x;
    // With slideOffset 640, Next draws the new picture at x - 640 and the old one at x; at 0 they
    // are at x and x + 640. The pictures move right and the new one comes in from the left. Prev
    // mirrors this.
    if (slideDir == eSlide_Next) {
        shownX = x - slideOffset;
        previousX = shownX + kWidth;
    } else if (slideDir == eSlide_Prev) {
        shownX = x + slideOffset;
        previousX = shownX - kWidth;
    } else {
        // Outside a paging slide, the previous picture is never drawn.
        previous = nullptr;
    }
    if (shown != nullptr) g_screenPlane->TransparentBlt(shown, shownX, y);
    if (previous != nullptr) g_screenPlane->TransparentBlt(previous, previousX, y);
}

void CObjectCourtRecordWindow::Show()
{
    slideIn = 20;
    slideOut = 0;
    if (CObjectCourtRecordType* tab = GetTab()) tab->Show();
    // The record learns that the window is open (closed = 0).
    if (auto* record = dynamic_cast<CObjectCourtRecord*>(GetTarget())) record->OnWindowEvent(0, 0);
    visible = true;
    // Re-running SetKind moves the index to a held entry if the shown one is no longer held.
    // ShowAsSaved does this too, but skips both notifications.
    SetKind(kind);
    SendEvent(1, 0);
}

void CObjectCourtRecordWindow::ShowAsSaved()
{
    slideIn = 20;
    slideOut = 0;
    if (CObjectCourtRecordType* tab = GetTab()) tab->Show();
    visible = true;
    SetKind(kind);
}

void CObjectCourtRecordWindow::Hide()
{
    slideIn = 0;
    slideOut = 20;
    if (CObjectCourtRecordType* tab = GetTab()) tab->Hide();
    if (auto* record = dynamic_cast<CObjectCourtRecord*>(GetTarget())) record->OnWindowEvent(1, 0);
    SendEvent(0, 0);
}

void CObjectCourtRecordWindow::Step(int direction)
{
    // With no held entries of the kind, or only one, nothing happens, not even the sound.
    if (CountHeld() <= 1) return;
    PlaySE(3);
    prevKind = kind;
    prevIndex = index;
    slideDir = direction > 0 ? eSlide_Next : eSlide_Prev;
    slideOffset = kWidth;
    // At least two held entries of the kind exist, so the walk ends within
    // one lap of the table.
    const int n = Table()->GetCount();
    // SetIndex does not check its value, so the start is clamped into the table first.
    int i = std::clamp(index, 0, n - 1);
    do {
        // The double modulo keeps the index in range going back: i = 0, n = 5, direction -1 gives
        // ((-1 % 5) + 5) % 5 = 4.
        i = ((i + direction) % n + n) % n;
    } while (!IsShownEntry(i));
    index = i;
}

void CObjectCourtRecordWindow::ShowPrev()
{
    Step(-1);
}

void CObjectCourtRecordWindow::ShowNext()
{
    Step(1);
}

void CObjectCourtRecordWindow::SetKind(int k)
{
    kind = k;
    const CCourtRecordTable* table = Table();
    const int n = table != nullptr ? table->GetCount() : 0;
    // An empty table (an unreadable list) has nothing to search.
    if (n > 0) {
        // The search starts at the shown entry itself (step 0), so a held shown entry stays shown.
        const int start = ((index % n) + n) % n;
        for (int step = 0; step < n; ++step) {
            const int i = (start + step) % n;
            if (IsShownEntry(i)) {
                index = i;
                break;
            }
        }
    }
    if (CObjectCourtRecordType* tab = GetTab()) tab->SetKind(k);
}

void CObjectCourtRecordWindow::SetEntry(int k, int i)
{
    kind = k;
    const CCourtRecordTable* table = Table();
    // The kind is set even when the index is rejected, and the entry is not checked for being
    // held.
    if (table != nullptr && table->IsIndex(i)) index = i;
    if (CObjectCourtRecordType* tab = GetTab()) tab->SetKind(k);
}

void CObjectCourtRecordWindow::SetCursorMode(int m)
{
    cursorMode = m;
    if (CObjectCourtRecordType* tab = GetTab()) tab->SetCursorMode(m);
}

void CObjectCourtRecordWindow::Present()
{
    const CCourtRecordTable* table = Table();
    // The scenario receives -1 when there is no table or the index is outside it.
    const int item = table != nullptr && table->IsIndex(index) ? index : -1;
    switch (cursorMode) {
    case 1:
    case 2:
        Hide();
        // Mode 1 sends event 2 and mode 2 sends event 3, each followed by the bubble. Mode 3 sends
        // event 6 with no bubble. Mode 0 does nothing.
        SendEvent(cursorMode == 1 ? 2 : 3, item);
        bubbleCountdown = 60;
        bubbleAt = 50;
        break;
    case 3:
        Hide();
        SendEvent(6, item);
        break;
    default:
        break;
    }
}
