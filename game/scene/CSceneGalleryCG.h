#pragma once

#include "game/scene/CBaseScene.h"

// Scene 10: the picture gallery. Not built yet: it draws nothing and never leaves.
class CSceneGalleryCG : public CBaseScene
{
};
