#pragma once

#include "game/scene/CBaseScene.h"

// Scene 2: the ending demo. Not built yet: it draws nothing and never leaves.
class CSceneEdDemo : public CBaseScene
{
};
