#pragma once

#include "game/scene/CBaseScene.h"

// Scene 15: the load screen. Not built yet: it draws nothing and never leaves.
class CSceneLoad : public CBaseScene
{
};
