#pragma once

#include "game/script/IScriptSceneHost.h"

class ISceneOwner;

// The script scenes' host over the game: the owner's audio manager, keys and
// mouse, the current screen's brightness and, when the owner is the game's
// application object, its menu's back-to-title request. Services the owner
// does not have are silent (no sound, no input, no request).
class CScriptSceneHost : public IScriptSceneHost
{
  public:
    explicit CScriptSceneHost(ISceneOwner* owner) : m_lpOwner(owner) {}

    void PlayBGM(int entry) override;
    void PlayBGMOnce(int entry) override;
    void StopBGM() override;
    void FadeOutBGM(int ms) override;
    void ResetBGMVolume() override;
    void PlaySound(int entry) override;
    void StopSound(int entry) override;
    bool IsSoundPlaying(int entry) override;
    void PlaySEIfStopped(int entry) override;
    void FlushSE() override;
    void PlayVoice(int entry) override;
    void StopVoice() override;
    bool IsSkipKeysDown() override;
    bool IsButtonPushed() override;
    void SetMouseGuard(int frames) override;
    void ResetKeys() override;
    void SetBrightness(int brightness) override;
    bool TakeTitleRequest() override;

  private:
    ISceneOwner* m_lpOwner;
};
