#pragma once

#include "game/scene/CBaseScene.h"
#include "util/smart_ptr.h"

class CFastPlane;

// Scene 0, where the game starts: the logo on white fades in over frames 0
// to 31 (transition 58), stands, fades out over frames 64 to 95 (transition
// 56), and the opening demo follows at frame 112 or on a click, a right click,
// key 5 or key 6 outside the mouse's guard time.
class CSceneLogo : public CBaseScene
{
  public:
    static constexpr const char* kLogoFile = "data/images/logo/logo.kzb";

    CSceneLogo();
    ~CSceneLogo() override;

    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;
    void OnInit() override;

  private:
    void GoToOpeningDemo(CPlaneBase* plane);

    smart_ptr<CFastPlane> logoPlane;
    int frame = 0;
    int phase = 0;
    int phaseStep = 8;
    int transitionNo = 58;
};
