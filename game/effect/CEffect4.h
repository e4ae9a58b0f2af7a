#pragma once

#include "draw/CFastPlane.h"
#include "game/effect/CEffectBase.h"

// Effect kind 4, spotlight: the plane stays visible where the grey light
// picture "data/images/effect/light.bmp" is dark, and fades to the plane's
// fill colour where it is light; the layer's value p closes the light: grey
// up to 255 - p keeps the plane whole, grey from 383 - p on hides it, with a
// linear ramp of alpha 255 - 255 x (grey - (255 - p)) / 128 between.
//
// The pixels are those of the kit's blits: the plane copied into a 640 x 480
// work plane of the display's alpha layout, the work plane's alpha made from
// the light's grey (its blue channel: exact on 32-bit displays, the top five
// bits on 16-bit ones, whose alpha has four bits), the plane cleared and the
// work plane drawn back with the alpha blit. On the plain 16- and 32-bit
// layouts, with the light in the plane's layout, the same pixels are worked
// out in place in one pass over the plane; elsewhere the blits run (on
// 16-bit alpha layouts with one shade of the fill colour drawn over the
// plane). A light or a plane of another size draws nothing and is logged once.
class CEffect4 : public CEffectBase
{
  public:
    static constexpr const char* kPicture = "data/images/effect/light.bmp";
    static constexpr int kWidth = 640;
    static constexpr int kHeight = 480;
    // Loads the light.
    CEffect4();
    void OnDraw(CPlaneBase* plane, int value) override;

  private:
    // Shades the plane in place from the light (both locked here): 0, 1 when
    // a plane cannot be locked, -1 for a layout without an in-place form.
    int ShadeInPlace(CFastPlane& target, int value);
    // Fills the colour words of the 16-bit work plane with the fill pixel:
    // 0, or 1 when it cannot be locked.
    int FillShade(DWORD fill);

    CFastPlane m_Light;
    CFastPlane m_Work; // made on the first frame
    // The 16-bit path writes only the work plane's alpha each frame: its
    // colour words stay the shade of m_dwShadeFill until the plane is made
    // again or the other path copies into it.
    bool m_bShadeValid = false;
    DWORD m_dwShadeFill = 0;
};
