#pragma once

#include "game/scene/CBaseScene.h"
#include "sprite/CSprite.h"
#include "util/CRootCounter.h"
#include "util/smart_ptr.h"

class CAppMain;
class CFastPlane;

// Scene 3, the title menu: new game (item 0), load (1) and quit (3) over the
// title picture; the gallery (2) shares the place of quit and is neither
// drawn nor chosen by the mouse or the cursor keys. The selected item pulses
// about its centre. With the game's debug flag a grid of 5 x 6 cells starts
// any part of the story that has a scenario file (and column 4, row 2 the
// ending demo). The menu's load request restores the saved game.
//
// The selected item and the items' sizes are kept in the owner's scene
// memory, so the selection survives leaving and re-entering the title.
class CSceneTitle : public CBaseScene
{
  public:
    static constexpr const char* kBackgroundFile = "data/images/title/title_bg.bmp";
    static constexpr const char* kDebugFile = "data/images/debug.bmp";
    static constexpr int kItems = 4;
    // The fixed places of the items (the gallery shares the place of quit).
    static constexpr POINT titleItemPos[kItems] = {{125, 386}, {275, 386}, {425, 386}, {425, 386}};
    // The debug grid's place and size.
    static constexpr POINT kDebugPos = {170, 120};
    static constexpr int kDebugWidth = 300, kDebugHeight = 240;
    static constexpr int kDebugCellWidth = 60, kDebugCellHeight = 40;

    CSceneTitle();
    ~CSceneTitle() override;

    int OnDraw(CPlaneBase* plane) override;
    int OnMove(CPlaneBase* plane) override;
    void OnInit() override;

    // The menu's load request: the saved game's state, then the adventure scene.
    void LoadGame(CPlaneBase* plane);

  private:
    CAppMain* App();
    int& Selected();
    bool IsDebug();
    void PlaySE(int n);
    // The debug grid's click; true when the scene leaves.
    bool ClickDebugGrid(CPlaneBase* plane, int x, int y);
    // The cursor to the centre of the selected item.
    void PointAtSelected();
    void Decide(CPlaneBase* plane);

    smart_ptr<CFastPlane> bgPlane;
    smart_ptr<CFastPlane> debugPlane;
    POINT debugPos = {0, 0};
    CSprite items[kItems];
    CRootCounter pulse;
    int quitCount = 0;
    int frameRate = 30;
    // The selection of a title without an owner (and so without the scenes' memory).
    int m_nUnownedSelected = 0;
};
