#pragma once

// What the script scenes (ending demo, end credits, telop) use of the game
// outside their own pictures: the audio manager, the game's keys and mouse,
// the screen's brightness and the menu's back-to-title request. The scenes
// use CScriptSceneHost over their owner; tests give a recording fake.
class IScriptSceneHost
{
  public:
    virtual ~IScriptSceneHost() = default;

    // The audio manager's operations (entry numbers of the definition lists).
    virtual void PlayBGM(int entry) = 0;
    virtual void PlayBGMOnce(int entry) = 0;
    virtual void StopBGM() = 0;
    virtual void FadeOutBGM(int ms) = 0;
    virtual void ResetBGMVolume() = 0;
    virtual void PlaySound(int entry) = 0;
    virtual void StopSound(int entry) = 0;
    virtual bool IsSoundPlaying(int entry) = 0;
    virtual void PlaySEIfStopped(int entry) = 0;
    virtual void FlushSE() = 0;
    // The voice loader plays the entry once; StopVoice stops it.
    virtual void PlayVoice(int entry) = 0;
    virtual void StopVoice() = 0;

    // Keys 5 and 7 held together (the skip of the script scenes).
    virtual bool IsSkipKeysDown() = 0;
    // A left or right button pushed this frame outside the mouse's guard time.
    virtual bool IsButtonPushed() = 0;
    virtual void SetMouseGuard(int frames) = 0;
    // Every key reads as up until the next poll.
    virtual void ResetKeys() = 0;

    // The presented picture's brightness, 0 to 256.
    virtual void SetBrightness(int brightness) = 0;
    // True once when the menu's back-to-title request was set (it is cleared).
    virtual bool TakeTitleRequest() = 0;
};
