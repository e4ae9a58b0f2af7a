/*
 * Carries out the scene changes that scenes ask for. A request is stored as one pending kind and
 * number, and Run applies it through Carry before running the current scene, looping while the
 * scene leaves a new request behind. Make builds scenes through the factory and logs each failing
 * number once. Enter makes a scene current and initialises it. Stack entries hold callers, either
 * kept alive with their state or empty so that they are rebuilt from their number on return.
 */
#include "game/scene/CSceneControl.h"

#include "log/CErrorLog.h"
#include "game/scene/CScene.h"
#include "game/scene/CSceneFactory.h"

CSceneControl::CSceneControl(const smart_ptr<CSceneFactory>& factory) : m_lpFactory(factory) {}

CSceneControl::~CSceneControl()
{
    // Callers on the stack are released first, then the current scene, and the factory last.
    while (!m_stack.empty())
        m_stack.pop_back();
    m_lpScene.Release();
    m_lpFactory.Release();
}

void CSceneControl::JumpScene(int number)
{
    m_nRequest = eRequest_Jump;
    m_nRequestNo = number;
}

void CSceneControl::CallScene(int number)
{
    m_nRequest = eRequest_Call;
    m_nRequestNo = number;
}

void CSceneControl::CallSceneFast(int number)
{
    m_nRequest = eRequest_CallFast;
    m_nRequestNo = number;
}

void CSceneControl::ReturnScene()
{
    m_nRequest = eRequest_Return;
}

void CSceneControl::ExitScene()
{
    m_nRequest = eRequest_Exit;
}

void CSceneControl::PushScene(int number)
{
    m_stack.push_back({smart_ptr<CScene>(), number});
}

int CSceneControl::OnFrame(CPlaneBase* plane)
{
    return Run(plane, false);
}

int CSceneControl::OnMove(CPlaneBase* plane)
{
    return Run(plane, true);
}

int CSceneControl::OnDraw(CPlaneBase* plane)
{
    if (m_lpScene) m_lpScene->OnDraw(plane);
    return 0;
}

bool CSceneControl::IsEnd()
{
    return !m_lpScene;
}

bool CSceneControl::IsTransitOff()
{
    return m_lpScene && m_lpScene->IsTransitOff();
}

int CSceneControl::GetSceneNo()
{
    return m_nSceneNo;
}

CScene* CSceneControl::GetScene()
{
    return m_lpScene.get();
}

void CSceneControl::CreateScene(int number)
{
    // A failed make leaves the current scene as it was; the stack and any pending request are not
    // touched.
    if (number == -1) return;
    smart_ptr<CScene> scene = Make(number);
    if (!scene) return;
    m_lpScene.Release();
    Enter(scene, number);
}

int CSceneControl::Run(CPlaneBase* plane, bool moveOnly)
{
    bool ran = false;
    for (;;) {
        const int request = m_nRequest;
        m_nRequest = eRequest_None;
        // On an exit request the scene is not run in this call.
        if (request == eRequest_Exit) return 1;
        // A dropped request leaves the scene that asked current; when it has run
        // in this call already it is not run twice (it would ask again at once).
        if (!Carry(request, m_nRequestNo) && ran) return 0;
        // No scene is current once a return has found an empty stack, or when no scene was ever
        // made.
        if (!m_lpScene) return 0;
        // The scene lives through its own call even if it replaces itself directly.
        smart_ptr<CScene> scene = m_lpScene;
        if (moveOnly)
            scene->OnMove(plane);
        else
            scene->OnFrame(plane);
        ran = true;
        // Example: A asks to jump to B in its OnFrame. The loop carries the jump, and B is made,
        // initialised and run in this same call. If B asks for nothing, the call returns 0.
        if (m_nRequest == eRequest_None) return 0;
    }
}

bool CSceneControl::Carry(int request, int number)
{
    switch (request) {
    case eRequest_Jump: {
        // The new scene is made before the old one is released, so a failure keeps the old scene
        // current.
        smart_ptr<CScene> scene = Make(number);
        if (!scene) return false;
        m_lpScene.Release();
        Enter(scene, number);
        return true;
    }
    case eRequest_Call: {
        smart_ptr<CScene> scene = Make(number);
        if (!scene) return false;
        m_lpScene.Release();
        // Only the caller's number is kept; its state is lost and it is rebuilt on return.
        m_stack.push_back({smart_ptr<CScene>(), m_nSceneNo});
        Enter(scene, number);
        return true;
    }
    case eRequest_CallFast: {
        smart_ptr<CScene> scene = Make(number);
        if (!scene) return false;
        // The caller stays alive with its state and resumes on return without a new OnInit.
        m_stack.push_back({m_lpScene, m_nSceneNo});
        Enter(scene, number);
        return true;
    }
    case eRequest_Return: {
        const int returning = m_nSceneNo;
        // An empty stack ends the game: IsEnd turns true.
        if (m_stack.empty()) {
            m_lpScene.Release();
            return true;
        }
        const int callerNo = m_stack.back().number;
        smart_ptr<CScene> caller = m_stack.back().scene;
        if (caller) {
            m_stack.pop_back();
            m_lpScene = caller;
            m_nSceneNo = callerNo;
        } else {
            caller = Make(callerNo);
            // The entry is popped only after the make succeeds, so a failure leaves the stack and
            // the current scene unchanged.
            if (!caller) return false;
            m_stack.pop_back();
            m_lpScene.Release();
            Enter(caller, callerNo);
        }
        // The caller learns which scene number has just returned.
        caller->OnComeBack(returning);
        return true;
    }
    default:
        // No request counts as carried, so the scene runs.
        return true;
    }
}

smart_ptr<CScene> CSceneControl::Make(int number)
{
    smart_ptr<CScene> scene;
    // For -1 or a missing factory, the factory is not asked; the failure is still logged once.
    CScene* made = number != -1 && m_lpFactory ? m_lpFactory->CreateScene(number) : nullptr;
    if (!made) {
        if (m_loggedFailures.insert(number).second)
            Err.Out("CSceneControl::CreateSceneでSCENE(%d)の作成に失敗", number);
        return scene;
    }
    scene.Add(made);
    // The owner is set before Enter calls OnInit.
    made->SetSceneControl(this);
    return scene;
}

void CSceneControl::Enter(const smart_ptr<CScene>& scene, int number)
{
    m_lpScene = scene;
    scene->OnInit();
    // The number is set after OnInit, so GetSceneNo still gives the previous scene's number inside
    // OnInit.
    m_nSceneNo = number;
}
