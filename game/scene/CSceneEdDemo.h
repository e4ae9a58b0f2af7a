#pragma once

#include "game/scene/CScriptScene.h"

// Scene 2: the ending demo. Plays "data/scenario/bluesky.ssf" at 15 frames a
// second: a picture with centred text lines that rise one pixel a frame, fade
// out towards the top and bottom edges and sway near the top; a script step
// every 28 frames. The end of the script, a click or keys 5 and 7 held
// together start a closing fade of 10 frames, then the end credits (scene 16)
// follow without a transition.
class CSceneEdDemo : public CScriptScene
{
  public:
    explicit CSceneEdDemo(IScriptSceneHost* host = nullptr);

    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;
    void OnInit() override;

    int GetCurrentSound() const { return currentSound; }

  protected:
    void DrawTextLines(CPlaneBase* plane) override;
    void AddTextLine(const std::string& text) override;

    void Sound(int entry) override;
    void SoundWait() override { soundWait = true; }
    void SoundNext() override;
    void Voice(int entry) override;
    void PictureMark(int n) override { SetPictureMark(n); }
    bool HoldStep() override;

  private:
    int currentSound = 0;
    bool soundWait = false;
};
