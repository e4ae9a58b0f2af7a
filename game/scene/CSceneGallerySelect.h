#pragma once

#include "game/scene/CMenuScene.h"
#include "game/scene/CSpriteEx.h"
#include "util/CRootCounter.h"

// Scene 9: the gallery menu, a called scene with two items (motions 0 and 1
// of sprite set 6) at (144, 80) and (144, 256): the picture gallery (10) and
// the music gallery (11), each called with transition 19. The selected item
// pulses (zoom 1 to 1.1 about its centre); back returns to the caller and the
// menu's back-to-title request leaves for the title. The selection and the
// items' sizes are kept in the scene memory between visits. Plays BGM 9.
class CSceneGallerySelect : public CMenuScene
{
  public:
    static constexpr POINT kItemPos[2] = {{144, 80}, {144, 256}};

    void OnInit() override;
    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;

    // The selected item's zoom (16.16) at a pulse value of 0 to 255.
    static int PulseZoom(int pulse);
    int GetPulse() const { return pulse.Get(); }

  private:
    POINT ItemCentre(int item);

    smart_ptr<CFastPlane> bgPlane;
    CSpriteEx items[2];
    CRootCounter pulse;
};
