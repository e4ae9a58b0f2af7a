#pragma once

#include "app/CAppFrame.h"
#include "app/CFrameRateTimer.h"
#include "draw/CFastDraw.h"
#include "draw/CFastPlane.h"
#include "draw/CMouseLayer.h"
#include "file/CPlaneLoaderBase.h"
#include "game/app/CMyMenu.h"
#include "game/app/IMenuOwner.h"
#include "game/audio/CAudioManager.h"
#include "game/object/IObjectOwner.h"
#include "game/save/CDemonstration.h"
#include "game/save/CSaveData.h"
#include "game/save/CSaveFile.h"
#include "game/scene/CSceneTransiter.h"
#include "game/scene/IAdventureOwner.h"
#include "game/scene/IGameState.h"
#include "game/scene/ISceneOwner.h"
#include "game/scene/SSceneMemory.h"
#include "game/input/CMyKey.h"
#include "game/input/CMyMouse.h"
#include "sprite/CSpriteLoader.h"
#include "file/CRand.h"
#include "util/smart_ptr.h"

#include <vector>

class CAppBase;
class CFPSLayer;
class CGameObject;
class CObjectFactory;
class CSceneControl;
class CSceneFactory;
class CTextFastPlane;

// The game: it owns the screen, the loaders, the sound, the mouse, the
// transiter, the menu, the save data and the game state that the save file
// keeps, and runs the frame loop until the game ends. Built on the main
// window's routine, given the window's application object, run, destroyed.
//
// Run is set-up, the frame loop and tear-down; each is an operation of its
// own so that a test steps the real game one frame at a time:
//   if (app.RunSetUp()) while (app.RunFrame()) {}
//   app.RunTearDown();
// The ten steps of a frame are protected virtual operations called in their
// fixed order by RunFrame.
class CAppMain : public CAppFrame, public ISceneOwner, public IMenuOwner, public IAdventureOwner
{
  public:
    static constexpr int kCGCount = CSaveData::kCGCount;
    static constexpr int kFlagCount = CSaveData::kFlagCount;
    static constexpr int kDataCount = CSaveData::kDataCount;
    static constexpr int kContextCount = CSaveData::kContextCount;
    static constexpr const char* kPointerFile = "data/images/pointer.bmp";

    // Builds the members, then reads the save file; without a usable one the
    // defaults are set and written at once.
    CAppMain();
    // Writes the save file first (a failure is logged), then releases the members.
    ~CAppMain() override;

    // The whole game: set-up, the frame loop, tear-down.
    void Run() override;
    // Set-up steps 1 to 13 and the pump before the loop; false when the game
    // ends before its first frame (no display device, no cursor picture, the
    // window closed).
    bool RunSetUp();
    // One frame; false when the game ends in it.
    bool RunFrame();
    // Kills and deletes every game object and releases what set-up made.
    void RunTearDown();

    // The main window's application (the menu's quit invalidates it).
    void SetApplication(CAppBase* app) { m_lpApp = app; }
    CAppBase* GetApplication() { return m_lpApp; }

    // Copies the picture marks and the display mode into the save data and
    // writes the save file: 0 written, else the write failed (logged).
    int WriteSaveFile() override;
    // The object factory's new object of the type, or null.
    CGameObject* CreateObject(int type) override;
    // Target object i; nothing fills them, so always null.
    CGameObject* GetObjectValue(int i);

    // The menu's requests; the scene that acts on one clears it.
    void RequestTitle() override { m_byTitleRequest = 1; }
    void RequestSave() override { m_bySaveRequest = 1; }
    void RequestLoad() override { m_byLoadRequest = 1; }
    // ---- the rest of what the menu asks (IMenuOwner)
    void QuitGame() override;
    void AfterModalUi() override;
    CMyMenu& GetMenu() { return m_Menu; }
    // FLAG 32 zero bytes, DATA 256 zero bytes, the heard topics empty.
    void ClearGameState();
    // The snapshot of the save data back into the game state.
    void RestoreGameState() override;
    // The game state as the adventure scene sees it.
    SAdventureState GetAdventureState() override;

