#pragma once

#include "game/scene/CBaseScene.h"
#include "util/smart_ptr.h"

#include <memory>

class CDemoPlayer;
class CDirectInput;
class CMouseEx;
class CVirtualKey;

// Scene 0, where the game starts. Until the logo is built it plays the kit's
// demo scenario of the data folder (game/CDemoPlayer) with a mouse and keys of
// its own (decide: Enter, Space, Z; cancel: Backspace, X) and ends the game at
// the scenario's end. Without demo data it draws nothing and never leaves.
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
    std::unique_ptr<CDirectInput> m_lpKeyboard;
    smart_ptr<CMouseEx> m_lpMouse;
    smart_ptr<CVirtualKey> m_lpKeys;
    std::unique_ptr<CDemoPlayer> m_lpPlayer;
    bool m_bPlaying = false;
};
