#pragma once

#include "game/effect/CFlakeEffect.h"

// Effect kind 2, snow: flakes of "data/images/effect/snow.bmp" fall from
// above the screen, swaying, drawn with the picture's colour key and shrunk
// by their size. The layer's value is the number of flakes.
class CEffect2 : public CFlakeEffect
{
  public:
    static constexpr const char* kPicture = "data/images/effect/snow.bmp";
    // Loads the picture, makes one flake and moves it 150 times.
    CEffect2();

  protected:
    // baseX 0-639, y -20 to -11, speed 4-7 (size 2 or 1), phase 0-511, x
    // where the sway puts it; drawn from the kit's rand() in that order.
    SEffectFlake NewFlake() override;
    int DrawFlake(CFastPlane& target, const SEffectFlake& flake, const SIZE& size) override;
    const char* DrawOperation() const override { return "ColorKeyBlt"; }
    // Below y 500 it starts again as a new flake; then it falls by its
    // speed, sways and its phase turns by 16.
    void MoveFlake(SEffectFlake& flake) override;
};
