#pragma once

#include "sprite/CSprite.h"

// The sprite as the scenes and the game objects hold it: a CSprite of the game's own class.
class CSpriteEx : public CSprite
{
};
