#pragma once

#include "game/scene/CMenuScene.h"

// Scene 4: the staff picture ("data/images/staff/credit.bmp"); a click or
// decide leaves for the title (3) with transition 21.
class CSceneStaff : public CMenuScene
{
  public:
    void OnInit() override;
    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;

  private:
    smart_ptr<CFastPlane> bgPlane;
};
