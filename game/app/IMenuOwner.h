#pragma once

class CAudioManager;
class CFastDraw;
class CSaveData;

// What the menu asks of the game (the application object answers).
class IMenuOwner
{
  public:
    virtual ~IMenuOwner() = default;
    // Invalidates the main window's application, so the frame loop ends at
    // its next message pump.
    virtual void QuitGame() = 0;
    virtual void RequestTitle() = 0;
    virtual void RequestSave() = 0;
    virtual void RequestLoad() = 0;
    virtual CFastDraw* GetScreen() = 0;
    // The display mode saved with the options: 0 window, else the
    // full-screen depth.
    virtual void SetDisplayMode(int mode) = 0;
    virtual CAudioManager* GetAudioManager() = 0;
    virtual CSaveData* GetSaveData() = 0;
    // A box or dialog closed: the keys it took are latched again and the
    // mouse guarded, so they do not act in the game.
    virtual void AfterModalUi() = 0;
};
