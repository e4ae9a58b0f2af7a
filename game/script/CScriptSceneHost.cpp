#include "game/script/CScriptSceneHost.h"

#include "draw/CFastDraw.h"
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
    return false;
}
bool CScriptSceneHost::IsButtonPushed()
{
    return false;
}
void CScriptSceneHost::SetMouseGuard(int) {}
void CScriptSceneHost::ResetKeys() {}

void CScriptSceneHost::SetBrightness(int brightness)
{
    if (CFastDraw* screen = CFastDraw::GetCurrent()) screen->SetBrightness(brightness);
}

bool CScriptSceneHost::TakeTitleRequest()
{
    return false;
}