    // ---- ISceneOwner
    CSceneTransiter* GetTransiter() override { return &m_Transiter; }
    SSceneMemory& GetSceneMemory() override { return m_SceneMemory; }
    CSpriteLoader* GetSpriteLoader() override { return &m_SpriteLoader; }
    CPlaneLoaderBase<CFastPlane>* GetBGLoader() override { return &m_BGLoader; }
    CPlaneLoaderBase<CFastPlane>* GetSCLoader() override { return &m_SCLoader; }
    CPlaneLoaderBase<CFastPlane>* GetFaceLoader() override { return &m_FaceLoader; }
    CPlaneLoaderBase<CFastPlane>* GetSampleLoader() override { return &m_SampleLoader; }
    CPlaneLoaderBase<CFastPlane>* GetDataLoader() override { return &m_DataLoader; }
    CAudioManager* GetAudioManager() override { return &m_Audio; }
    CMyKey* GetKey() override { return m_lpKeys.get(); }
    CMyMouse* GetMouse() override { return &m_Mouse; }
    CMouseLayer* GetMouseLayer() override { return &m_MouseLayer; }
    CFrameRateTimer* GetFrameTimer() override { return &m_FrameTimer; }
    CSaveData* GetSaveData() override { return &m_SaveData; }
    IGameState* GetGameState() override { return &m_GameState; }

    CFastDraw* GetScreen() override { return m_lpScreen.get(); }
    CSceneControl* GetSceneControl() { return m_lpSceneControl.get(); }
    CDemonstration& GetDemonstration() { return m_Demonstration; }
    CRand& GetRand() { return m_Rand; }
    int GetDisplayMode() const { return m_nDisplayMode; }
    void SetDisplayMode(int mode) override { m_nDisplayMode = mode; }

    // ---- the game state
    int m_nStoryNo = 1;
    int m_nChapter = 0;
    int m_nPart = 0;
    int m_nLine = 0;
    int m_anContext[kContextCount] = {};
    std::vector<unsigned char> m_FLAG;
    std::vector<unsigned char> m_DATA;
    std::vector<int> m_heardTopics;
    unsigned char m_abyCG[kCGCount] = {};
    int m_nGalleryPicture = -1;
    int m_nGalleryLeft = 0;
    unsigned char m_byTitleRequest = 0;
    unsigned char m_bySaveRequest = 0;
    unsigned char m_byLoadRequest = 0;
    unsigned char m_byDebugFlag = 0;
    int m_nFrameRate = 30;
    int m_nStoryCounter[2] = {};
    unsigned char m_byObjectPause = 0;
    int m_nPauseExemptId = 0;
    static constexpr int kTargetObjects = 2;
    CGameObject* m_lpTargetObject[kTargetObjects] = {};
    // Options kept from the save data (read by nothing).
    int m_nTimeMode = 0;
    int m_nFpsMode = 0;
    int m_nPadType = 0;

  protected:
    // The ten steps of a frame, in RunFrame's order. The predicates answer
    // whether the loop ends there.
    virtual void LatchMouse();
    virtual void PollKeys();
    virtual bool IsEscapePushed();
    virtual bool DrawScenes();
    virtual bool IsSceneEnd();
    virtual void DrawDebug();
    virtual void PresentFrame();
    virtual void StepSoundEffects();
    virtual void WaitFrame();
    virtual bool PumpMessage();

    // The scene factory set-up hands to the scene control (the game's own).
    virtual CSceneFactory* CreateSceneFactory();

