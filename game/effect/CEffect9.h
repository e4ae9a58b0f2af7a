#pragma once

#include "draw/CFastPlane.h"
#include "game/effect/CEffectBase.h"

// Effect kind 9, shake: below the value 255 the picture moves 8 pixels right
// and left on alternate frames: the plane is copied into the effect's own
// 640 x 480 plane at (shift, 0) and back onto the plane at (0, 0), and the
// shift changes sign. The strip the shift uncovers shows what the own plane
// held before. From 255 on nothing happens.
class CEffect9 : public CEffectBase
{
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    CEffect9() : CEffectBase("CEffect9") {}
    void OnDraw(CPlaneBase* plane, int value) override;

  private:
    CFastPlane m_Plane; // made on the first frame, in the display's layout
    int m_nShift = 8;
};
