#pragma once

#include "game/scene/CScene.h"
#include "util/mediator.h"

class ISceneOwner;

// The base of every scene of the game: a scene with the game's application
// object as its owner (set by the scene factory right after construction).
class CBaseScene : public CScene, public mediator<ISceneOwner>
{
  public:
    // Asks the scene control for a return to the calling scene.
    void ReturnScene();
};
