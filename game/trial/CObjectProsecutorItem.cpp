#include "game/trial/CObjectProsecutorItem.h"

#include "draw/CFastPlane.h"
#include "effect/quad/ScreenPlane.h"
#include "effect/transition/TransitionBlt.h"
#include "game/trial/ICourtRecord.h"
#include "game/trial/TrialDraw.h"

namespace {
// The transition the picture is drawn through, and its mode: by the
// picture's alpha when it has one, else by its colour key.
constexpr int kTransition = 13;
constexpr int kModeTransparent = 3;
} // namespace

CObjectProsecutorItem::CObjectProsecutorItem() : pictureNo(-1)
{
    fade.Set(0, 255, 32);
}

void CObjectProsecutorItem::OnInit()
{
    CObjectSimple::OnInit();
    layerKey = 3;
    SetDestroyOffScreen(false);
    fade.Set(0, 255, 32);
    fade.Reset();
}

void CObjectProsecutorItem::Restart()
{
    fade.SetGoingBack(false);
    visible = true;
}

void CObjectProsecutorItem::FadeOut()
{
    fade.SetGoingBack(true);
}

void CObjectProsecutorItem::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    fade.IncClamp();
    if (fade.IsGoingBack() && fade.Get() == 0) visible = false;
}

void CObjectProsecutorItem::OnDraw()
{
    if (frameCount < startDelay || g_screenPlane == nullptr) return;
    // A picture taken away leaves with the page that held it up: its fade
    // runs back to 0 (then it hides) without drawing it, since the square of
    // the transition shrinking to its top-left corner would show the card
    // with its right and bottom edges cut off, after the message window has
    // gone and before the shout or the next page stands there.
    if (fade.IsGoingBack()) return;
    // The open court record is not covered by what it holds up.
    if (auto* record = dynamic_cast<ICourtRecord*>(GetTarget());
        record != nullptr && record->IsWindowVisible())
        return;
    CPlaneBase* picture = trial::DataPicture(GetOutClass(), pictureNo);
    if (picture == nullptr) return;
    TransitionBlt(kTransition, g_screenPlane, picture, x, y, fade.Get(), kModeTransparent, 255, nullptr);
}
