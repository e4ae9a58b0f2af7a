#include "game/effect/CEffect4.h"

#include "dib/CDIB32Base.h"

#include <string>

CEffect4::CEffect4() : CEffectBase("CEffect4")
{
    m_Work.Create(kWidth, kHeight);
    const int r = m_Light.Load(kPicture, false);
    if (r != 0) {
        m_Light.Release();
        LogOnce(std::string("で、") + kPicture + "の読み込みに失敗しました。:" + std::to_string(r));
    }
}

void CEffect4::OnDraw(CPlaneBase* plane, int value)
{
    CFastPlane* target = FastTarget(plane);
    if (!target) return;
    int pw = 0, ph = 0, lw = 0, lh = 0, ww = 0, wh = 0;
    target->GetSize(&pw, &ph);
    m_Light.GetSize(&lw, &lh);
    m_Work.GetSize(&ww, &wh);
    // The alpha would not be made for pictures of different sizes, and the
    // cleared plane would then be drawn over with stale alpha: draw nothing.
    if (lw != ww || lh != wh || pw != ww || ph != wh || ww == 0 || wh == 0) {
        LogOnce("::OnDrawでライト画像(" + std::to_string(lw) + "x" + std::to_string(lh) + ")と画面(" +
                std::to_string(pw) + "x" + std::to_string(ph) + ")のサイズが違います");
        return;
    }
    // Alpha 255 everywhere leaves the plane as it is, alpha 0 everywhere
    // leaves it cleared: the same pixels without the round trip.
    if (value <= 0) return;
    if (value >= 383) {
        Drawn(target->Clear(), "Clear");
        return;
    }
    int aw = 0, ah = 0;
    m_Alpha.GetSize(&aw, &ah);
    if ((!m_Alpha.IsAlpha() || aw != ww || ah != wh) && !Drawn(m_Alpha.Create(ww, wh, true), "Create"))
        return;
    if (!Drawn(target->BltToDIB32(&m_Work, 0, 0), "BltToDIB32")) return;
    // The light's grey ramp (value 1-382 here), read from its blue byte.
    const int low = 255 - value;
    if (!Drawn(m_Work.MakeAlphaFromGrey(&m_Light, low, low + 128, 255, 0), "MakeAlphaFromGrey")) return;
    m_Work.GetDIB32BasePtr()->GetAlphaFlagRef() = true;
    if (!Drawn(m_Alpha.BltFromDIB32(&m_Work, 0, 0), "BltFromDIB32")) return;
    if (!Drawn(target->Clear(), "Clear")) return;
    Drawn(target->AlphaBlt(&m_Alpha, 0, 0), "AlphaBlt");
}
