#pragma once

#include "game/scene/CBaseScene.h"
#include "util/smart_ptr.h"

class CFastPlane;

// Scene 1, the opening demo: a background and a tall text picture that rises
// half a pixel a frame (never above y = 97), with sound entry 0 from frame
// 30. At frame 1216, or 15 frames after a skip (key 5 or 6, escape, a
// click or right click), the title follows with transition 48.
class CSceneOpDemo : public CBaseScene
{
  public:
    static constexpr const char* kBackgroundFile = "data/images/opdemo/opdemo_bg.bmp";
    static constexpr const char* kTextFile = "data/images/opdemo/opdemo_txt.kzb";

    CSceneOpDemo();
    ~CSceneOpDemo() override;

    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;
    void OnInit() override;

  private:
    smart_ptr<CFastPlane> bgPlane;
    smart_ptr<CFastPlane> textPlane;
    int frame = 0;
    int endCount = 0;
};
