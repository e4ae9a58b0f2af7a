#pragma once

#include "game/scene/CBaseScene.h"

// Scene 8: the telop. Not built yet: it draws nothing and never leaves.
class CSceneTelop : public CBaseScene
{
};
