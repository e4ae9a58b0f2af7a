#pragma once

#include "game/scene/CBaseScene.h"

// Scene 17: the opening movie. Not built yet: it draws nothing and never leaves.
class CSceneOpMovie : public CBaseScene
{
};
