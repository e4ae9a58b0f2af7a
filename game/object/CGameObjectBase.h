#pragma once

// The part every game object shares: an alive flag and a place in the one
// registry of game objects, which runs, kills and deletes them in bulk (see
// GameObjects.h). The constructor registers the object, the destructor
// removes it.
//
// The registry visits objects in creation order (a serial number given here),
// never by address, so the same data always gives the same picture. An object
// created while the registry is being walked is visited by the same walk.
class CGameObjectBase
{
  public:
    CGameObjectBase();
    CGameObjectBase(const CGameObjectBase&) = delete;
    CGameObjectBase& operator=(const CGameObjectBase&) = delete;

    virtual void OnFrame() {}
    virtual void OnDraw() {}
    virtual void OnMove() {}
    // Clears the alive flag: every walk skips the object from now on and the
    // next sweep deletes it.
    virtual void Kill() { alive = false; }
    virtual int GetKillLevel() { return 0; }
    virtual ~CGameObjectBase();

    // The resulting position (the top-left corner drawing uses).
    void GetScreenPos(int& sx, int& sy) const
    {
        sx = x;
        sy = y;
    }
    bool IsAlive() const { return alive; }
    int GetID() const { return id; }
    // The creation order: larger for every later object.
    unsigned long long GetSerial() const { return serial; }

  protected:
    bool alive;
    int x;
    int y;
    // 0 until CGameObject gives one; 0 never names an object.
    int id;

  private:
    friend class CGameObjectRegistry;
    unsigned long long serial;
};
