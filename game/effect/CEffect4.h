#pragma once

#include "dib/CDIB32.h"
#include "draw/CFastPlane.h"
#include "game/effect/CEffectBase.h"

// Effect kind 4, spotlight: the plane stays visible where the grey light
// picture "data/images/effect/light.bmp" is dark, and fades to the plane's
// fill colour where it is light; the layer's value p closes the light: grey
// up to 255 - p keeps the plane whole, grey from 383 - p on hides it, with a
// linear ramp of alpha 255 - 255 x (grey - (255 - p)) / 128 between.
//
// Each frame the plane is copied into a 640 x 480 work DIB, the work DIB's
// alpha is made from the light's grey, the plane is cleared and the work DIB
// is drawn back with the alpha blit (through an alpha plane of the display's
// alpha layout, which the fast plane's alpha blit takes). A light or a plane
// of another size draws nothing and is logged once.
class CEffect4 : public CEffectBase
{
  public:
    static constexpr const char* kPicture = "data/images/effect/light.bmp";
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    // Makes the work DIB and loads the light.
    CEffect4();
    void OnDraw(CPlaneBase* plane, int value) override;

  private:
    CDIB32 m_Work;
    CDIB32 m_Light;
    CFastPlane m_Alpha;
};
