#pragma once

#include "game/scene/CBaseScene.h"

// Scene 4: the staff screen. Not built yet: it draws nothing and never leaves.
class CSceneStaff : public CBaseScene
{
};
