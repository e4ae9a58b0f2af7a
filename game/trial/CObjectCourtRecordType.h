#pragma once

#include "game/object/CObjectSimple.h"
#include "game/scene/CSpriteEx.h"
#include "util/CRootCounter.h"

// The tab above the court-record window (factory type 12): the kind of the
// entries shown and, while presenting is possible (cursor modes 1 to 3), the
// present button with a pulsing glow. It slides down from above while the
// window slides in; its target is the window.
class CObjectCourtRecordType : public CObjectSimple
{
  public:
    CObjectCourtRecordType();

    void OnInit() override;
    // A push on the present button (while no slide runs) presents the
    // window's entry; the slides; the pulse.
    void OnMove() override;
    void OnDraw() override;

    virtual void Show();
    virtual void Hide();
    // 0 items, 1 people.
    virtual void SetKind(int k);
    virtual void SetCursorMode(int m);

    int GetKind() const { return kind; }
    int GetCursorMode() const { return cursorMode; }
    // The present button's rectangle (its sprite's size at (x + 184, y + 16)).
    RECT GetPresentRect();

  private:
    CSpriteEx body;
    CSpriteEx shadow;
    CSpriteEx kindLabel;
    CSpriteEx presentBody;
    CSpriteEx presentGlow;
    CSpriteEx presentLabel;
    int slideIn;
    int slideOut;
    int kind;
    int cursorMode;
    CRootCounter pulse;
};
