/*
 * Forwards each host operation to one of the owner's services: audio calls go to its audio
 * manager, key and mouse calls to its key and mouse objects, and brightness to the current
 * CFastDraw screen. Every lookup is checked for null, so a missing owner or service turns a
 * command into nothing and a query into false.
 */
#include "game/script/CScriptSceneHost.h"

#include "draw/CFastDraw.h"
#include "game/app/CAppMain.h"
#include "game/audio/CAudioManager.h"
#include "game/input/CMyKey.h"
#include "game/input/CMyMouse.h"
#include "game/scene/ISceneOwner.h"
#include "sound/CBGMLoader.h"

namespace {

// The owner's audio manager, or null.
CAudioManager* AudioOf(ISceneOwner* owner)
{
    // A null owner gives null, and so may GetAudioManager itself; every caller below checks the
    // result before use.
    return owner ? owner->GetAudioManager() : nullptr;
}

} // namespace

void CScriptSceneHost::PlayBGM(int entry)
{
    if (CAudioManager* audio = AudioOf(m_lpOwner)) audio->PlayBGM(entry);
}

void CScriptSceneHost::PlayBGMOnce(int entry)
{
    if (CAudioManager* audio = AudioOf(m_lpOwner)) audio->PlayBGMOnce(entry);
}

void CScriptSceneHost::StopBGM()
{
    if (CAudioManager* audio = AudioOf(m_lpOwner)) audio->StopBGM();
}

void CScriptSceneHost::FadeOutBGM(int ms)
{
    if (CAudioManager* audio = AudioOf(m_lpOwner)) audio->FadeOutBGM(ms);
}

void CScriptSceneHost::ResetBGMVolume()
{
    if (CAudioManager* audio = AudioOf(m_lpOwner)) audio->ResetBGMVolume();
}

void CScriptSceneHost::PlaySound(int entry)
{
    if (CAudioManager* audio = AudioOf(m_lpOwner)) audio->PlaySound(entry);
}

void CScriptSceneHost::StopSound(int entry)
{
    if (CAudioManager* audio = AudioOf(m_lpOwner)) audio->StopSound(entry);
}

bool CScriptSceneHost::IsSoundPlaying(int entry)
{
    CAudioManager* audio = AudioOf(m_lpOwner);
    // With no audio manager the sound counts as not playing.
    return audio && audio->IsSoundPlaying(entry);
}

void CScriptSceneHost::PlaySEIfStopped(int entry)
{
    if (CAudioManager* audio = AudioOf(m_lpOwner)) audio->PlaySEIfStopped(entry);
}

void CScriptSceneHost::FlushSE()
{
    if (CAudioManager* audio = AudioOf(m_lpOwner)) audio->FlushSE();
}

// The voice loader itself plays the entry once, as the scene scripts ask.
void CScriptSceneHost::PlayVoice(int entry)
{
    CAudioManager* audio = AudioOf(m_lpOwner);
    // An empty smart_ptr stands for "no voice loader", and the loader is called only when get() is
    // non-null.
    smart_ptr<CBGMLoader> voices = audio ? audio->GetVoiceLoader() : smart_ptr<CBGMLoader>();
    if (voices.get()) voices->Play(entry);
}

void CScriptSceneHost::StopVoice()
{
    CAudioManager* audio = AudioOf(m_lpOwner);
    smart_ptr<CBGMLoader> voices = audio ? audio->GetVoiceLoader() : smart_ptr<CBGMLoader>();
    if (voices.get()) voices->Stop();
}

bool CScriptSceneHost::IsSkipKeysDown()
{
    CMyKey* key = m_lpOwner ? m_lpOwner->GetKey() : nullptr;
    // Both keys must read as down at the same poll; either one alone is no skip.
    return key && key->IsVKeyDown(5) && key->IsVKeyDown(7);
}

bool CScriptSceneHost::IsButtonPushed()
{
    CMyMouse* mouse = m_lpOwner ? m_lpOwner->GetMouse() : nullptr;
    // A push that falls in the mouse's guard time reads as no push.
    if (!mouse || mouse->IsGuardTime()) return false;
    bool left = false, right = false;
    // GetPushedButtons fills one flag per button, and either button counts.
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
    // The screen is looked up at each call rather than held by the host; with no current screen
    // the brightness is not set.
    if (CFastDraw* screen = CFastDraw::GetCurrent()) screen->SetBrightness(brightness);
}

// The menu's back-to-title request of the application object, cleared as it
// is taken.
bool CScriptSceneHost::TakeTitleRequest()
{
    // Only an owner that is the application object carries the request, so any other owner always
    // reads false; clearing the flag here means a second call returns false until the menu sets it
    // again.
    auto* app = dynamic_cast<CAppMain*>(m_lpOwner);
    if (!app || !app->m_byTitleRequest) return false;
    app->m_byTitleRequest = 0;
    return true;
}
