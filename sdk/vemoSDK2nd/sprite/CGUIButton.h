#pragma once

#include "sprite/CGUIButtonEventListener.h"
#include "sprite/IGUIParts.h"
#include "util/smart_ptr.h"

// An on-screen button. Each update reads the mouse's snapshot, asks the
// listener whether the pointer is over the button, turns button edges into
// push, release and click events for the listener, and consumes the mouse
// buttons while the pointer is over it or a press is held; drawing is the
// listener's.
//
// A press is held when a push happens over the button while the pointer was
// already over it at the previous update; it ends when no mouse button is
// down. A release over the button while the press is held is a click, also
// after the pointer left and came back; a release off the button clicks
// nothing. During the mouse's guard time no event is given.
class CGUIButton : public IGUIParts
{
  public:
    // Position and offset 0, a plain listener, idle.
    CGUIButton();
    ~CGUIButton() override;

    void GetXY(int* x, int* y) override;
    // -1 without a listener or without a mouse (the listener's OnUpdate is
    // still called when only the mouse is missing), else 0. The plane is not
    // used.
    int Update(CPlaneBase* lpPlane) override;
    // The listener's OnDraw at the position plus the drawing offset; -1
    // without a listener.
    int Draw(CPlaneBase* lpPlane) override;
    // Idle, and the pointer's and buttons' history forgotten.
    void Reset() override;

    // Reset, then share the listener.
    void SetEventListener(smart_ptr<CGUIButtonEventListener> listener);
    smart_ptr<CGUIButtonEventListener> GetEventListener();

  protected:
    smart_ptr<CGUIButtonEventListener> m_lpListener;
    bool m_bPush;  // a press that began over the button is held
    int m_nButton; // the button bits at the previous update (1 right, 2 left)
    bool m_bIn;    // the pointer was over the button at the previous update
    bool m_bLeft;  // a left push may start a held press
    bool m_bRight; // a right push may start a held press
};
