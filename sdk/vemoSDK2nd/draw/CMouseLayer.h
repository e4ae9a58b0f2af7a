#pragma once

#include "draw/CAfterLayer.h"
#include "platform/window/Messages.h"
#include "platform/Types.h"
#include "util/smart_ptr.h"

// The software mouse cursor: a plane drawn colour-keyed (or by its alpha) at
// the cursor position minus the hot spot (the layer's x and y), after every
// other layer. Where the cursor cannot be drawn (over the menu strip in full
// screen, above the client area or while another window is active in a
// window) the system cursor is shown instead.
class CMouseLayer : public CAfterLayer
{
  public:
    CMouseLayer();
    // Turns the layer off, which shows the system cursor again.
    ~CMouseLayer() override;

    // The cursor plane (shared) and its hot spot; turns the layer on.
    void SetPlane(smart_ptr<CPlaneBase> plane, int hotX, int hotY);
    // On or off; the system cursor is hidden while on. Only a change acts.
    void Enable(bool on);
    // Shows or hides the system cursor through the application window. Only a
    // change acts.
    void ShowSystemCursor(bool show);
    // Hidden: the cursor is followed but nothing is drawn.
    void SetHidden(bool hidden) { m_bHidden = hidden; }

    void OnDraw(CPlaneBase* dst) override;

    bool IsOn() const { return m_bOn; }
    bool IsSystemCursorShown() const { return m_bSystemCursorShown; }
    // Where the cursor plane was last placed.
    const RECT& GetRect() const { return m_rcLast; }

  private:
    bool m_bOn = false;
    bool m_bSystemCursorShown = true;
    smart_ptr<CPlaneBase> m_lpPlane;
    HWND m_hWnd = nullptr;
    RECT m_rcLast{0, 0, 0, 0};
    int m_nHeight = 0;
    int m_nWidth = 0;
    bool m_bHidden = false;
};
