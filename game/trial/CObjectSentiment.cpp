#include "game/trial/CObjectSentiment.h"

#include "game/trial/TrialDraw.h"

#include <algorithm>

namespace {
constexpr int kSEDec = 20;
constexpr long long kScreenWidth = 640;
} // namespace

CObjectSentiment::CObjectSentiment() : count(kMaxCount), subShow(0), subHide(0) {}

void CObjectSentiment::OnInit()
{
    CTrialPanel::OnInit();
    trial::CheckSpriteSet(GetOutClass(), trial::kSetFixWindow, "CObjectSentiment", "SPRITE_FIXWINDOW");
    trial::BindMotion(icon, GetOutClass(), trial::kSetFixWindow, 18);
    count = kMaxCount;
    subShow = 0;
    subHide = 0;
    layerKey = 2;
}

void CObjectSentiment::OnMove()
{
    if (IsPaused()) return;
    CObjectSimple::OnMove();
    StepSlide();
    if (subShow > 0) {
        --subShow;
        SetOffset(std::min(offset.x + kSubStep, 0), offset.y);
    }
    if (subHide > 0) {
        --subHide;
        SetOffset(std::max(offset.x - kSubStep, -kSubDepth), offset.y);
    }
}

void CObjectSentiment::OnDraw()
{
    if (!visible) return;
    // Up to the screen's right edge: a count from a damaged save file cannot
    // make one frame draw billions of icons. A negative count draws none.
    for (int i = 0; i < count; ++i) {
        const long long iconX = static_cast<long long>(x) + static_cast<long long>(kIconPitch) * i;
        if (iconX >= kScreenWidth) break;
        trial::DrawBody(icon, static_cast<int>(iconX), y);
    }
}

void CObjectSentiment::ShowSub()
{
    subShow = kSlideFrames;
    subHide = 0;
}

void CObjectSentiment::HideSub()
{
    subShow = 0;
    subHide = kSlideFrames;
}

// A count restored from a save file is kept unchecked (Set), so a step must
// not go past either end of int: compare before adding.
void CObjectSentiment::Inc()
{
    count = count < kMaxCount ? count + 1 : kMaxCount;
}

void CObjectSentiment::Dec()
{
    count = count > 0 ? count - 1 : 0;
    PlaySE(kSEDec);
}

void CObjectSentiment::Set(int n)
{
    count = n;
}
