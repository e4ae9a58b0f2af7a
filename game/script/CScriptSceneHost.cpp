#include "game/script/CScriptSceneHost.h"

#include "draw/CFastDraw.h"
#include "game/input/CMyKey.h"
#include "game/input/CMyMouse.h"
#include "game/scene/ISceneOwner.h"

void CScriptSceneHost::PlayBGM(int) {}
void CScriptSceneHost::PlayBGMOnce(int) {}
void CScriptSceneHost::StopBGM() {}
void CScriptSceneHost::FadeOutBGM(int) {}
void CScriptSceneHost::ResetBGMVolume() {}
void CScriptSceneHost::PlaySound(int) {}
void CScriptSceneHost::StopSound(int) {}
bool CScriptSceneHost::IsSoundPlaying(int)
{
    return false;
}
void CScriptSceneHost::PlaySEIfStopped(int) {}
void CScriptSceneHost::FlushSE() {}
void CScriptSceneHost::PlayVoice(int) {}
void CScriptSceneHost::StopVoice() {}
bool CScriptSceneHost::IsSkipKeysDown()
{
    CMyKey* key = m_lpOwner ? m_lpOwner->GetKey() : nullptr;
    return key && key->IsVKeyDown(5) && key->IsVKeyDown(7);
}

bool CScriptSceneHost::IsButtonPushed()
{
    CMyMouse* mouse = m_lpOwner ? m_lpOwner->GetMouse() : nullptr;
    if (!mouse || mouse->IsGuardTime()) return false;
    bool left = false, right = false;
    mouse->GetPushedButtons(left, right);
    return left || right;
}

void CScriptSceneHost::SetMouseGuard(int frames)
{
    if (CMyMouse* mouse = m_lpOwner ? m_lpOwner->GetMouse() : nullptr) mouse->SetGuardTime(frames);
}

void CScriptSceneHost::ResetKeys()
{
    if (CMyKey* key = m_lpOwner ? m_lpOwner->GetKey() : nullptr) key->ResetKey();
}

void CScriptSceneHost::SetBrightness(int brightness)
{
    if (CFastDraw* screen = CFastDraw::GetCurrent()) screen->SetBrightness(brightness);
}

bool CScriptSceneHost::TakeTitleRequest()
{
    return false;
}
