#pragma once

#include "game/scene/CBaseScene.h"

// Scene 14: the scenario select. Not built yet: it draws nothing and never leaves.
class CSceneSelect : public CBaseScene
{
};
