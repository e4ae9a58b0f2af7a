#pragma once

#include "game/scene/CBaseScene.h"

// Scene 6: the debug mode. Not built yet: it draws nothing and never leaves.
class CSceneDebugMode : public CBaseScene
{
};
