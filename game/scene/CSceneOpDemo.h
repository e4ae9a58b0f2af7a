#pragma once

#include "game/scene/CBaseScene.h"

// Scene 1: the opening demo. Not built yet: it draws nothing and never leaves.
class CSceneOpDemo : public CBaseScene
{
};
