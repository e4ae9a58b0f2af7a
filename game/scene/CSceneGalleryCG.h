#pragma once

#include "game/scene/CMenuScene.h"

// Scene 10: the picture gallery, called by the gallery menu. 19 cells of
// 80 x 60 in rows of five from (100, 96), 94 apart across and 76 down, each
// showing a thumbnail of the sample loader: entry t when selected (drawn 2
// pixels lower right), t + 1 otherwise, 38 for a locked cell. Deciding on an
// unlocked cell calls the image view (12) with the cell's pictures; back
// returns to the caller, the menu's back-to-title request leaves for the
// title. The selection is kept in the scene memory between visits.
class CSceneGalleryCG : public CMenuScene
{
  public:
    static constexpr int kCells = 19;
    static constexpr int kCellWidth = 80, kCellHeight = 60;
    static constexpr int kLockedThumbnail = 38;

    struct SCell
    {
        int thumbnail; // sample entry of the selected look; + 1 for the plain look
        int mark;      // picture mark, also the background entry of the first picture
        int count;     // pictures shown one after another
    };
    static const SCell kCellTable[kCells];

    void OnInit() override;
    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;

    // Whether the cell opens: its picture mark is set. Its pictures are
    // loaded only by the image view.
    bool IsOpen(int cell);
    // The sample entry the cell shows now.
    int ThumbnailOf(int cell);

  private:
    void Select(int cell);

    smart_ptr<CFastPlane> bgPlane;
};
