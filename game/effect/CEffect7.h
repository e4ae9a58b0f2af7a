#pragma once

#include "draw/CFastPlane.h"
#include "game/effect/CEffectBase.h"

// Effect kind 7, picture cross-fade: the picture given by SetPlane is blended
// over the plane at (0, 0), skipping black (the colour key of the effect's
// own 640 x 480 picture), with g = the value cut to 0-255 as the source ratio
// and 255 - g as the destination ratio; at 255 the plane shows the picture.
class CEffect7 : public CEffectBase
{
  public:
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    CEffect7() : CEffectBase("CEffect7") {}
    void OnDraw(CPlaneBase* plane, int value) override;
    // Copies the picture into the effect's own (cleared first, so a smaller
    // picture leaves black, that is nothing, around it); null clears it.
    void SetPlane(CPlaneBase* plane) override;

  private:
    // Makes the own picture (black, keyed on black) when it has no pixels.
    bool MakePicture();

    CFastPlane m_Picture;
};
