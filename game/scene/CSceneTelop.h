#pragma once

#include "game/scene/CScriptScene.h"
#include "game/scene/CSpriteEx.h"
#include "util/CRootCounter.h"

// Scene 8: the telop. Plays "data/scenario/telop.ssf" at 26 frames a second:
// captions shown line by line, centred and still, each gathering in from
// scattered blocks over 16 frames, over pictures dimmed to a ratio of at most
// 190; "#wait" and "#keywait" show a pulsing mark at (580, 420) until their
// time passes or the player clicks (or holds keys 5 and 7). After the script
// and a closing fade the adventure scene (5) follows, with transition 19; the
// menu's back-to-title request leaves for the title (3) instead.
class CSceneTelop : public CScriptScene
{
  public:
    explicit CSceneTelop(IScriptSceneHost* host = nullptr);

    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;
    void OnInit() override;

    int GetLinePhase(int entry) const { return linePhase[entry & (kTextLines - 1)]; }
    int GetWaitPulse() const { return waitPulse.Get(); }
    // The ratio the pictures are drawn at in this frame; -1 when nothing is drawn.
    int PictureRatio();

    static constexpr int kMaxPictureRatio = 190;
    static constexpr int kWaitMarkX = 580, kWaitMarkY = 420;
    // The wait mark: motion 24 of sprite set 1 (the fixed window).
    static constexpr int kWaitMarkMotion = 24;

  protected:
    void DrawTextLines(CPlaneBase* plane) override;
    void AddTextLine(const std::string& text) override;

  private:
    int linePhase[kTextLines] = {};
    int lineRatio[kTextLines] = {};
    CSpriteEx waitMark;
    CRootCounter waitPulse;
};
