#pragma once

#include "game/scene/CBaseScene.h"

// Scene 16: the end credits. Not built yet: it draws nothing and never leaves.
class CSceneEndCredit : public CBaseScene
{
};
