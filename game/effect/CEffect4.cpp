#include "game/effect/CEffect4.h"

#include <string>

CEffect4::CEffect4() : CEffectBase("CEffect4")
{
    LoadPicture(m_Light, kPicture);
}

void CEffect4::OnDraw(CPlaneBase* plane, int value)
{
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    int pw = 0, ph = 0, lw = 0, lh = 0;
    target->GetSize(&pw, &ph);
    m_Light.GetSize(&lw, &lh);
    // The alpha would not be made for pictures of different sizes, and the
    // cleared plane would then be drawn over with stale alpha: draw nothing.
    if (lw != kWidth || lh != kHeight || pw != kWidth || ph != kHeight) {
        LogOnce("::OnDrawでライト画像(" + std::to_string(lw) + "x" + std::to_string(lh) + ")と画面(" +
                std::to_string(pw) + "x" + std::to_string(ph) + ")のサイズが違います");
        return;
    }
    // Alpha 255 everywhere leaves the plane as it is, alpha 0 everywhere
    // leaves it cleared: the same pixels without the work plane.
    if (value <= 0) return;
    if (value >= 383) {
        Drawn(target->Clear(), "Clear");
        return;
    }
    int ww = 0, wh = 0;
    m_Work.GetSize(&ww, &wh);
    if ((!m_Work.IsAlpha() || ww != kWidth || wh != kHeight) &&
        !Drawn(m_Work.Create(kWidth, kHeight, true), "Create"))
        return;
    if (!Drawn(m_Work.CopyBlt(target, 0, 0), "CopyBlt")) return;
    // The light's grey ramp (value 1-382 here).
    const int low = 255 - value;
    if (!Drawn(m_Work.MakeAlphaFromGrey(&m_Light, low, low + 128, 255, 0, 0, 0), "MakeAlphaFromGrey")) return;
    if (!Drawn(target->Clear(), "Clear")) return;
    Drawn(target->AlphaBlt(&m_Work, 0, 0), "AlphaBlt");
}
