#pragma once

#include "game/scene/CMenuScene.h"
#include "game/scene/CSpriteEx.h"

// Scene 11: the music gallery, called by the gallery menu. Ten rows at
// (115, 85 + 30 i), each a title of sprite set 7 drawn by its alpha (motion
// i, or i + 10 for the selected row); deciding plays the row's music, back
// returns to the caller, the menu's back-to-title request leaves for the
// title. The menu's music keeps playing until a row is chosen.
class CSceneGalleryBGM : public CMenuScene
{
  public:
    static constexpr int kRows = 10;
    static constexpr int kRowX = 115, kRowY = 85, kRowPitch = 30;
    // Row -> BGM entry.
    static constexpr int kMusic[kRows] = {0, 1, 3, 4, 5, 10, 7, 11, 9, 8};

    void OnInit() override;
    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;

    int GetSelected() const { return bgmSelected; }

  private:
    void Select(int row);

    smart_ptr<CFastPlane> bgPlane;
    CSpriteEx rows[2 * kRows];
    int bgmSelected = 0;
};
