#pragma once

#include "platform/Types.h"
#include "util/smart_ptr.h"

#include <deque>
#include <set>

class CPlaneBase;
class CScene;
class CSceneFactory;

// Owns the current scene and the scenes that called it, and carries out the
// scene changes the scenes ask for. A request only records what to do (a
// later request of the same frame replaces an earlier one); OnFrame carries
// it out before it runs the current scene, and again whenever the scene asked
// for another change while it ran, so a new scene is made, initialised and
// run in the frame of its request.
//
// A called scene either replaces its caller, which is rebuilt from its number
// on return (CallScene), or runs while the caller is kept with its state
// (CallSceneFast). A return with no caller left ends the game: no scene is
// current any more (IsEnd).
//
// A number the factory cannot make is logged once and the request dropped:
// the scene that asked stays current (at the start, with no scene yet, none
// is current and the game ends).
class CSceneControl
{
  public:
    enum ERequest {
        eRequest_None,
        eRequest_Jump,
        eRequest_Call,
        eRequest_CallFast,
        eRequest_Return,
        eRequest_Exit
    };

    explicit CSceneControl(const smart_ptr<CSceneFactory>& factory);
    virtual ~CSceneControl();
    CSceneControl(const CSceneControl&) = delete;
    CSceneControl& operator=(const CSceneControl&) = delete;

    // Requests, carried out by the next OnFrame or OnMove.
    virtual void JumpScene(int number);
    virtual void CallScene(int number);
    virtual void CallSceneFast(int number);
    virtual void ReturnScene();
    virtual void ExitScene();
    // At once: a caller to be rebuilt from its number on the next return.
    virtual void PushScene(int number);

    // Carries out the pending requests and runs the current scene's OnFrame;
    // 1 when an exit was asked (the scene is then not run), else 0.
    virtual int OnFrame(CPlaneBase* plane);
    // The current scene's OnDraw; 0.
    virtual int OnDraw(CPlaneBase* plane);
    // As OnFrame, with the scene's OnMove in place of its OnFrame.
    virtual int OnMove(CPlaneBase* plane);
    // No scene is current.
    virtual bool IsEnd();
    virtual bool IsTransitOff();
    virtual int GetSceneNo();
    virtual CScene* GetScene();
    // Makes scene `number` current at once (-1: nothing).
    virtual void CreateScene(int number);

    BYTE* GetSceneParam() { return m_abySceneParam; }

  private:
    struct SStackEntry
    {
        smart_ptr<CScene> scene; // empty: rebuilt from the number on return
        int number;
    };

    int Run(CPlaneBase* plane, bool moveOnly);
    // Carries out one request; false when the scene it needs could not be made.
    bool Carry(int request, int number);
    // A new scene from the factory with its owner set, or an empty holder (logged).
    smart_ptr<CScene> Make(int number);
    // Makes `scene` current under `number` and initialises it.
    void Enter(const smart_ptr<CScene>& scene, int number);

    smart_ptr<CSceneFactory> m_lpFactory;
    int m_nRequest = eRequest_None;
    int m_nRequestNo = -1;
    smart_ptr<CScene> m_lpScene;
    int m_nSceneNo = -1;
    std::deque<SStackEntry> m_stack;
    BYTE m_abySceneParam[64] = {};
    // Numbers whose failure was logged, so a request repeated every frame logs once.
    std::set<int> m_loggedFailures;
};
