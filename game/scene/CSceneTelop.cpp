/*
 * Drives the telop script scene. OnInit loads the script and the wait-mark sprite. OnMove handles
 * skips, the closing countdown and fades, and runs one script step every 28 frames before jumping
 * to the adventure or title scene. OnDraw draws the dimmed layers, the caption lines and the wait
 * mark. Captions form a ring of kTextLines entries: AddTextLine writes at writeIndex, and
 * DrawTextLines reads from topIndex.
 */
#include "game/scene/CSceneTelop.h"

#include "log/CErrorLog.h"
#include "sprite/SpriteDraw.h"
#include "effect/transition/Transitions.h"
#include "game/scene/ISceneOwner.h"
#include "game/script/IScriptSceneHost.h"
#include "sprite/CSpriteChara.h"
#include "sprite/CSpriteLoader.h"

#include <algorithm>

CSceneTelop::CSceneTelop(IScriptSceneHost* host) : CScriptScene(TelopCommands(), {true, 1}, host) {}

void CSceneTelop::OnInit()
{
    ResetScriptState(26);
    if (LoadScript("data/scenario/telop.ssf") != 0)
        Err.Out("CSceneTelop::OnInitでスクリプトの読み込みに失敗");
    ISceneOwner* owner = GetOutClass();
    CSpriteLoader* sprites = owner ? owner->GetSpriteLoader() : nullptr;
    CSpriteBase* set = sprites ? sprites->GetSprite(1) : nullptr;
    // The motion array has no end mark of its own: a set without motion 24 is as good as missing.
    const CSpriteChara* chara = set ? sprites->GetChara(1) : nullptr;
    // GetSpriteMax at or below 24 means motion 24 is absent, so set is nulled and the mark gets no
    // sprite.
    if (!chara || chara->GetSpriteMax() <= kWaitMarkMotion) {
        Err.Out("CSceneTelop::OnInitでSPRITE_FIXWINDOWのロードに失敗");
        set = nullptr;
    }
    waitMark.SetSprite(set);
    waitMark.SetMotion(kWaitMarkMotion);
    waitPulse.Set(0, 255, 18);
    waitPulse.SetReverse(true);
    waitPulse.Reset();
    Host().ResetKeys();
}

int CSceneTelop::PictureRatio()
{
    // Once the scene has ended the layers are drawn at ratio 256.
    if (ended) return 256;
    if (!fadingIn && !fadingOut) return kMaxPictureRatio;
    const unsigned r = FadeRatio();
    // A fade ratio above 256 draws nothing in this frame.
    if (r > 256) return -1;
    // Example: fading out at fade ratio 100 gives 156, while fading in at 200 is capped at 190.
    return std::min(fadingIn ? static_cast<int>(r) : 256 - static_cast<int>(r), kMaxPictureRatio);
}

int CSceneTelop::OnDraw(CPlaneBase* plane)
{
    const int ratio = PictureRatio();
    if (ratio < 0 || !plane) return 0;
    DrawLayers(plane, ratio);
    if (ended) return 0;
    DrawTextLines(plane);
    if (script.IsWaiting()) {
        DrawSpriteKeyBlend(&waitMark, kWaitMarkX, kWaitMarkY, waitPulse.Get());
        waitMark.StepFrame();
    }
    return 0;
}

int CSceneTelop::OnMove(CPlaneBase* plane)
{
    if (!ended) {
        if (IsSkipRequested()) {
            if (script.IsWaiting()) {
                script.EndWait();
                waitPulse.Reset();
            } else {
                // Outside a wait, a skip adds 28, so the counter passes 27 further down and the
                // script steps at once.
                stepCount += 28;
            }
        }
        if (endCount != 0) {
            ShowClosingBrightness();
            // endCount counts up once it is nonzero. On reaching 10 the scene ends: the planes are
            // released, brightness is restored and the BGM stops.
            if (++endCount == 10) {
                ended = true;
                ClearPlane(plane);
                Host().SetBrightness(256);
                Host().StopBGM();
                bgPlane->Release();
                cutInPlane->Release();
                black = true;
            }
        }
        // When FinishFade returns true the step ends here, before the script counter moves.
        if (FinishFade()) return 0;
        if (++stepCount > 27) {
            stepCount = 0;
            StepScript();
        }
        // ended can also be set by the script step just run. In that case the code falls through
        // to the jump to scene 5.
        if (!ended) {
            if (Host().TakeTitleRequest())
                JumpWithTransition(plane, 3, 19);
            else
                waitPulse.Inc();
            return 0;
        }
    }
    // Reached on the step the scene ends and on every later step.
    JumpWithTransition(plane, 5, 19);
    return 0;
}

void CSceneTelop::DrawTextLines(CPlaneBase* plane)
{
    for (int k = 0; k < kTextLines; ++k) {
        // Entry e walks the ring from topIndex, so the oldest line is drawn at textY and each
        // newer one 28 pixels lower.
        const int e = (topIndex + k) % kTextLines;
        CTextFastPlane& line = textLines[e];
        int w = 0, h = 0;
        line.GetSize(&w, &h);
        const int x = (640 - w) / 2;
        const int y = textY + 28 * k;
        if (linePhase[e] < 256) {
            // The phase goes 16, 32 and so on up to 256, which gives 16 frames of gathering
            // blocks. After that the line is drawn as a cross-fade at lineRatio.
            linePhase[e] += 16;
            TransitionRadialBlocks(plane, &line, x, y, linePhase[e], 1, 255, nullptr);
        } else {
            TransitionCrossFade(plane, &line, x, y, lineRatio[e], 1, 255, nullptr);
        }
    }
}

void CSceneTelop::AddTextLine(const std::string& text)
{
    SetLine(writeIndex, text, 24, 700);
    linePhase[writeIndex] = 0;
    lineRatio[writeIndex] = 256;
    writeIndex = (writeIndex + 1) % kTextLines;
    // RecycleTop is called once textY has gone below -28, one line height above the screen top.
    if (textY < -28) RecycleTop();
}
