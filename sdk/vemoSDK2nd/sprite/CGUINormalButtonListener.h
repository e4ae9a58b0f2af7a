#pragma once

#include "file/CPlaneLoaderBasePre.h"
#include "sprite/CGUIButtonEventListener.h"
#include "sprite/CPlaneTransiter.h"
#include "util/CRootCounter.h"
#include "util/smart_ptr.h"

// The standard button listener: images from a plane loader by number, chosen
// by the button's state and the mode bits, drawn with TransparentBlt; the hit
// test is a visible pixel of the rest image.
//
// Mode bits (SetFlags):
//   0          off: nothing is drawn, the hit test fails, no event acts
//   0x02       while lit (SetLit), the image number is raised by 2
//   0x08       immediate: the click is the left push itself, the pressed look
//              shows while the pointer is over the button; release clicks off
//   0x10       blink: pressed and rest look alternate (SetBlinkEnd draws each,
//              6 by default); release clicks and the immediate click off
//   0x20, 0x40 fixed image first + image offset, whatever the state
// Any other non-zero value (1 by default) is a normal button: image first at
// rest, first + 1 while pressed over it; the click is a left release over it
// after a press that began over it. Images first + 2 and + 3 are the lit
// looks of 0x02.
//
// A listener with non-zero flags needs a plane loader before it is drawn or
// hit-tested; without one (or without the image) it draws nothing and is
// never hit.
class CGUINormalButtonListener : public CGUIButtonEventListener
{
  public:
    CGUINormalButtonListener();
    ~CGUINormalButtonListener() override;

    // Forgets the last update's clicks.
    void OnUpdate() override;
    void OnRClick() override;
    void OnLClick() override;
    void OnRPush() override {}
    void OnLPush() override;
    void OnRRelease() override {}
    void OnLRelease() override {}
    // Whether (x, y) of the rest image is a visible pixel (not outside it, not
    // the colour key, not alpha 0).
    bool HitTest(int x, int y) override;
    // Draws the image for the state at (x, y): 0 done (also for flags 0), else
    // the blit's result (1 when the image is missing).
    int OnDraw(CPlaneBase* lpPlane, int x, int y, bool bPush, bool bIn) override;
    // A click during the current update.
    bool IsLClicked() override { return m_bLClicked; }
    bool IsRClicked() override { return m_bRClicked; }

    // Shares the loader (an empty holder keeps the current one) and sets the
    // first image number.
    virtual void SetPlaneLoader(smart_ptr<CPlaneLoaderBasePre> loader, int nPlaneNo);
    virtual void SetPlaneTransiter(smart_ptr<CPlaneTransiter> transiter);
    virtual CPlaneTransiter* GetPlaneTransiter();
    // With 0x10 the blink starts again at the pressed look.
    virtual void SetFlags(int flags);
    virtual int GetFlags() { return m_nFlags; }
    virtual void SetLit(bool lit) { m_bLit = lit; }
    virtual bool IsLit() { return m_bLit; }
    // How many draws each look of the blink lasts.
    virtual void SetBlinkEnd(int end);
    virtual void SetImageOffset(int offset) { m_nImageOffset = offset; }
    virtual int GetImageOffset() { return m_nImageOffset; }
    // The image to draw for the rest (false) or pressed (true) look; null
    // without a loader or image.
    virtual CPlaneBase* GetButtonPlane(bool lit);
    // Called on a click; nothing here.
    virtual void OnClick() {}
    virtual void OnRightClick() {}

  protected:
    smart_ptr<CPlaneTransiter> m_lpTransiter;
    bool m_bTransiter;
    smart_ptr<CPlaneLoaderBasePre> m_lpPlaneLoader;
    int m_nPlaneNo;
    int m_nFlags;
    bool m_bLit;
    bool m_bLClicked;
    bool m_bRClicked;
    CRootCounter m_vBlink;
    int m_nImageOffset;
};
