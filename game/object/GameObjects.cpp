/*
 * Runs the per-frame passes over the object registry: frame callbacks, state stepping, moving,
 * layered drawing, killing by level and deleting dead objects. An object's state chooses its
 * handler, moving only happens in the active state, and drawing needs the moved flag, so an object
 * is first drawn only after its first move step. Reset kills and deletes every object and restarts
 * both id counters.
 */
#include "game/object/GameObjects.h"

#include "log/CErrorLog.h"
#include "game/object/CGameObject.h"
#include "game/object/CGameObjectRegistry.h"

#include <functional>

namespace {
// Visits every alive registered object that is a CGameObject.
void ForEachAliveObject(const std::function<void(CGameObject&)>& visit)
{
    CGameObjectRegistry::Walk([&](CGameObjectBase& base) {
        if (!base.IsAlive()) return;
        // Registered bases that are not CGameObject are skipped by these passes.
        if (auto* object = dynamic_cast<CGameObject*>(&base)) visit(*object);
    });
}
} // namespace

void GameObjectsRunAll()
{
    CGameObjectRegistry::Walk([](CGameObjectBase& base) {
        if (base.IsAlive()) base.OnFrame();
    });
}

void GameObjectsKillUpTo(int level)
{
    CGameObjectRegistry::Walk([level](CGameObjectBase& base) {
        if (base.GetKillLevel() <= level) base.Kill();
    });
}

void GameObjectsSweep()
{
    CGameObjectRegistry::Walk([](CGameObjectBase& base) {
        if (!base.IsAlive()) delete &base;
    });
}

void GameObjectStepStates()
{
    ForEachAliveObject([](CGameObject& object) {
        switch (object.GetState()) {
        case eState_Start:
            object.OnStart();
            // If OnStart asked for destruction, this is only logged, and the object is made active
            // anyway.
            if (object.GetState() == eState_Destroy)
                Err.Out("CGameObject::SetObjectStateでeState_DestroyなのにeState_Activeが設定された(%d)",
                        object.GetType());
            object.SetState(eState_Active);
            break;
        case eState_Active:
            object.OnActive();
            break;
        case eState_State4:
            object.OnState4();
            break;
        case eState_Ending:
            object.OnEnding();
            // OnEnding runs once; OnEnded then runs on each step until the object changes its own
            // state.
            object.SetState(eState_Ended);
            break;
        case eState_Ended:
            object.OnEnded();
            break;
        case eState_Destroy:
            object.OnDestroy();
            // The object is only killed here; GameObjectsSweep deletes it later.
            object.Kill();
            break;
        default:
            break;
        }
    });
}

void GameObjectMoveAll()
{
    ForEachAliveObject([](CGameObject& object) {
        if (object.GetState() != eState_Active) return;
        object.OnMove();
        // The moved flag is what allows GameObjectDrawLayer to draw the object.
        object.SetMoved();
    });
}

void GameObjectDrawLayer(int key)
{
    ForEachAliveObject([key](CGameObject& object) {
        const int state = object.GetState();
        // Objects in the ending or destroy state are not drawn.
        const bool drawnState = state == eState_Start || state == eState_Active || state == eState_State4 ||
                                state == eState_Ended;
        if (!object.IsVisible() || !drawnState || object.GetLayerKey() != key || !object.HasMoved()) return;
        object.OnDraw();
        // Clearing the flash after one draw makes it last a single frame.
        object.SetFlash(false);
    });
}

CGameObject* GameObjectFindLive(int id)
{
    // An id of 0 means no object.
    if (id == 0) return nullptr;
    CGameObject* object = CGameObject::FindByID(id);
    if (object == nullptr) return nullptr;
    const int state = object->GetState();
    return state >= eState_Created && state <= eState_State4 ? object : nullptr;
}

void GameObjectsReset()
{
    // A kill level of the largest int reaches every object, so the sweep that follows deletes them
    // all.
    GameObjectsKillUpTo(0x7FFFFFFF);
    GameObjectsSweep();
    CGameObject::ResetIDCount(0);
    CGameObjectRegistry::ResetSerial();
}
