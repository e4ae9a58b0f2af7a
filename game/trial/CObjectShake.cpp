/*
 * Runs the press button's push. OnPush presses the witness and starts a 60-frame countdown.
 * AfterPushTest is called in every move step after the push test, and it makes the lawyer's bubble
 * once, when that countdown reaches 50.
 */
#include "game/trial/CObjectShake.h"

#include "game/trial/CObjectHukidasi.h"
#include "game/trial/ITrialHost.h"

namespace {
constexpr int kTypeBubble = 11;
} // namespace

CObjectShake::CObjectShake() : CTrialButton(13, "CObjectShake"), bubbleCountdown(0), bubbleAt(0) {}

void CObjectShake::OnInit()
{
    CTrialButton::OnInit();
    bubbleCountdown = 0;
    bubbleAt = 0;
}

void CObjectShake::OnPush()
{
    bubbleCountdown = 60;
    bubbleAt = 50;
    if (scenarioDraw != nullptr) scenarioDraw->OnPress(0, 0);
    PlaySE(1);
}

void CObjectShake::AfterPushTest()
{
    // The count only falls while it is positive. The push frame already decrements it (60 to 59),
    // so the bubble comes on the tenth decrement, in the ninth frame after the push.
    if (bubbleCountdown <= 0 || --bubbleCountdown != bubbleAt) return;
    IObjectOwner* owner = GetOutClass();
    auto* bubble =
        dynamic_cast<CObjectHukidasi*>(owner != nullptr ? owner->CreateObject(kTypeBubble) : nullptr);
    if (bubble == nullptr) return;
    bubble->SetTarget(GetTarget());
    bubble->SetParam(0);
    bubble->SetSpeaker(CObjectHukidasi::eSpeaker_Lawyer);
    bubble->SetPos(32, 25);
    bubble->SetLifeTime(5, 50);
    bubble->SetState(eState_Start);
}
