#pragma once

#include "game/scene/CMenuScene.h"

// Scene 7: the screen between chapters. It draws nothing and leaves on its
// first frame with transition 48: the chapter goes up by one, the part is
// taken from the second step counter (+ 5), which takes the first's value,
// and the next scene comes from the jump table by the chapter left. An
// owner without a game state leaves it where it is.
class CSceneStory : public CMenuScene
{
  public:
    static constexpr int kJumpTable[6] = {5, 5, 5, 5, 5, 3};

    void OnInit() override;
    int OnMove(CPlaneBase* plane) override;

    // The scene that follows chapter n; a chapter outside the table takes
    // its nearest entry (logged).
    static int NextScene(int chapter);

  private:
    bool left = false;
};
