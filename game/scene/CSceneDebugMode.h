#pragma once

#include "game/scene/CMenuScene.h"
#include "text/CTextLayer.h"

// Scene 6: asks "デバッグモードに入りますか？" with a yes box at (384, 340) and a
// no box below it, each 256 x 64. Keys 1 and 2 (held) put the cursor on yes
// or no; a click or decide in a box sets or clears the debug flag (with it
// the frame-rate display) and returns to the caller with transition 25.
// Elsewhere nothing happens. The frame rate is left as it is.
class CSceneDebugMode : public CMenuScene
{
  public:
    static constexpr int kBoxWidth = 256, kBoxHeight = 64;

    void OnInit() override;
    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;

    // 0 yes, 1 no.
    int GetChoice() const { return choice; }
    CTextLayer& GetQuestion() { return question; }

  private:
    smart_ptr<CFastPlane> bgPlane;
    smart_ptr<CFastPlane> framePlane;
    smart_ptr<CFastPlane> textPlane;
    CTextLayer question;
    int boxX = 384;
    int boxY = 340;
    int choice = 0;
};
