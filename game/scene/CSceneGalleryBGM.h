#pragma once

#include "game/scene/CBaseScene.h"

// Scene 11: the music gallery. Not built yet: it draws nothing and never leaves.
class CSceneGalleryBGM : public CBaseScene
{
};
