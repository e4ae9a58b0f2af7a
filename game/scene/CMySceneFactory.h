#pragma once

#include "game/scene/CSceneFactory.h"
#include "util/mediator.h"

class ISceneOwner;

// The game's scenes by number:
//   0 logo            1 opening demo     2 ending demo        3 title
//   4 staff           5 adventure        6 debug mode         7 story screen
//   8 telop           9 gallery menu    10 picture gallery   11 music gallery
//  12 picture view   13 (none)          14 scenario select   15 load screen
//  16 end credits    17 opening movie
// Every scene it makes gets the factory's owner as its own.
class CMySceneFactory : public CSceneFactory, public mediator<ISceneOwner>
{
  public:
    // A new scene of the number's class; null for 13, for numbers outside
    // 0-17 and when memory runs out.
    CScene* CreateScene(int number) override;
};
