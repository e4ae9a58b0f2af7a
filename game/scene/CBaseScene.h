#pragma once

#include "game/scene/CScene.h"
#include "util/mediator.h"

class CPlaneBase;
class ISceneOwner;

// The base of every scene of the game: a scene with the game's application
// object as its owner (set by the scene factory right after construction).
class CBaseScene : public CScene, public mediator<ISceneOwner>
{
  public:
    // Asks the scene control for a return to the calling scene.
    void ReturnScene();

    // What a scene asks of the scene control when it leaves.
    enum class Leave { Jump, Call, Return, Exit };

    // Guard frames set on the mouse by a scene change unless the scene says
    // otherwise; kNoGuard leaves the mouse's guard as it is.
    static constexpr int kSceneChangeGuard = 15;
    static constexpr int kNoGuard = -1;

    // The scene-change step every scene uses: the mouse guard (`guard` frames),
    // the transiter saves `plane` and starts transition `transition` (step 16,
    // 0 to 256), then the request (`scene` for Jump and Call). The new scene is
    // made and run by the scene control in the same frame.
    void LeaveWithTransition(CPlaneBase* plane, int transition, Leave request, int scene = 0,
                             int guard = kSceneChangeGuard);
    // A scene change without a transition: only the request.
    void LeaveWithoutTransition(Leave request, int scene = 0);

    // The menu's back-to-title request answered: the request cleared, then a
    // jump to the title (3) with transition 25 and the usual mouse guard.
    void BackToTitle(CPlaneBase* plane);
    // The menu's back-to-title request is set (false without a game state).
    bool IsTitleRequested();
};
