#pragma once

#include "game/scene/CBaseScene.h"

// Scene 9: the gallery menu. Not built yet: it draws nothing and never leaves.
class CSceneGallerySelect : public CBaseScene
{
};
