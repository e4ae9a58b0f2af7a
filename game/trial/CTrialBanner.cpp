/*
 * Animates a two-half banner from its frame count. OnStart puts each half one screen away on its
 * side. OnMove moves both halves 40 pixels a step while arriving and while leaving, and plays the
 * two sound effects. OnDraw places the halves relative to the object and shows the caption only
 * between arrival and departure.
 */
#include "game/trial/CTrialBanner.h"

#include "game/trial/TrialDraw.h"

namespace {
constexpr int kStep = 40;
constexpr int kArriveLast = 16;
constexpr int kCaptionLast = 40;
constexpr int kLeaveFirst = 41;
constexpr int kLeaveLast = 56;
constexpr int kSoundArrive = 24;
constexpr int kSoundLeave = 52;
constexpr int kSEArrive = 21;
constexpr int kSELeave = 22;
} // namespace

CTrialBanner::CTrialBanner(const SLook& l) : look(l), leftX(0), leftY(0), rightX(0), rightY(0) {}

void CTrialBanner::OnInit()
{
    CObjectSimple::OnInit();
    IObjectOwner* owner = GetOutClass();
    trial::CheckSpriteSet(owner, trial::kSetFixText, look.className, "SPRITE_FIXTEXT");
    trial::BindMotion(halves[0], owner, trial::kSetFixText, look.leftMotion);
    trial::BindMotion(halves[1], owner, trial::kSetFixText, look.rightMotion);
    trial::BindMotion(caption, owner, trial::kSetFixText, look.captionMotion);
    layerKey = 3;
    SetDestroyOffScreen(false);
}

void CTrialBanner::OnStart()
{
    CObjectSimple::OnStart();
    leftX = -640;
    rightX = 640;
    leftY = 0;
    rightY = 0;
}

void CTrialBanner::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    const int n = frameCount;
    // Sixteen steps of 40 close the 640-pixel gap exactly: the left half goes -640 + 16×40 = 0 and
    // the right half goes 640 − 640 = 0.
    if (n >= 1 && n <= kArriveLast) {
        leftX += kStep;
        rightX -= kStep;
    }
    if (n >= kLeaveFirst && n <= kLeaveLast) {
        if (look.leaveVertically) {
            leftY -= kStep;
            rightY += kStep;
        } else {
            // Sideways, the halves keep their arrival directions, so they cross each other. After
            // 16 more steps the left half is at 640 and the right half at −640.
            leftX += kStep;
            rightX -= kStep;
        }
    }
    IObjectOwner* owner = GetOutClass();
    if (owner != nullptr && n == kSoundArrive) owner->PlaySE(kSEArrive);
    if (owner != nullptr && n == kSoundLeave) owner->PlaySE(kSELeave);
}

void CTrialBanner::OnDraw()
{
    trial::DrawBody(halves[0], x + leftX, y + leftY);
    trial::DrawBody(halves[1], x + rightX + kRightHalfX, y + rightY);
    if (frameCount > kArriveLast && frameCount <= kCaptionLast) trial::DrawLabel(caption, x + 18, y + 64);
}
