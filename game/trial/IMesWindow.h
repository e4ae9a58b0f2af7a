#pragma once

#include "util/smart_ptr.h"

class CTextDrawBase;
class ITrialHost;

// A message window as the scenario draw and its commands drive it (the
// object is found by id and converted to this interface). Every operation
// reaches the window object itself.
class IMesWindow
{
  public:
    virtual ~IMesWindow() {}

    virtual void OnDraw() = 0;
    virtual void OnMove() = 0;
    // The text drawer whose plane holds the window's laid-out page.
    virtual void SetTextDraw(smart_ptr<CTextDrawBase> textDraw) = 0;
    // The scenario draw the window reads each frame; not owned.
    virtual void SetScenarioDraw(ITrialHost* host) = 0;
    // A locked window stays shown when it is not the current window.
    virtual void SetLock(bool lock) = 0;
    // -1 no frame, 0 to 2 speech bubbles, 3 the plain window.
    virtual void SetStyle(int style) = 0;
    // 0 left, 1 centre, 2 right; other numbers change nothing.
    virtual void SetWindowNo(int n) = 0;
    virtual void SetPos(int x, int y) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() = 0;
    // A hidden plain window shows itself again when a new text comes.
    virtual void SetAutoClose(bool on) = 0;
    // What the three setters above set (a saved game keeps them).
    virtual int GetStyle() const = 0;
    virtual bool IsLocked() const = 0;
    virtual bool IsAutoClose() const = 0;
};
