#pragma once

#include "app/CAppBase.h"

// The game's main application: a 640 x 480 window titled "dorvenka".
// Until the game's own main object exists its main routine is the default
// one (pump until closed); the program may derive to give it another.
class CAppMainWindow : public CAppBase
{
  public:
    int OnPreCreate(SWindowOption& option) override;
};
