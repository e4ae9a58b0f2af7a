#pragma once

class CAudioManager;
class CGameObject;
class CSpriteLoader;

// What a game object asks of the game that owns it. The application object
// implements it; tests give objects a fake. Objects hold it as a plain pointer
// (set by the factory right after construction, null before).
class IObjectOwner
{
  public:
    virtual ~IObjectOwner() {}

    // The sprite sets of sprite_define.txt; the loader owns every set.
    virtual CSpriteLoader& GetSpriteLoader() = 0;
    // The game-object pause flag, and the id of the one object exempt from it
    // (0: none). See CGameObject::IsPaused.
    virtual bool IsObjectPause() const = 0;
    virtual int GetPauseExemptId() const = 0;
    // A new object of the factory's type number, in state 0; null when none
    // could be made. The registry owns it.
    virtual CGameObject* CreateObject(int type) = 0;
    // The sound of the game; may be null (no sound), and callers then play
    // nothing.
    virtual CAudioManager* GetAudioManager() = 0;
};
