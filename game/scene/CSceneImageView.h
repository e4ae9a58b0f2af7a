#pragma once

#include "game/scene/CMenuScene.h"

// Scene 12: one unlocked picture of the gallery, full screen: background
// entry `galleryPicture` of the game state. A left click (or decide) with
// pictures of the cell still to come shows the next one (the view starts
// again); back (right click, keys 6 to 8) returns to the picture gallery.
// Both stop the voice loader and use transition 21. A picture that cannot be
// loaded is logged once; the view then draws nothing and still reacts.
class CSceneImageView : public CMenuScene
{
  public:
    void OnInit() override;
    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;

    // The picture shown; null when there is none.
    CPlaneBase* GetPicture() const { return picture; }

  private:
    void StopVoice();

    CPlaneBase* picture = nullptr; // kept by the background loader
};
