#pragma once

#include "draw/CFastPlane.h"
#include "game/effect/CEffectBase.h"
#include "game/effect/SEffectDrop.h"

#include <deque>

// Effect kind 3, rain: drops of "data/images/effect/rain.bmp" fall through
// the screen, each blended over the plane (skipping the picture's colour
// key) with its strength as the source ratio and the rest as the destination
// ratio. The layer's value is the number of drops.
class CEffect3 : public CEffectBase
{
  public:
    static constexpr const char* kPicture = "data/images/effect/rain.bmp";
    // Loads the picture and makes one drop.
    CEffect3();
    // Resizes the collection to the value (ResizeParticles); then each
    // active drop is drawn, starts again above the screen once below y 500,
    // and falls by its speed.
    void OnDraw(CPlaneBase* plane, int value) override;

    // For tests: the drops and the value last given.
    const std::deque<SEffectDrop>& GetDrops() const { return m_aDrop; }
    int GetCount() const { return m_nCount; }

  private:
    // speed 15-44, x 0-639, y 0-479 (spread over the screen), from the kit's
    // rand() in that order.
    SEffectDrop NewDrop();

    CFastPlane m_Picture;
    int m_nCount = 1;
    std::deque<SEffectDrop> m_aDrop;
};
