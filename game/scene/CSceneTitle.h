#pragma once

#include "game/scene/CBaseScene.h"

// Scene 3: the title menu. Not built yet: it draws nothing and never leaves.
class CSceneTitle : public CBaseScene
{
};
