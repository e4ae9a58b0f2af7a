#include "game/effect/CEffect4.h"

#include <cstring>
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
    if (!m_Work.IsAlpha() || ww != kWidth || wh != kHeight) {
        m_bShadeValid = false;
        if (!Drawn(m_Work.Create(kWidth, kHeight, true), "Create")) return;
    }
    const int low = 255 - value; // the light's grey ramp (value 1-382 here)
    const int work = m_Work.GetSurfaceType();
    if ((work == 10 || work == 11) && target->GetSurfaceType() == work - 7) {
        // 16-bit layouts: the alpha blit's sum L[15 - a][fill] + L[a][d] is
        // the same as that of a shade of the fill colour at alpha 15 - a
        // drawn straight onto the plane, whose 4-bit alpha from the inverse
        // ramp is exactly 15 - a.
        const DWORD fill = target->GetFillColor();
        if (!m_bShadeValid || m_dwShadeFill != fill) {
            if (!Drawn(FillShade(fill), "Lock")) return;
            m_bShadeValid = true;
            m_dwShadeFill = fill;
        }
        if (!Drawn(m_Work.MakeAlphaFromGrey(&m_Light, low, low + 128, 0, 255, 0, 0), "MakeAlphaFromGrey"))
            return;
        Drawn(target->AlphaBlt(&m_Work, 0, 0), "AlphaBlt");
        return;
    }
    m_bShadeValid = false;
    if (!Drawn(m_Work.CopyBlt(target, 0, 0), "CopyBlt")) return;
    if (!Drawn(m_Work.MakeAlphaFromGrey(&m_Light, low, low + 128, 255, 0, 0, 0), "MakeAlphaFromGrey")) return;
    if (!Drawn(target->Clear(), "Clear")) return;
    Drawn(target->AlphaBlt(&m_Work, 0, 0), "AlphaBlt");
}

int CEffect4::FillShade(DWORD fill)
{
    if (m_Work.Lock() != 0) return 1;
    const SSurfaceInfo* info = m_Work.GetSurfaceInfo();
    const BYTE word[2] = {static_cast<BYTE>(fill), static_cast<BYTE>(fill >> 8)};
    for (int y = 0; y < kHeight; ++y) {
        BYTE* p = info->lpBits + static_cast<long long>(y) * info->lPitch;
        for (int x = 0; x < kWidth; ++x, p += 4)
            std::memcpy(p, word, 2); // the colour word; the alpha byte follows
    }
    m_Work.Unlock();
    return 0;
}
