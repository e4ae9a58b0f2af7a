/*
 * Lets the player choose between the picture gallery and the music gallery. OnInit reads each
 * item's sprite frame size into the scene memory. ItemCentre, OnDraw and the hover test in OnMove
 * all use those sizes. The pulse counter drives the selected item's zoom through PulseZoom. OnMove
 * handles keys and hover before the guard-time check, so selection works during guard time, but
 * deciding and backing out do not.
 */
#include "game/scene/CSceneGallerySelect.h"

#include "draw/CFastPlane.h"
#include "game/object/FixedPoint.h"
#include "game/scene/SSceneMemory.h"
#include "sprite/SpriteDraw.h"

void CSceneGallerySelect::OnInit()
{
    SetFrameRate(30);
    LoadPicture(bgPlane, "data/images/gallery/gallery_menu.bmp", "CSceneGallerySelect");
    CSpriteBase* set = SpriteSet(6, 2, "CSceneGallerySelect::OnInitでSPRITE_GALLERYのロードに失敗");
    SSceneMemory& memory = Memory();
    for (int i = 0; i < 2; ++i) {
        items[i].SetSprite(set);
        if (set) items[i].SetMotion(i);
        // The stored size is passed in as the starting value, and whatever GetSpriteFrameSize
        // leaves there is stored back.
        int w = memory.galleryItemSize[i].cx, h = memory.galleryItemSize[i].cy;
        GetSpriteFrameSize(&items[i], &w, &h);
        memory.galleryItemSize[i] = SIZE{w, h};
    }
    // Masking keeps a stored selection at 0 or 1.
    memory.gallerySelected &= 1;
    pulse.Set(0, 255, 8);
    pulse.Reset();
    ShowCursor(true);
    PlayBGM(9);
    ResetKeys();
}

int CSceneGallerySelect::PulseZoom(int value)
{
    // The division turns 0 to 255 into a 16.16 fraction, scaled by 0x1999 (about 0.1) and added to
    // 1.0. So 0 gives 0x10000, and 255 gives 0x11999, about 1.1.
    return FixedMul(0x1999, FixedDiv(value << 16, 0xFF0000)) + 0x10000;
}

POINT CSceneGallerySelect::ItemCentre(int item)
{
    const SIZE size = Memory().galleryItemSize[item];
    return POINT{kItemPos[item].x + size.cx / 2, kItemPos[item].y + size.cy / 2};
}

int CSceneGallerySelect::OnDraw(CPlaneBase* plane)
{
    DrawPicture(plane, bgPlane.get());
    const SSceneMemory& memory = Memory();
    for (int i = 0; i < 2; ++i) {
        const SIZE size = memory.galleryItemSize[i];
        const int zoom = i == memory.gallerySelected ? PulseZoom(pulse.Get()) : 0x10000;
        // Grown about its centre: moved back by half of what the zoom adds.
        const int x = kItemPos[i].x - (((size.cx * zoom) >> 16) - size.cx) / 2;
        const int y = kItemPos[i].y - (((size.cy * zoom) >> 16) - size.cy) / 2;
        DrawSprite(&items[i], x, y, false, 255, 0, zoom, false, nullptr);
        items[i].StepFrame();
    }
    return 0;
}

int CSceneGallerySelect::OnMove(CPlaneBase* plane)
{
    SSceneMemory& memory = Memory();
    int& selected = memory.gallerySelected;
    // The sound effect and the cursor warp to the item's centre happen even when the selection is
    // already at its end.
    if (IsKeyPushed(1)) {
        if (selected > 0) --selected;
        PlaySE(0);
        MoveCursor(ItemCentre(selected).x, ItemCentre(selected).y);
    }
    if (IsKeyPushed(2)) {
        if (selected < 1) ++selected;
        PlaySE(0);
        MoveCursor(ItemCentre(selected).x, ItemCentre(selected).y);
    }
    int over = -1;
    for (int i = 0; i < 2; ++i) {
        const SIZE size = memory.galleryItemSize[i];
        if (IsCursorIn(kItemPos[i].x, kItemPos[i].y, size.cx, size.cy)) over = i;
    }
    // The sound effect plays only when hover changes the selection, so a resting cursor stays
    // silent.
    if (over >= 0 && over != selected) {
        selected = over;
        PlaySE(0);
    }
    if (IsGuardTime()) return 0;
    // A click counts only over an item, but key 5 decides the current selection from anywhere.
    // Item 0 calls scene 10, and item 1 calls scene 11.
    if ((over >= 0 && IsLeftPushed()) || IsKeyPushed(5)) {
        PlaySE(1);
        LeaveWithTransition(plane, 19, Leave::Call, selected == 0 ? 10 : 11);
    } else if (IsRightPushed() || IsKeyPushed(6)) {
        PlaySE(2);
        LeaveWithTransition(plane, 19, Leave::Return);
    } else {
        // The pulse advances only on frames that do not leave.
        pulse.Inc();
        if (IsTitleRequested()) BackToTitle(plane);
    }
    return 0;
}
