/*
 * Shows the picture gallery as a grid of unlocked and locked thumbnails. OnInit lays out cell
 * positions in the scene memory, which OnDraw, OnMove and Select all read. IsOpen checks a cell's
 * picture mark in the game state, and ThumbnailOf turns that result and the selection into a
 * sample-loader entry. Deciding on an open cell writes the first picture and the picture count
 * into the game state for the image view.
 */
#include "game/scene/CSceneGalleryCG.h"

#include "draw/CFastPlane.h"
#include "file/CPlaneLoaderBase.h"
#include "game/scene/IGameState.h"
#include "game/scene/ISceneOwner.h"
#include "game/scene/SSceneMemory.h"

// Each row holds a thumbnail entry, a picture mark and a picture count. Cell 0, for example, shows
// sample 0 when selected and 1 otherwise, opens with mark 125, and shows 2 pictures.
const CSceneGalleryCG::SCell CSceneGalleryCG::kCellTable[kCells] = {
    {0, 125, 2},  {2, 127, 1},  {4, 162, 1},  {6, 160, 1},  {8, 122, 1},  {10, 132, 1}, {12, 166, 1},
    {14, 133, 1}, {16, 135, 1}, {18, 129, 1}, {20, 140, 1}, {22, 167, 1}, {24, 143, 2}, {26, 148, 1},
    {28, 151, 1}, {30, 153, 1}, {32, 152, 1}, {34, 146, 1}, {36, 199, 1},
};

void CSceneGalleryCG::OnInit()
{
    SetFrameRate(30);
    LoadPicture(bgPlane, "data/images/gallery/gallery_cg.bmp", "CSceneGalleryCG");
    SSceneMemory& memory = Memory();
    for (int i = 0; i < kCells; ++i)
        memory.cgCellPos[i] = POINT{100 + 94 * (i % 5), 96 + 76 * (i / 5)};
    // A stale or corrupt selection from the memory falls back to the first cell.
    if (memory.cgSelected < 0 || memory.cgSelected >= kCells) memory.cgSelected = 0;
    ResetKeys();
}

bool CSceneGalleryCG::IsOpen(int cell)
{
    IGameState* state = State();
    // The range check comes before the table lookup. With no game state, every cell counts as
    // locked.
    return cell >= 0 && cell < kCells && state && state->IsPictureUnlocked(kCellTable[cell].mark);
}

int CSceneGalleryCG::ThumbnailOf(int cell)
{
    if (!IsOpen(cell)) return kLockedThumbnail;
    // Cell 3 shows entry 6 when selected and 7 otherwise. A locked cell always shows 38, whatever
    // the selection.
    return kCellTable[cell].thumbnail + (cell == Memory().cgSelected ? 0 : 1);
}

int CSceneGalleryCG::OnDraw(CPlaneBase* plane)
{
    DrawPicture(plane, bgPlane.get());
    // Without an owner or a sample loader, only the background is drawn.
    CPlaneLoaderBase<CFastPlane>* samples = GetOutClass() ? GetOutClass()->GetSampleLoader() : nullptr;
    if (!plane || !samples) return 0;
    const SSceneMemory& memory = Memory();
    for (int i = 0; i < kCells; ++i) {
        CPlaneBase* thumbnail = samples->GetPlane(ThumbnailOf(i));
        if (!thumbnail || !thumbnail->IsLoaded()) continue;
        const int shift = i == memory.cgSelected ? 2 : 0;
        plane->CopyBlt(thumbnail, memory.cgCellPos[i].x + shift, memory.cgCellPos[i].y + shift);
    }
    return 0;
}

void CSceneGalleryCG::Select(int cell)
{
    Memory().cgSelected = cell;
    PlaySE(0);
    const POINT pos = Memory().cgCellPos[cell];
    MoveCursor(pos.x + kCellWidth / 2, pos.y + kCellHeight / 2);
}

int CSceneGalleryCG::OnMove(CPlaneBase* plane)
{
    if (IsGuardTime()) return 0;
    SSceneMemory& memory = Memory();
    int& selected = memory.cgSelected;
    for (int i = 0; i < kCells; ++i)
        if (IsCursorIn(memory.cgCellPos[i].x, memory.cgCellPos[i].y, kCellWidth, kCellHeight)) selected = i;
    // Keys 1 and 2 move a whole row. The limits keep 5 to 18 going up and 0 to 13 going down, so
    // 13 reaches 18. Keys 3 and 4 step through the cells in order, running from one row's end into
    // the next row.
    if (IsKeyPushed(1) && selected >= 5) Select(selected - 5);
    if (IsKeyPushed(2) && selected <= 13) Select(selected + 5);
    if (IsKeyPushed(3) && selected > 0) Select(selected - 1);
    if (IsKeyPushed(4) && selected < kCells - 1) Select(selected + 1);

    if (IsLeftPushed() || IsKeyPushed(5)) {
        // Deciding on a locked cell does nothing: no sound and no leave.
        if (!IsOpen(selected)) return 0;
        IGameState* state = State();
        // The view starts at the cell's mark. It lowers the count by one each time it opens.
        state->GalleryPicture() = kCellTable[selected].mark;
        state->GalleryLeft() = kCellTable[selected].count;
        PlaySE(1);
        LeaveWithTransition(plane, 21, Leave::Call, 12);
    } else if (IsRightPushed() || IsKeyPushed(6) || IsKeyPushed(7) || IsKeyPushed(8)) {
        PlaySE(2);
        LeaveWithTransition(plane, 19, Leave::Return);
    } else if (IsTitleRequested()) {
        BackToTitle(plane);
    }
    return 0;
}
