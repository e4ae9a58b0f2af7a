#pragma once

// What the scenes and the scene factory reach of the game's application object.
// The application object implements it; tests give a fake that supplies only
// what the scene under test uses (null for the rest).
class CAudioManager;
class CFastPlane;
class CFrameRateTimer;
class IGameState;
class CGameObject;
class CMouseLayer;
class CMyKey;
class CMyMouse;
class CSaveData;
class CSceneTransiter;
class CSpriteLoader;
struct SSceneMemory;
template <class T> class CPlaneLoaderBase;

class ISceneOwner
{
  public:
    virtual ~ISceneOwner() = default;

    // The transiter that animates the scene changes (BackupScreen, BeginTransit).
    virtual CSceneTransiter* GetTransiter() = 0;
    // What the scenes keep between their visits; lives as long as the owner.
    virtual SSceneMemory& GetSceneMemory() = 0;

    virtual CSpriteLoader* GetSpriteLoader() = 0;
    // The picture loaders: backgrounds, scenario CGs, faces, samples, court-record pictures.
    virtual CPlaneLoaderBase<CFastPlane>* GetBGLoader() = 0;
    virtual CPlaneLoaderBase<CFastPlane>* GetSCLoader() = 0;
    virtual CPlaneLoaderBase<CFastPlane>* GetFaceLoader() = 0;
    virtual CPlaneLoaderBase<CFastPlane>* GetSampleLoader() = 0;
    virtual CPlaneLoaderBase<CFastPlane>* GetDataLoader() = 0;
    virtual CAudioManager* GetAudioManager() = 0;
    virtual CMyKey* GetKey() = 0;
    virtual CMyMouse* GetMouse() = 0;
    virtual CMouseLayer* GetMouseLayer() = 0;
    virtual CFrameRateTimer* GetFrameTimer() = 0;
    virtual CSaveData* GetSaveData() = 0;
    // A new game object of the type, kept by the object registry; null when none is made.
    virtual CGameObject* CreateObject(int type) = 0;
    // The game state the menu scenes read and set; null when the owner keeps none.
    virtual IGameState* GetGameState() { return nullptr; }
};
