#pragma once

#include "game/scene/CBaseScene.h"

// Scene 12: the picture view. Not built yet: it draws nothing and never leaves.
class CSceneImageView : public CBaseScene
{
};
