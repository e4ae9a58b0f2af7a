#pragma once

#include "game/scene/CBaseScene.h"

// Scene 7: the story screen. Not built yet: it draws nothing and never leaves.
class CSceneStory : public CBaseScene
{
};
