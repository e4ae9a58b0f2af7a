#pragma once

#include "game/scene/CBaseScene.h"

#include <memory>

class CDemoPlayer;

// Scene 0, where the game starts. Until the logo is built it plays the kit's
// demo scenario of the data folder (game/CDemoPlayer) with the game's mouse
// and keys (decide: Enter, keypad Enter, Z; cancel: X) and ends the game at
// the scenario's end. Without demo data, or without an owner that has a mouse
// and keys, it draws nothing and never leaves.
class CSceneLogo : public CBaseScene
{
  public:
    CSceneLogo();
    ~CSceneLogo() override;

    // Opens the demo scenario.
    void OnInit() override;
    // One frame of the demo onto the plane; at its end the game is asked to exit.
    int OnMove(CPlaneBase* plane) override;

  private:
    std::unique_ptr<CDemoPlayer> m_lpPlayer;
    bool m_bPlaying = false;
};
