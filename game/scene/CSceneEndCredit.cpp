/*
 * Runs the end credits as a script scene. OnInit builds a fade table (fade in at the top, opaque
 * middle, fade out at the bottom) and loads the script. OnMove steps the script every 14 frames
 * and runs a nine-frame closing fade before jumping to scene 5. Text lines share the ring and the
 * textY scroll with the other script scenes, but they are left-aligned, use a script-set size, and
 * rise only while textScroll is set. Preload keeps planes loaded ahead for the script.
 */
#include "game/scene/CSceneEndCredit.h"

#include "log/CErrorLog.h"
#include "draw/CFastPlane.h"
#include "game/script/IScriptSceneHost.h"
#include "util/CosTable.h"

#include <algorithm>

CSceneEndCredit::CSceneEndCredit(IScriptSceneHost* host) : CScriptScene(EndCreditCommands(), {false, 0}, host)
{
}

void CSceneEndCredit::OnInit()
{
    ResetScriptState(30);
    textSize = 28;
    // Lines 0-127 fade in from the top edge and sway by up to 16 pixels,
    // 128-287 are opaque, 288-479 fade out towards the bottom.
    InitCosTable();
    for (int a = 0; a < 128; ++a) {
        textFade.alpha[a] = 2 * a;
        textFade.alpha[479 - a] = a;
        textFade.offset[128 - a] = (CosTable[(4 * a - 128) & 511] * (a - 128) / 8) >> 16;
    }
    for (int k = 0; k < 64; ++k)
        textFade.alpha[351 - k] = 128 + 2 * k;
    // Planes from an earlier run of the scene are dropped before the new script preloads its own.
    preloaded.clear();
    if (LoadScript("data/scenario/credit.ssf") != 0)
        Err.Out("CSceneEndCredit::OnInitでスクリプトの読み込みに失敗");
    HideCursor();
    Host().ResetKeys();
}

int CSceneEndCredit::OnDraw(CPlaneBase* plane)
{
    DrawAtFade(plane);
    return 0;
}

int CSceneEndCredit::OnMove(CPlaneBase* plane)
{
    if (!ended) {
        if (IsSkipRequested()) {
            Host().SetMouseGuard(15);
            if (endCount == 0) endCount = 1;
        }
        if (endCount != 0) {
            ShowClosingBrightness();
            // The counter starts at 1, so the end comes on the ninth frame of the fade. The last
            // picture mark is set before leaving.
            if (++endCount == 10) {
                ended = true;
                Host().SetBrightness(256);
                Host().StopBGM();
                Host().ResetBGMVolume();
                bgPlane->Release();
                cutInPlane->Release();
                black = true;
                SetPictureMark(kPictureMarks - 1);
            }
        }
        if (FinishFade()) return 0;
        // Pre-increment: the step comes on every 14th call, and the counter goes back to 0.
        if (++stepCount == 14) {
            stepCount = 0;
            StepScript();
        }
        if (!ended) return 0;
    }
    // Once ended, each later frame asks again for scene 5 with transition 19.
    JumpWithTransition(plane, 5, 19);
    return 0;
}

void CSceneEndCredit::DrawTextLines(CPlaneBase* plane)
{
    for (int k = 0; k < kTextLines; ++k) {
        CTextFastPlane& line = textLines[(topIndex + k) % kTextLines];
        int w = 0, h = 0;
        line.GetSize(&w, &h);
        // Unlike the ending demo, lines are drawn at a fixed x = 16.
        if (w != 0 && h != 0) textFade.Blt(plane, &line, 16, textY + 28 * k);
    }
    // When textScroll is off the text stands still; when it is on, it rises 2 pixels a frame.
    if (textScroll) textY -= 2;
}

void CSceneEndCredit::AddTextLine(const std::string& text)
{
    SetLine(writeIndex, text, textSize, 700);
    writeIndex = (writeIndex + 1) % kTextLines;
    // The test is strict: at exactly -28 the top is not yet recycled, which differs from the
    // ending demo.
    if (textY < -28) RecycleTop();
}

void CSceneEndCredit::Preload(const std::string& file)
{
    smart_ptr<CFastPlane> plane(new CFastPlane);
    // The plane is pushed even when the load fails. The list size therefore equals the number of
    // Preload calls.
    if (const int result = plane->Load(file, false); result != 0)
        Err.Out("CSceneEndCredit::Preloadで%sの読み込みに失敗(%d)", file.c_str(), result);
    preloaded.push_back(plane);
}

// For example, 600 becomes 480 and 0 becomes 1. No value leaves the current size unchanged.
void CSceneEndCredit::TextSize(std::optional<int> size)
{
    // A font of at most a screen's height; a size below 1 would draw nothing.
    if (size) textSize = std::clamp(*size, 1, 480);
}
