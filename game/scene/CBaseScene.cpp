/*
 * Scene-change helpers shared by every scene. Each leave goes to the scene control, optionally
 * after a mouse guard and a transiter transition taken from the same owner.
 */
#include "game/scene/CBaseScene.h"

#include "game/input/CMyMouse.h"
#include "game/scene/CSceneControl.h"
#include "game/scene/CSceneTransiter.h"
#include "game/scene/IGameState.h"
#include "game/scene/ISceneOwner.h"

void CBaseScene::ReturnScene()
{
    if (CSceneControl* control = GetSceneControl()) control->ReturnScene();
}

void CBaseScene::LeaveWithTransition(CPlaneBase* plane, int transition, Leave request, int scene, int guard)
{
    ISceneOwner* owner = GetOutClass();
    // Without an owner there is neither a guard nor a transition, but the request still goes to
    // the scene control.
    if (guard != kNoGuard && owner) {
        if (CMyMouse* mouse = owner->GetMouse()) mouse->SetGuardTime(guard);
    }
    if (CSceneTransiter* transiter = owner ? owner->GetTransiter() : nullptr) {
        transiter->BackupScreen(plane, 1);
        transiter->BeginTransit(transition, 16, 0, 256);
    }
    LeaveWithoutTransition(request, scene);
}

void CBaseScene::LeaveWithoutTransition(Leave request, int scene)
{
    CSceneControl* control = GetSceneControl();
    // Without a scene control the request is dropped silently.
    if (!control) return;
    switch (request) {
    case Leave::Jump:
        control->JumpScene(scene);
        break;
    case Leave::Call:
        control->CallScene(scene);
        break;
    case Leave::Return:
        control->ReturnScene();
        break;
    case Leave::Exit:
        control->ExitScene();
        break;
    }
}

bool CBaseScene::IsTitleRequested()
{
    IGameState* state = GetOutClass() ? GetOutClass()->GetGameState() : nullptr;
    return state && state->IsTitleRequest();
}

void CBaseScene::BackToTitle(CPlaneBase* plane)
{
    // The flag is cleared first, and the jump happens even without a game state.
    if (IGameState* state = GetOutClass() ? GetOutClass()->GetGameState() : nullptr)
        state->ClearTitleRequest();
    LeaveWithTransition(plane, 25, Leave::Jump, 3);
}
