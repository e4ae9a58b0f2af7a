#include "game/trial/CObjectSentiment.h"

#include "log/CErrorLog.h"
#include "game/trial/TrialDraw.h"

#include <algorithm>

namespace {
constexpr int kSEDec = 20;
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
    for (int i = 0; i < count; ++i)
        trial::DrawBody(icon, x + kIconPitch * i, y);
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

void CObjectSentiment::Inc()
{
    count = std::min(count + 1, kMaxCount);
}

void CObjectSentiment::Dec()
{
    count = std::max(count - 1, 0);
    PlaySE(kSEDec);
}

void CObjectSentiment::Set(int n)
{
    // A saved game restores the count through here: a value the gauge cannot
    // show is logged and clamped to its range.
    if (n < 0 || n > kMaxCount) {
        Err.Out("CObjectSentiment::Setで範囲外の値(%d)", n);
        n = std::clamp(n, 0, kMaxCount);
    }
    count = n;
}
