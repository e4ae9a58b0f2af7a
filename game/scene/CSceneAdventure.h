#pragma once

#include "game/scene/CBaseScene.h"

// Scene 5: the adventure (the story and trial play). Not built yet: it draws nothing and never leaves.
class CSceneAdventure : public CBaseScene
{
};
