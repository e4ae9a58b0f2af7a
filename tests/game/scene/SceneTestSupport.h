#pragma once

// Scenes that write down what is done to them, a factory of such scenes, a
// fake owner for the game's scenes and 32-bit DIB planes for the transiter.
#include "dib/CDIB32.h"
#include "dib/CDIB32Base.h"
#include "draw/CPlaneBaseFactory.h"
#include "game/scene/CBaseScene.h"
#include "game/scene/CSceneControl.h"
#include "game/scene/CSceneFactory.h"
#include "game/scene/ISceneOwner.h"
#include "game/scene/SSceneMemory.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace scenetest {

class RecordingScene;

// Something a scene does in its OnMove. True when done (it is dropped), false
// to leave it for a later move.
using Action = std::function<bool(RecordingScene&, CPlaneBase*)>;

// Shared by the recording scenes of a test: the events in order ("<what>
// <number>#<serial>", with " off" for a plane other than `screen`), the
// actions still to do and the scenes alive.
struct SceneLog
{
    std::vector<std::string> events;
    std::deque<Action> actions;
    std::set<const RecordingScene*> alive;
    CPlaneBase* screen = nullptr;

    // The next move, whichever scene makes it, does f.
    void Once(std::function<void(RecordingScene&)> f)
    {
        actions.push_back([f](RecordingScene& scene, CPlaneBase*) {
            f(scene);
            return true;
        });
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

// The colour a recording scene fills a DIB plane with when it draws.
inline DWORD SceneColour(int number)
{
    return 0x203040u + 0x100000u * static_cast<DWORD>(number & 7);
}

class RecordingScene : public CBaseScene
{
  public:
    RecordingScene(SceneLog& log, int number, int serial) : number(number), serial(serial), m_log(log)
    {
        m_log.alive.insert(this);
        Note("new", nullptr);
    }
    ~RecordingScene() override
    {
        Note("dtor", nullptr);
        m_log.alive.erase(this);
    }
    int OnDraw(CPlaneBase* plane) override
    {
        Note("draw", plane);
        if (auto* dib = dynamic_cast<CDIB32*>(plane))
            dib->GetDIB32BasePtr()->Clear(SceneColour(number), nullptr);
        return 0;
    }
    int OnMove(CPlaneBase* plane) override
    {
        Note("move", plane);
        ++moves;
        if (m_log.actions.empty()) return 0;
        Action action = m_log.actions.front();
        if (action(*this, plane)) m_log.actions.pop_front();
        return 0;
    }
    void OnInit() override
    {
        Note("init", nullptr);
        controlAtInit = GetSceneControl();
        ownerAtInit = GetOutClass();
    }
    void OnComeBack(int returning) override { Note("comeback " + std::to_string(returning), nullptr); }

    CSceneControl& Control() { return *GetSceneControl(); }
    std::string Name() const { return std::to_string(number) + "#" + std::to_string(serial); }

    const int number;
    const int serial;
    int moves = 0;
    CSceneControl* controlAtInit = nullptr;
    ISceneOwner* ownerAtInit = nullptr;

  private:
    void Note(const std::string& what, CPlaneBase* plane)
    {
        // Every call must reach a living scene.
        EXPECT_TRUE(m_log.alive.count(this)) << what << " on a destroyed scene";
        m_log.events.push_back(what + " " + Name() + (plane && plane != m_log.screen ? " off" : ""));
    }
    SceneLog& m_log;
};

// Makes recording scenes numbered in order of making (serials from 1); the
// numbers in `missing` give null.
class RecordingFactory : public CSceneFactory
{
  public:
    explicit RecordingFactory(SceneLog& log, std::set<int> missing = {13}) : m_log(log), m_missing(missing) {}
    CScene* CreateScene(int number) override
    {
        if (m_missing.count(number)) return nullptr;
        auto* scene = new RecordingScene(m_log, number, ++made);
        scene->SetOutClass(owner);
        return scene;
    }
    int made = 0;
    ISceneOwner* owner = nullptr;

  private:
    SceneLog& m_log;
    std::set<int> m_missing;
};

// An owner with a transiter and the scenes' memory; every other service is absent.
class FakeOwner : public ISceneOwner
{
  public:
    CSceneTransiter* GetTransiter() override { return transiter; }
    SSceneMemory& GetSceneMemory() override { return memory; }
    CSpriteLoader* GetSpriteLoader() override { return nullptr; }
    CPlaneLoaderBase<CFastPlane>* GetBGLoader() override { return nullptr; }
    CPlaneLoaderBase<CFastPlane>* GetSCLoader() override { return nullptr; }
    CPlaneLoaderBase<CFastPlane>* GetFaceLoader() override { return nullptr; }
    CPlaneLoaderBase<CFastPlane>* GetSampleLoader() override { return nullptr; }
    CPlaneLoaderBase<CFastPlane>* GetDataLoader() override { return nullptr; }
    CAudioManager* GetAudioManager() override { return nullptr; }
    CMyKey* GetKey() override { return nullptr; }
    CMyMouse* GetMouse() override { return mouse; }
    CMouseLayer* GetMouseLayer() override { return nullptr; }
    CFrameRateTimer* GetFrameTimer() override { return nullptr; }
    CSaveData* GetSaveData() override { return nullptr; }
    CGameObject* CreateObject(int) override { return nullptr; }

    CSceneTransiter* transiter = nullptr;
    CMyMouse* mouse = nullptr;
    SSceneMemory memory;
};

// While it lives, CreatePlane makes 32-bit DIBs (no screen needed).
class DIBPlanes
{
  public:
    DIBPlanes() { PlaneBaseFactory().Add(new Factory, true); }
    ~DIBPlanes() { PlaneBaseFactory().Release(); }
    DIBPlanes(const DIBPlanes&) = delete;
    DIBPlanes& operator=(const DIBPlanes&) = delete;

  private:
    class Factory : public CPlaneBaseFactory
    {
      public:
        CPlaneBase* CreatePlane() override { return new CDIB32; }
    };
};

// The colour of a DIB plane's pixel, without its fourth byte.
inline DWORD PixelOf(CPlaneBase* plane, int x, int y)
{
    auto* dib = dynamic_cast<CDIB32*>(plane);
    return dib ? dib->GetDIB32BasePtr()->GetPixel(x, y) & 0xFFFFFFu : 0xFFFFFFFFu;
}

} // namespace scenetest
