#include "game/scene/CSceneLogo.h"

#include "log/CErrorLog.h"
#include "game/CDemoPlayer.h"
#include "game/input/CMyKey.h"
#include "game/input/CMyMouse.h"
#include "game/scene/CSceneControl.h"
#include "game/scene/ISceneOwner.h"

#include <new>

CSceneLogo::CSceneLogo() = default;

CSceneLogo::~CSceneLogo() = default;

void CSceneLogo::OnInit()
{
    ISceneOwner* owner = GetOutClass();
    CMyMouse* mouse = owner ? owner->GetMouse() : nullptr;
    CMyKey* keys = owner ? owner->GetKey() : nullptr;
    if (!mouse || !keys) return;
    m_lpPlayer.reset(new (std::nothrow) CDemoPlayer);
    // The owner keeps the mouse and the keys; the player only uses them.
    m_bPlaying = m_lpPlayer && m_lpPlayer->Open(smart_ptr<CMouseEx>(mouse, false),
                                                smart_ptr<CVirtualKey>(keys, false)) == 0;
    if (!m_bPlaying) Err.Out("デモのデータがありません");
}

int CSceneLogo::OnMove(CPlaneBase* plane)
{
    if (!m_bPlaying) return 0;
    const int ended = m_lpPlayer->Frame(plane);
    m_lpPlayer->StepSound();
    if (ended != 0 && GetSceneControl()) GetSceneControl()->ExitScene();
    return 0;
}
