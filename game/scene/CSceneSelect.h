#pragma once

#include "game/scene/CMenuScene.h"
#include "game/scene/CSpriteEx.h"

// Scene 14: the scenario select of a new game. One card per chapter reached
// (motions 0 to 3 of sprite set 4) at (136, 168); the arrows (motions 4 and
// 5) or keys 3 and 4 slide the next card in from the side over 10 frames.
// Deciding on the card starts its chapter in the adventure scene (5) with
// transition 21; the menu's back-to-title request leaves for the title. The
// card shown is kept in the scene memory.
class CSceneSelect : public CMenuScene
{
  public:
    static constexpr int kCardX = 136, kCardY = 168, kCardWidth = 369, kCardHeight = 138;
    static constexpr int kLeftArrowX = 87, kRightArrowX = 527, kArrowY = 214;
    static constexpr int kArrowWidth = 27, kArrowHeight = 53;
    static constexpr int kSlideStart = 640, kSlideStep = 64;

    void OnInit() override;
    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;

    // 0 none, 1 the cards move right (a lower chapter comes in), 2 they move left.
    int GetSlideDir() const { return slideDir; }
    int GetSlideOffset() const { return slideOffset; }

  private:
    void Slide(int dir);
    int StoryNo();

    smart_ptr<CFastPlane> bgPlane;
    CSpriteEx cards[4];
    CSpriteEx arrows[2];
    int slideDir = 0;
    int slideOffset = 0;
};
