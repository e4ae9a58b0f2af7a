#pragma once

class CAudioManager;
class CGameObject;
class CMouseEx;
class CPlaneLoaderBasePre;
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
    // Starts sound effect no unless it is playing (the audio manager's
    // PlaySEIfStopped); nothing without sound.
    virtual void PlaySE(int no) = 0;
    // Plays voice no (the audio manager's PlayVoice); nothing without sound.
    virtual void PlayVoice(int no) = 0;
    // The loader of the data pictures (data_define.txt); may be null.
    virtual CPlaneLoaderBasePre* GetDataLoader() = 0;
    // The mouse, latched once per frame; may be null (no mouse input).
    virtual CMouseEx* GetMouse() = 0;
    // Byte n (0 to 255) of the game's DATA flags := value; other numbers
    // change nothing.
    virtual void SetDataFlag(int n, int value) = 0;
    // One of the objects the game names as aim targets, chosen at random;
    // null when the one chosen is empty (the game fills none).
    virtual CGameObject* PickTargetObject() { return nullptr; }
};
