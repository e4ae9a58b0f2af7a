/*
 * Lists ten music titles. Each row has two sprites: the normal look at 2i and the selected look at
 * 2i + 1. OnDraw picks the look by bgmSelected, and OnMove sets bgmSelected from hover, keys 1 and
 * 2, or a decide that plays the row's music.
 */
#include "game/scene/CSceneGalleryBGM.h"

#include "draw/CFastPlane.h"
#include "sprite/SpriteDraw.h"

void CSceneGalleryBGM::OnInit()
{
    SetFrameRate(30);
    LoadPicture(bgPlane, "data/images/gallery/gallery_music.bmp");
    // When the set fails to load, the rows get a null sprite and no motion.
    CSpriteBase* set = SpriteSet(7, 2 * kRows, "CSceneGalleryBGM::OnInitでSPRITE_MUSICTITLEのロードに失敗");
    for (int i = 0; i < kRows; ++i) {
        rows[2 * i].SetSprite(set);
        rows[2 * i + 1].SetSprite(set);
        if (!set) continue;
        rows[2 * i].SetMotion(i);
        rows[2 * i + 1].SetMotion(i + kRows);
    }
    bgmSelected = 0;
    ShowCursor(true);
    ResetKeys();
}

int CSceneGalleryBGM::OnDraw(CPlaneBase* plane)
{
    DrawPicture(plane, bgPlane.get());
    for (int i = 0; i < kRows; ++i) {
        // Only the selected row uses its odd, selected sprite. Each drawn sprite then advances its
        // animation by one frame.
        CSpriteEx& row = rows[2 * i + (i == bgmSelected ? 1 : 0)];
        DrawSpriteAlphaRatio(&row, kRowX, kRowY + kRowPitch * i, 255, 0);
        row.StepFrame();
    }
    return 0;
}

void CSceneGalleryBGM::Select(int row)
{
    bgmSelected = row;
    PlaySE(0);
    // The cursor is warped to x = 340, and y = 100 + 30 × row; row 3 gives y = 190.
    MoveCursor(340, 100 + kRowPitch * bgmSelected);
}

int CSceneGalleryBGM::OnMove(CPlaneBase* plane)
{
    if (IsGuardTime()) return 0;
    const POINT p = CursorPos();
    // Hover uses strict bounds 115 < x < 565 and 85 + 30n < y < 115 + 30n; y = 150 picks row 2.
    // Hover selects silently, with no sound effect.
    for (int n = 0; n < kRows; ++n)
        if (p.x > kRowX && p.x < 565 && p.y > kRowY + kRowPitch * n && p.y < 115 + kRowPitch * n)
            bgmSelected = n;
    // Adding kRows - 1 before the modulo wraps row 0 up to row 9, where a plain -1 would go
    // negative.
    if (IsKeyPushed(1)) Select((bgmSelected + kRows - 1) % kRows);
    if (IsKeyPushed(2)) Select((bgmSelected + 1) % kRows);

    if (IsLeftPushed() || IsKeyPushed(5)) {
        // Deciding only plays the music; the scene stays open.
        PlayBGM(kMusic[bgmSelected]);
    } else if (IsRightPushed() || IsKeyPushed(6) || IsKeyPushed(7) || IsKeyPushed(8)) {
        PlaySE(2);
        LeaveWithTransition(plane, 19, Leave::Return);
    } else if (IsTitleRequested()) {
        BackToTitle(plane);
    }
    return 0;
}
