/*
 * Software cursor layer: each OnDraw reads the system cursor position, decides whether the plane
 * can be drawn there, and otherwise hands over to the system cursor. The flags m_bOn and
 * m_bSystemCursorShown hold the last state, so the window is told to hide or show its cursor only
 * when that state changes.
 */
#include "draw/CMouseLayer.h"

#include "app/AppWindow.h"
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "draw/CFastDraw.h"
#include "draw/CPlaneBase.h"
#include "platform/window/Desktop.h"

// The window handle is taken once, at construction; windowed mode uses it for the client origin
// and for the active-window test.
CMouseLayer::CMouseLayer() : m_hWnd(GetAppHWnd()) {}

CMouseLayer::~CMouseLayer()
{
    Enable(false);
    m_lpPlane.Release();
}

void CMouseLayer::SetPlane(smart_ptr<CPlaneBase> plane, int hotX, int hotY)
{
    // Both flags are forced to their off values first, so the Enable(true) below always sees a
    // change and hides the system cursor, whatever state came before.
    m_bOn = false;
    m_bSystemCursorShown = true;
    Enable(true);
    m_lpPlane = plane;
    m_nX = hotX;
    m_nY = hotY;
    // Zeroed first so a null plane leaves an empty rectangle.
    m_nWidth = m_nHeight = 0;
    if (m_lpPlane) m_lpPlane->GetSize(&m_nWidth, &m_nHeight);
    m_bHidden = false;
}

void CMouseLayer::Enable(bool on)
{
    if (on == m_bOn) return;
    m_bOn = on;
    ShowSystemCursor(!on);
}

void CMouseLayer::ShowSystemCursor(bool show)
{
    if (show == m_bSystemCursorShown) return;
    m_bSystemCursorShown = show;
    if (CAppBase* app = CAppManager::GetApp()) app->GetMyWindow()->SetCursorHidden(!show);
}

void CMouseLayer::OnDraw(CPlaneBase* dst)
{
    if (!m_bOn) return;
    POINT cursor;
    if (!platform::GetCursorScreenPos(&cursor)) return;
    POINT origin{0, 0};
    if (IsFullScreen()) {
        CFastDraw* screen = CFastDraw::GetCurrent();
        const int menuHeight = screen ? screen->GetMenuBarHeight() : 0;
        // Rows 0 to menuHeight - 1 are the menu strip; with a height of 20, y = 19 shows the
        // system cursor and y = 20 draws the plane.
        if (0 <= cursor.y && cursor.y < menuHeight) {
            ShowSystemCursor(true);
            return;
        }
    } else {
        platform::GetClientOrigin(m_hWnd, &origin);
        if (cursor.y < origin.y || !platform::IsActiveWindow(m_hWnd)) {
            ShowSystemCursor(true);
            return;
        }
    }
    ShowSystemCursor(false);
    // The hot spot and client origin are taken off; cursor (100, 50), hot spot (3, 4) and origin
    // (10, 30) give (87, 16).
    const int x = cursor.x - m_nX - origin.x;
    const int y = cursor.y - m_nY - origin.y;
    // Recorded even when nothing is drawn below, so GetRect follows a hidden cursor too.
    m_rcLast = RECT{x, y, x + m_nWidth, y + m_nHeight};
    if (m_bHidden || dst == nullptr || !m_lpPlane) return;
    dst->TransparentBlt(m_lpPlane.get(), x, y);
}
