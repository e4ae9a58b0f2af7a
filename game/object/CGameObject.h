#pragma once

#include "game/object/CGameObjectBase.h"
#include "game/object/CSpriteDrawable.h"
#include "game/object/IObjectOwner.h"
#include "platform/Types.h"
#include "util/mediator.h"

// The states of a game object, stepped once per frame by
// GameObjectStepStates:
//
// | state | step pass                  | moved | drawn | found by id |
// | 0, 1  | nothing                    | no    | no    | yes         |
// | 2     | OnStart, then 3            | no    | yes   | yes         |
// | 3     | OnActive                   | yes   | yes   | yes         |
// | 4     | OnState4                   | no    | yes   | yes         |
// | 5     | OnEnding, then 6           | no    | no    | no          |
// | 6     | OnEnded                    | no    | yes   | no          |
// | 7     | OnDestroy, then Kill       | no    | no    | no          |
//
// An object is drawn only once it has moved (see GameObjects.h).
enum {
    eState_Created = 0,
    eState_Unused = 1,
    eState_Start = 2,
    eState_Active = 3,
    eState_State4 = 4,
    eState_Ending = 5,
    eState_Ended = 6,
    eState_Destroy = 7,
};

// A game object: a unique id with a lookup by id, the state machine above, a
// layer key choosing the draw pass, a position made of three summed pairs,
// rectangles, hit and off-screen tests and a pause rule. It reaches the game
// through its owner (IObjectOwner), set by the factory.
class CGameObject : public CGameObjectBase, public CSpriteDrawable, public mediator<IObjectOwner>
{
  public:
    CGameObject();
    ~CGameObject() override;

    void OnFrame() override {}
    void OnDraw() override {}
    void OnMove() override {}
    void Kill() override { CGameObjectBase::Kill(); }
    int GetKillLevel() override { return 0; }

    // Called by the factory once the owner and the type are set.
    virtual void OnInit() {}
    // The state handlers of the step pass.
    virtual void OnStart() {}
    virtual void OnActive() {}
    virtual void OnState4() {}
    virtual void OnEnding() {}
    virtual void OnEnded() {}
    virtual void OnDestroy() {}
    // Collision callback of the movable objects' hit pass.
    virtual int OnHit(int kind, CGameObject* other, int index);
    virtual int GetHitRectCount() { return 1; }
    // (x, y, x + width, y + height) of the unzoomed size; the index is not
    // used here.
    virtual const RECT* GetRect(int index);
    // A square of side size centred on the sprite (halves truncated toward
    // zero).
    virtual const RECT* GetCenteredRect(int size);
    virtual void GetCenter(int& cx, int& cy);
    // False while hitEnabled is clear; else whether GetRect(index) overlaps
    // the other rectangle (sharing an edge is no hit).
    virtual bool HitTest(const RECT* other, int index);
    virtual bool IsOffScreen();
    // x + width < 0 or x > 640.
    virtual bool IsOffScreenX();
    // y + height < 0 or y > 480.
    virtual bool IsOffScreenY();
    virtual bool IsMovable() { return false; }

    void SetPos(int px, int py);
    void GetPos(int& px, int& py) const;
    void SetOffset(int ox, int oy);
    void GetOffset(int& ox, int& oy) const;
    void SetSubOffset(int sx, int sy);
    void GetSubOffset(int& sx, int& sy) const;

    // Binds sprite set n of the owner's sprite loader (read on demand) to the
    // drawable; the loader keeps owning it.
    void SetSpriteSet(int n);
    // Binds motion m of sprite set n: every fixed sprite choice of an object
    // goes through here. A motion outside the set's motions (a short or
    // unreadable set) is logged and binds nothing, so a set is never read
    // past its end. True when bound.
    bool BindSprite(int n, int m);

    // targetId := the other's id; null changes nothing.
    void SetTarget(CGameObject* other);
    // The live object (states 0 to 4) named by targetId, else null.
    CGameObject* GetTarget();
    // Whether the owner's pause holds this object: never while the object is
    // not pausable or the owner's pause flag is clear; with the flag set,
    // always when the owner names no exempt object, else unless this object
    // or its live target is the exempt one. Move steps skip while paused.
    bool IsPaused();
    // The owner's sound (null without an owner or without sound).
    CAudioManager* GetAudioManager();

    int GetState() const { return state; }
    void SetState(int s) { state = s; }
    int GetType() const { return type; }
    void SetType(int t) { type = t; }
    int GetLayerKey() const { return layerKey; }
    void SetLayerKey(int key) { layerKey = key; }
    int GetParam() const { return param; }
    void SetParam(int p) { param = p; }
    int GetBlendMode() const { return blendMode; }
    void SetBlendMode(int m) { blendMode = m; }
    bool IsPausable() const { return pausable; }
    void SetPausable(bool p) { pausable = p; }
    bool IsHitSource() const { return hitSource; }
    void SetHitSource(bool on) { hitSource = on; }
    bool IsHitEnabled() const { return hitEnabled; }
    void SetHitEnabled(bool on) { hitEnabled = on; }
    int GetTargetID() const { return targetId; }
    bool HasMoved() const { return moved; }
    void SetMoved() { moved = true; }

    // Ids come from one counter: the first object gets 1, ids are never
    // reused. At 2147483647 the counter stops (logged): later objects get no
    // id (0) and cannot be looked up.
    static int GetIDCount();
    // Starts the counter again at value (the next object gets value + 1), for
    // a new run in the same process. GameObjectsReset calls it.
    static void ResetIDCount(int value = 0);
    // The object with that id, whatever its state; null when none.
    static CGameObject* FindByID(int id);

  protected:
    // Recomputes x and y from the three pairs (and AddToPositionSum).
    void UpdatePosition();
    // What a subclass adds to the position sum (nothing here).
    virtual void AddToPositionSum(int& sx, int& sy) const;

    int param;
    int statusParam1;
    int angleRepeat;
    int statusParam2;
    int layerKey;
    int state;
    bool hitSource;
    bool hitEnabled;
    POINT pos;
    POINT offset;
    POINT subOffset;
    int type;
    int blendMode;
    bool pausable;
    RECT rect;
    int targetId;
    bool moved;

  private:
    static int IDCount;
};
