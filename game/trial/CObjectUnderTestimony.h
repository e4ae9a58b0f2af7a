#pragma once

#include "game/object/CObjectSimple.h"
#include "game/scene/CReverseCounter.h"
#include "game/scene/CSpriteEx.h"

// The mark shown while a testimony runs (factory type 9): motion 17 of the
// fixed-window set, blinking with a counter that runs 0 to 15 and back: the
// mark shows while the counter runs forward (about 15 frames) and hides
// while it runs back. It lives until the scene kills its objects; its
// creator shows and hides it through its visibility.
class CObjectUnderTestimony : public CObjectSimple
{
  public:
    CObjectUnderTestimony();

    void OnInit() override;
    void OnMove() override;
    void OnDraw() override;

    const CReverseCounter& GetBlink() const { return blink; }

  private:
    CSpriteEx mark;
    CReverseCounter blink;
};
