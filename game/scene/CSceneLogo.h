#pragma once

#include "game/scene/CBaseScene.h"

// Scene 0: the logo. Not built yet: it draws nothing and never leaves.
class CSceneLogo : public CBaseScene
{
};
