/*
 * Asks whether to enter debug mode, with yes and no boxes stacked one above the other. The
 * highlight frame follows the cursor over the boxes, and keys 1 and 2 move the cursor onto them. A
 * click or key 5 over a box stores the answer as the debug flag and returns with a transition.
 */
#include "game/scene/CSceneDebugMode.h"

#include "draw/CFastPlane.h"
#include "game/scene/IGameState.h"

void CSceneDebugMode::OnInit()
{
    LoadPicture(bgPlane, "data/images/debugmode/debugmode.bmp");
    LoadPicture(framePlane, "data/images/debugmode/debugmode_waku.bmp");
    LoadPicture(textPlane, "data/images/debugmode/debugmode_text.bmp");
    boxX = 384;
    boxY = 340;
    choice = 0;
    question.GetFont()->SetText("デバッグモードに入りますか？");
    question.SetPos(boxX, boxY - 64);
    ShowCursor(true);
    ResetKeys();
}

int CSceneDebugMode::OnDraw(CPlaneBase* plane)
{
    if (!plane) return 0;
    DrawPicture(plane, bgPlane.get());
    if (textPlane.get() && textPlane->IsLoaded()) plane->ColorKeyBlt(textPlane.get(), 384, 340);
    if (framePlane.get() && framePlane->IsLoaded())
        plane->ColorKeyBlt(framePlane.get(), 368, 332 + 70 * choice);
    return 0;
}

int CSceneDebugMode::OnMove(CPlaneBase* plane)
{
    if (IsKeyDown(1)) MoveCursor(boxX + 128, boxY + 32);
    if (IsKeyDown(2)) MoveCursor(boxX + 128, boxY + 96);
    const bool yes = IsCursorIn(boxX, boxY, kBoxWidth, kBoxHeight);
    const bool no = IsCursorIn(boxX, boxY + kBoxHeight, kBoxWidth, kBoxHeight);
    if (yes) choice = 0;
    if (no) choice = 1;
    // Confirming uses the box under the cursor, not choice.
    if (!IsLeftPushedOutsideGuard() && !IsKeyPushed(5)) return 0;
    if (!yes && !no) return 0;
    // Without a game state, the scene still leaves.
    if (IGameState* state = State()) state->SetDebugFlag(yes);
    LeaveWithTransition(plane, 25, Leave::Return);
    return 0;
}
