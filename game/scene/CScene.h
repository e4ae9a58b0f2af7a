#pragma once

#include "platform/Types.h"

class CPlaneBase;
class CSceneControl;

// One scene of the game (logo, title, adventure, ...). Exactly one scene is
// current; the scene control runs it once per frame with the plane the frame
// is drawn into and carries out the scene changes it asks for, so a scene
// never destroys itself while it runs.
class CScene
{
  public:
    CScene() = default;
    virtual ~CScene();
    CScene(const CScene&) = delete;
    CScene& operator=(const CScene&) = delete;

    // OnDraw, then OnMove; the result of OnMove.
    virtual int OnFrame(CPlaneBase* plane);
    virtual int OnDraw(CPlaneBase* plane);
    virtual int OnMove(CPlaneBase* plane);
    // Called once after the control made the scene current (its owner is set by then).
    virtual void OnInit();
    // Called when a scene this one called returns; the argument is the returning scene's number.
    virtual void OnComeBack(int returningScene);
    // A scene that refuses screen transitions while the flag is set.
    virtual bool IsTransitOff();
    // The 64-byte block the owning control shares with all its scenes; null without an owner.
    virtual BYTE* GetSceneParam();

    void SetSceneControl(CSceneControl* owner) { m_lpSceneControl = owner; }
    CSceneControl* GetSceneControl() const { return m_lpSceneControl; }
    void SetTransitOff(bool off) { m_bTransitOff = off; }

  private:
    CSceneControl* m_lpSceneControl = nullptr;
    bool m_bTransitOff = false;
};
