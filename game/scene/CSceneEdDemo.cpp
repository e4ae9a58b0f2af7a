/*
 * Runs the ending demo as a script scene. OnInit builds the edge-fade and sway tables and loads
 * the script. OnMove drives the closing fade and steps the script every 28 frames, while OnDraw
 * leaves drawing to DrawAtFade, which calls back DrawTextLines. The text lives in a ring of
 * kTextLines planes: AddTextLine writes at writeIndex, and DrawTextLines reads from topIndex.
 * Sound records the entry it plays so that SoundNext and HoldStep can follow that same entry.
 */
#include "game/scene/CSceneEdDemo.h"

#include "log/CErrorLog.h"
#include "game/scene/CSceneControl.h"
#include "game/script/IScriptSceneHost.h"
#include "util/CosTable.h"

#include <limits>

CSceneEdDemo::CSceneEdDemo(IScriptSceneHost* host) : CScriptScene(EdDemoCommands(), {false, 1}, host) {}

void CSceneEdDemo::OnInit()
{
    ResetScriptState(15);
    // The first and last 64 screen lines fade towards the edge; the top 64
    // sway sideways in a damped wave of up to 8 pixels.
    InitCosTable();
    for (int a = 0; a < 64; ++a) {
        textFade.alpha[a] = 4 * a;
        textFade.alpha[479 - a] = 4 * a;
        textFade.offset[64 - a] = (CosTable[(16 * a - 128) & 511] * (a - 64) / 8) >> 16;
    }
    currentSound = 0;
    soundWait = false;
    Host().SetBrightness(256);
    // A failed load is only logged. The scene still runs, and the skip inputs can still end it.
    const int result = LoadScript("data/scenario/bluesky.ssf");
    if (result != 0) Err.Out("CSceneEdDemo::OnInitでエンディングの読み込みに失敗(%d)", result);
    HideCursor();
    Host().ResetKeys();
}

int CSceneEdDemo::OnDraw(CPlaneBase* plane)
{
    DrawAtFade(plane);
    return 0;
}

int CSceneEdDemo::OnMove(CPlaneBase* plane)
{
    if (!ended) {
        if (IsSkipRequested()) {
            Host().SetMouseGuard(15);
            // The test keeps a second skip from restarting a fade that is already under way.
            if (endCount == 0) endCount = 1;
        }
        // The counter starts at 1 and grows by one each frame. At 10 the plane is cleared. At 11
        // the scene ends: sound and music stop, and both planes are released.
        if (endCount != 0) {
            ShowClosingBrightness();
            ++endCount;
            if (endCount == 10) ClearPlane(plane);
            if (endCount == 11) {
                ended = true;
                ClearPlane(plane);
                Host().SetBrightness(256);
                Host().StopBGM();
                if (currentSound != -1) Host().StopSound(currentSound);
                Host().StopVoice();
                bgPlane->Release();
                cutInPlane->Release();
                black = true;
            }
        }
        // While a fade is still finishing, this frame neither steps the script nor leaves.
        if (FinishFade()) return 0;
        // Post-increment: the step happens when the counter was 27, so it comes once every 28
        // calls.
        if (stepCount++ == 27) {
            stepCount = 0;
            StepScript();
        }
        if (!ended) return 0;
    }
    // From the frame `ended` becomes true, every later call asks for scene 16 again.
    if (CSceneControl* control = GetSceneControl()) control->JumpScene(16);
    return 0;
}

void CSceneEdDemo::DrawTextLines(CPlaneBase* plane)
{
    for (int k = 0; k < kTextLines; ++k) {
        CTextFastPlane& line = textLines[(topIndex + k) % kTextLines];
        int w = 0, h = 0;
        line.GetSize(&w, &h);
        // The line is centred across 640 pixels, so a 200-pixel line goes to x = 220. Lines with
        // no size yet are skipped.
        if (w != 0 && h != 0) textFade.Blt(plane, &line, (640 - w) / 2, textY + 28 * k);
    }
    --textY;
}

void CSceneEdDemo::AddTextLine(const std::string& text)
{
    SetLine(writeIndex, text, 28, 0);
    writeIndex = (writeIndex + 1) % kTextLines;
    // Once textY reaches -28, one full 28-pixel line has scrolled off the top, and RecycleTop is
    // called.
    if (textY <= -28) RecycleTop();
}

void CSceneEdDemo::Sound(int entry)
{
    Host().PlaySound(entry);
    currentSound = entry;
}

void CSceneEdDemo::SoundNext()
{
    // This stops the entry counter from overflowing past the int maximum.
    if (currentSound == std::numeric_limits<int>::max()) return;
    ++currentSound;
    Host().PlaySound(currentSound);
}

void CSceneEdDemo::Voice(int entry)
{
    Host().PlayVoice(entry);
}

// Holds the script while the waited-for sound plays, feeding blank lines so the text keeps
// flowing. The first check after the sound stops clears the wait and lets stepping resume.
bool CSceneEdDemo::HoldStep()
{
    if (!soundWait) return false;
    if (Host().IsSoundPlaying(currentSound)) {
        AddTextLine("");
        return true;
    }
    soundWait = false;
    return false;
}
