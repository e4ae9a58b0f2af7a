#pragma once

#include "game/scene/CMenuScene.h"
#include "game/scene/CSpriteEx.h"

// Scene 15: loads the one game snapshot of the save data. Of the five items
// (motions 0 to 4 of sprite set 5) only the first is drawn; keys 1 and 2 move
// the selection and the cursor over all five. Deciding (item 0 clicked, or
// key 5, whatever the selection) restores the snapshot into the game state
// and starts the adventure scene (5) with transition 21; the menu's
// back-to-title request leaves for the title.
class CSceneLoad : public CMenuScene
{
  public:
    static constexpr int kItems = 5;
    static constexpr POINT kItemPos[kItems] = {{140, 140}, {140, 144}, {140, 212}, {140, 280}, {140, 348}};
    static constexpr int kItemWidth = 361, kItemHeight = 52;

    void OnInit() override;
    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;

    int GetSelected() const { return loadSelected; }

  private:
    smart_ptr<CFastPlane> bgPlane;
    CSpriteEx items[kItems];
    int loadSelected = 0;
};
