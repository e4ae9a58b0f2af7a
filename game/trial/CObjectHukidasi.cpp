/*
 * Plays a speech bubble. OnStart picks the sprite from param. Each OnMove plays the voice for the
 * speaker and param on frame 1, and plays sound 4 on the frame equal to startDelay. Until 25
 * frames before the life time ends, it jitters the offset on both axes. OnInit resets speaker to
 * the lawyer.
 */
#include "game/trial/CObjectHukidasi.h"

namespace {
constexpr int kShakeStep = 8;
constexpr int kShakeReach = 4;
// The jitter stops this many frames before the life time ends.
constexpr int kShakeStopBeforeEnd = 25;
constexpr int kSEBubble = 4;
} // namespace

CObjectHukidasi::CObjectHukidasi() : shakeDirX(0), shakeDirY(0), speaker(eSpeaker_Lawyer) {}

void CObjectHukidasi::OnInit()
{
    CObjectSimple::OnInit();
    SetSpriteSet(kSpriteSet);
    SetSpriteNo(0);
    layerKey = 3;
    SetDestroyOffScreen(false);
    shakeDirX = 0;
    shakeDirY = 0;
    speaker = eSpeaker_Lawyer;
}

void CObjectHukidasi::OnStart()
{
    SetSpriteNo(param);
}

// Each speaker's voices are offset from the kind: for example, the prosecutor with kind 1 gets
// voice 4. An unknown speaker gives -1, and no voice plays.
int CObjectHukidasi::VoiceOf(int who, int kind)
{
    switch (who) {
    case eSpeaker_Lawyer:
        return kind;
    case eSpeaker_Prosecutor:
        return kind + 3;
    case eSpeaker_SecondProsecutor:
        return kind + 5;
    default:
        return -1;
    }
}

// Starting from 0: 0 + 8 passes 4, so the value is clamped to 4 and turns back; 4 - 8 = -4 turns
// it forward; -4 + 8 = 4 again. The axis then alternates between 4 and -4 every frame.
void CObjectHukidasi::ShakeAxis(int& value, int& dir)
{
    if (dir == 0) {
        value += kShakeStep;
        if (value >= kShakeReach) {
            value = kShakeReach;
            dir = 1;
        }
    } else {
        value -= kShakeStep;
        if (value == -kShakeReach) dir = 0;
    }
}

void CObjectHukidasi::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    const int n = frameCount;
    IObjectOwner* owner = GetOutClass();
    // Without an owner, no voice or sound plays, but the jitter still runs.
    if (owner != nullptr && n == 1) {
        const int voice = VoiceOf(speaker, param);
        if (voice >= 0) owner->PlayVoice(voice);
    }
    if (owner != nullptr && n == startDelay) owner->PlaySE(kSEBubble);
    // The values are widened so that subtracting 25 from lifeTime cannot overflow an int.
    if (static_cast<long long>(n) < static_cast<long long>(lifeTime) - kShakeStopBeforeEnd) {
        int ox = offset.x;
        int oy = offset.y;
        ShakeAxis(ox, shakeDirX);
        ShakeAxis(oy, shakeDirY);
        SetOffset(ox, oy);
    }
}
