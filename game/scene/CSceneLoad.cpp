/*
 * Shows the load screen. OnMove moves a selection over five items and warps the cursor to each
 * one. Deciding restores the saved game state and jumps to the adventure scene. Only item 0 is
 * drawn and clickable.
 */
#include "game/scene/CSceneLoad.h"

#include "draw/CFastPlane.h"
#include "game/scene/IGameState.h"
#include "sprite/SpriteDraw.h"

void CSceneLoad::OnInit()
{
    SetFrameRate(30);
    LoadPicture(bgPlane, "data/images/load/load_bg.bmp");
    CSpriteBase* set = SpriteSet(5, kItems, "CSceneLoad::OnInitでSPRITE_SCENARIOSELECTのロードに失敗");
    for (int i = 0; i < kItems; ++i) {
        items[i].SetSprite(set);
        if (set) items[i].SetMotion(i);
    }
    loadSelected = 0;
    ResetKeys();
}

int CSceneLoad::OnDraw(CPlaneBase* plane)
{
    DrawPicture(plane, bgPlane.get());
    // Item 0 shifts 4 pixels down and right while the cursor is over it.
    const int d = IsCursorIn(kItemPos[0].x, kItemPos[0].y, kItemWidth, kItemHeight) ? 4 : 0;
    DrawSprite(&items[0], kItemPos[0].x + d, kItemPos[0].y + d, false, 255, 0, 0x10000, false, nullptr);
    items[0].StepFrame();
    return 0;
}

int CSceneLoad::OnMove(CPlaneBase* plane)
{
    if (IsKeyPushed(1)) {
        if (loadSelected > 0) {
            --loadSelected;
            PlaySE(0);
        }
        // The cursor warps to (x + 180, y + 26) of the selection even when it did not change; item
        // 2 gives (320, 238).
        MoveCursor(kItemPos[loadSelected].x + 180, kItemPos[loadSelected].y + 26);
    }
    if (IsKeyPushed(2)) {
        if (loadSelected < kItems - 1) {
            ++loadSelected;
            PlaySE(0);
        }
        MoveCursor(kItemPos[loadSelected].x + 180, kItemPos[loadSelected].y + 26);
    }
    // Key movement works during guard time; deciding and going back to the title do not.
    if (IsGuardTime()) return 0;
    if ((IsCursorIn(kItemPos[0].x, kItemPos[0].y, kItemWidth, kItemHeight) && IsLeftPushed()) ||
        IsKeyPushed(5)) {
        PlaySE(1);
        // With no game state, nothing is restored, but the jump to scene 5 still happens.
        if (IGameState* state = State()) state->RestoreGameState();
        LeaveWithTransition(plane, 21, Leave::Jump, 5);
    } else if (IsTitleRequested()) {
        BackToTitle(plane);
    }
    return 0;
}
