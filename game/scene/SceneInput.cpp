/*
 * Reads the owner's mouse and keys for a scene and applies the set-up the scenes share. Each call
 * reaches one owner service and does nothing when the owner or that service is null.
 */
#include "game/scene/SceneInput.h"

#include "app/CFrameRateTimer.h"
#include "draw/CMouseLayer.h"
#include "game/input/CMyKey.h"
#include "game/input/CMyMouse.h"
#include "game/scene/ISceneOwner.h"

SSceneInput ReadSceneInput(ISceneOwner* owner)
{
    SSceneInput in;
    CMyMouse* mouse = owner ? owner->GetMouse() : nullptr;
    // Without a mouse the input keeps its defaults: position 0,0, no pushes and no guard.
    if (!mouse) return in;
    mouse->GetXY(in.x, in.y);
    mouse->GetPushedButtons(in.left, in.right);
    in.guard = mouse->IsGuardTime();
    return in;
}

bool IsSceneKeyPushed(ISceneOwner* owner, int key)
{
    CMyKey* keys = owner ? owner->GetKey() : nullptr;
    return keys && keys->IsVKeyPushed(key);
}

void SetSceneMouseGuard(ISceneOwner* owner, int frames)
{
    if (CMyMouse* mouse = owner ? owner->GetMouse() : nullptr) mouse->SetGuardTime(frames);
}

void SetSceneFrameRate(ISceneOwner* owner, int fps)
{
    if (CFrameRateTimer* timer = owner ? owner->GetFrameTimer() : nullptr)
        timer->SetFPS(static_cast<DWORD>(fps));
}

void ShowSceneCursor(ISceneOwner* owner, bool shown)
{
    CMouseLayer* layer = owner ? owner->GetMouseLayer() : nullptr;
    if (!layer) return;
    // The layer is enabled in both cases, so hiding the cursor leaves it active.
    layer->Enable(true);
    layer->SetHidden(!shown);
}

void ResetSceneKeys(ISceneOwner* owner)
{
    if (CMyKey* keys = owner ? owner->GetKey() : nullptr) keys->ResetKey();
}