  private:
    // What game objects ask of the game, answered by the application object.
    class CObjectOwner : public IObjectOwner
    {
      public:
        explicit CObjectOwner(CAppMain& app) : m_app(app) {}
        CSpriteLoader& GetSpriteLoader() override { return m_app.m_SpriteLoader; }
        bool IsObjectPause() const override { return m_app.m_byObjectPause != 0; }
        int GetPauseExemptId() const override { return m_app.m_nPauseExemptId; }
        CGameObject* CreateObject(int type) override { return m_app.CreateObject(type); }
        CAudioManager* GetAudioManager() override { return m_app.GetAudioManager(); }
        void PlaySE(int no) override { m_app.m_Audio.PlaySEIfStopped(no); }
        void PlayVoice(int no) override { m_app.m_Audio.PlayVoice(no); }
        CPlaneLoaderBasePre* GetDataLoader() override { return &m_app.m_DataLoader; }
        CMouseEx* GetMouse() override { return &m_app.m_Mouse; }
        void SetDataFlag(int n, int value) override
        {
            if (n >= 0 && n < static_cast<int>(m_app.m_DATA.size()))
                m_app.m_DATA[n] = static_cast<unsigned char>(value);
        }
        CGameObject* PickTargetObject() override
        {
            return m_app.GetObjectValue(static_cast<int>(m_app.m_Rand.Get(kTargetObjects)));
        }

      private:
        CAppMain& m_app;
    };

    // The game state as the menu scenes see it, answered from the fields above.
    class CGameState : public IGameState
    {
      public:
        explicit CGameState(CAppMain& app) : m_app(app) {}
        int& StoryNo() override { return m_app.m_nStoryNo; }
        int& HighestStoryNo() override { return m_app.m_SaveData.highestStory; }
        int& Chapter() override { return m_app.m_nChapter; }
        int& Part() override { return m_app.m_nPart; }
        int& Line() override { return m_app.m_nLine; }
        int& StoryCounter(int index) override { return m_app.m_nStoryCounter[index & 1]; }
        bool IsPictureUnlocked(int mark) override
        {
            return mark >= 0 && mark < kCGCount && m_app.m_abyCG[mark] != 0;
        }
        void UnlockPicture(int mark) override
        {
            if (mark >= 0 && mark < kCGCount) m_app.m_abyCG[mark] = 1;
        }
        int& GalleryPicture() override { return m_app.m_nGalleryPicture; }
        int& GalleryLeft() override { return m_app.m_nGalleryLeft; }
        bool IsTitleRequest() override { return m_app.m_byTitleRequest != 0; }
        void ClearTitleRequest() override { m_app.m_byTitleRequest = 0; }
        void SetDebugFlag(bool on) override { m_app.m_byDebugFlag = on ? 1 : 0; }
        bool IsDebugFlag() override { return m_app.m_byDebugFlag != 0; }
        void ClearGameState() override { m_app.ClearGameState(); }
        void RestoreGameState() override { m_app.RestoreGameState(); }

      private:
        CAppMain& m_app;
    };

    void LoadSaveFile();
    void LoadDefinitionLists();

    // Members, in the order they are built.
    CAppBase* m_lpApp = nullptr;
    smart_ptr<CFastDraw> m_lpScreen;
    CSpriteLoader m_SpriteLoader;
    CPlaneLoaderBase<CFastPlane> m_BGLoader;
    CPlaneLoaderBase<CFastPlane> m_SCLoader;
    CPlaneLoaderBase<CFastPlane> m_FaceLoader;
    CPlaneLoaderBase<CFastPlane> m_SampleLoader;
    CPlaneLoaderBase<CFastPlane> m_DataLoader;
    CAudioManager m_Audio;
    CMyMouse m_Mouse;
    CMouseLayer m_MouseLayer;
    CFrameRateTimer m_FrameTimer;
    CSceneTransiter m_Transiter;
    CMyMenu m_Menu;
    int m_nDisplayMode = 0;
    CSaveData m_SaveData;
    CDemonstration m_Demonstration;
    CRand m_Rand;
    // The save file on disk, which remembers a file it must not write over.
    CSaveFile m_SaveFile;
    SSceneMemory m_SceneMemory;
    CObjectOwner m_ObjectOwner{*this};
    CGameState m_GameState{*this};

    // Run's own objects, made by set-up and released by tear-down.
    smart_ptr<CPlaneBase> m_lpPointerPlane;
    smart_ptr<CTextFastPlane> m_lpDebugText;
    smart_ptr<CFPSLayer> m_lpFPSLayer;
    smart_ptr<CMyKey> m_lpKeys;
    smart_ptr<CObjectFactory> m_lpObjectFactory;
    smart_ptr<CSceneControl> m_lpSceneControl;
    CFastPlane* m_lpBackPlane = nullptr;
};
