#pragma once

#include "game/effect/CFlakeEffect.h"

// Effect kind 5, rising lights: lights of "data/images/effect/light2.bmp"
// (its brightness doubled by adding a second copy of it onto itself) rise
// from below the screen, swaying, drawn with the colour-keyed blend at ratio
// 255 and shrunk by their size. The layer's value is the number of lights.
class CEffect5 : public CFlakeEffect
{
  public:
    static constexpr const char* kPicture = "data/images/effect/light2.bmp";
    // Loads the picture twice, adds the second copy onto the first, makes
    // one light and moves it 150 times.
    CEffect5();

  protected:
    // baseX 0-639, y 491-500, speed 2-5 (sizes 4, 3, 2, 2), phase 0-511, x
    // where the sway puts it; drawn from the kit's rand() in that order.
    SEffectFlake NewFlake() override;
    int DrawFlake(CFastPlane& target, const SEffectFlake& flake, const SIZE& size) override;
    const char* DrawOperation() const override { return "ColorKeyBlendBlt"; }
    // Above y -20 it starts again as a new light; then it rises by its
    // speed, sways and its phase turns by 16.
    void MoveFlake(SEffectFlake& flake) override;
};
