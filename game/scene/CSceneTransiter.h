#pragma once

#include "util/CRootCounter.h"
#include "util/smart_ptr.h"

class CPlaneBase;
class CSceneControl;

// Animates scene changes between the frame loop and the scene control. A
// scene that leaves saves its last picture (BackupScreen) and begins a
// transition (BeginTransit) before its request. In that frame the control
// makes and runs the new scene; the transiter then runs it once more on an
// off-screen plane, which holds its first picture, and from that frame on
// draws the saved picture with the new one over it through a screen
// transition at phases 0, 16, ..., 240, one a frame, while the scenes stand
// still. The frame after the last phase the new scene runs again.
class CSceneTransiter
{
  public:
    CSceneTransiter();
    virtual ~CSceneTransiter();
    CSceneTransiter(const CSceneTransiter&) = delete;
    CSceneTransiter& operator=(const CSceneTransiter&) = delete;

    // The control to drive; kept without owning it (its creator releases it).
    void SetSceneControl(const smart_ptr<CSceneControl>& control);
    // Saves a copy of the whole plane in holder `index` (0-3; the game uses 1
    // for the old screen). Nothing happens for a null plane or another index;
    // a copy that cannot be made leaves the holder empty.
    void BackupScreen(CPlaneBase* plane, int index);
    // Starts transition routine `effect` (negative: a user transition) with
    // its phase counting from start to end by step.
    void BeginTransit(int effect, int step, int start, int end);
    // The frame: runs the scenes or draws the transition on the plane; non-zero
    // when the control reported an exit. Without a control it does nothing.
    int OnDraw(CPlaneBase* plane);

    bool IsTransiting() const { return m_bTransiting; }
    // The routine of the last transition begun.
    int GetEffect() const { return m_nEffect; }
    // The saved pictures: 1 the old screen, 2 the new scene's first picture.
    CPlaneBase* GetPlane(int index) const;

  private:
    // A new plane of the size of `plane`, or empty.
    static smart_ptr<CPlaneBase> MakePlaneLike(CPlaneBase* plane);

    smart_ptr<CPlaneBase> m_lpPlane[4];
    bool m_bTransiting = false;
    bool m_bFirstFrame = false;
    CRootCounter m_counter;
    int m_nEffect = 0;
    smart_ptr<CSceneControl> m_lpSceneControl;
};
