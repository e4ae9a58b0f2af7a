#pragma once

#include "game/scene/CBaseScene.h"
#include "game/scene/SSceneMemory.h"
#include "platform/Types.h"
#include "util/smart_ptr.h"

#include <memory>

class CAudioManager;
class CFastPlane;
class CSpriteBase;
class IGameState;

// What the small menu scenes (galleries, image view, scenario select, load,
// staff, story and debug mode) share: the owner's services reached without
// null checks at every call. A service the owner lacks makes its calls do
// nothing and its questions answer "no".
class CMenuScene : public CBaseScene
{
  protected:
    void SetFrameRate(int fps);
    // Every key reads as up until the next poll.
    void ResetKeys();
    bool IsKeyPushed(int key);
    bool IsKeyDown(int key);

    // The cursor: on and drawn, on and hidden.
    void ShowCursor(bool shown);
    POINT CursorPos();
    void MoveCursor(int x, int y);
    // The cursor strictly inside the rectangle of the size at (x, y).
    bool IsCursorIn(int x, int y, int w, int h);
    // Buttons pushed this frame, also during the mouse's guard time: a scene
    // that must not react then asks IsGuardTime first.
    bool IsLeftPushed();
    bool IsRightPushed();
    // A left push this frame outside the mouse's guard time.
    bool IsLeftPushedOutsideGuard();
    bool IsGuardTime();

    void PlaySE(int entry);
    void PlayBGM(int entry);
    CAudioManager* Audio();
    // Null without a game state.
    IGameState* State();
    // The owner's scene memory (a memory of the scene's own without an owner).
    SSceneMemory& Memory();

    // Loads a picture into the plane (made when missing); the load's result.
    // With a scene name, a failure goes to the debug window as
    // "<scene>で、<file>の読み込みに失敗しました。:<result>".
    int LoadPicture(smart_ptr<CFastPlane>& plane, const char* file, const char* scene = nullptr);
    // Copies the plane at (0, 0) when it holds a picture.
    static void DrawPicture(CPlaneBase* target, CFastPlane* picture);
    // Sprite set `set` of the owner's sprite loader when it has at least
    // `motions` motions; otherwise `error` goes to the error log and null.
    CSpriteBase* SpriteSet(int set, int motions, const char* error);

  private:
    std::unique_ptr<SSceneMemory> m_lpOwnMemory;
};
