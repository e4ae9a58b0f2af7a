/*
 * Runs the thread's screen: it makes the display device, builds the primary, back and (on 8-bit
 * displays) palette planes for a display mode, and copies the back plane to the window each frame.
 * A display change is three calls in order: BeginChangeDisplay releases the planes and raises
 * m_bChanging, each TestDisplayMode tries one mode and clears the flag on success so later tries
 * return at once, and EndChangeDisplay fails while the flag is still up. Present draws the layer
 * lists and the fade onto the back plane, then PutRect copies a rectangle to the primary and
 * ShowPrimary hands it to the device. WM_ACTIVATEAPP sets m_bRestorePending, which makes the next
 * Present, PresentRects or paint pump messages and check for a lost primary instead of drawing.
 */
#include "draw/CFastDraw.h"

#include "app/AppWindow.h"
#include "app/CAppBase.h"
#include "app/CAppManager.h"
#include "log/CErrorLog.h"
#include "app/TimeBase.h"
#include "draw/ScreenBpp.h"
#include "draw/SurfaceType.h"
#include "draw/blit/BlendTables.h"
#include "draw/blit/PaletteMatchTable.h"
#include "platform/Clock.h"
#include "platform/window/Desktop.h"
#include "platform/display/DisplayDevice.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <cstring>

namespace {
// The menu strip's height; the platform answers 0 while the window has no
// menu, so a height means a menu.
int MenuHeight()
{
    return platform::GetMenuHeight();
}

// Copies the bytes of rectangle r (inside both planes, which have the same
// layout) from src to dst; false when either cannot be locked.
bool CopySurfaceRect(CFastPlane* dst, CFastPlane* src, const RECT& r)
{
    if (dst->Lock() != 0) return false;
    // When the source cannot be locked, the destination lock already taken is released, so no lock
    // is left held.
    if (src->Lock() != 0) {
        dst->Unlock();
        return false;
    }
    const SSurfaceInfo* d = dst->GetSurfaceInfo();
    const SSurfaceInfo* s = src->GetSurfaceInfo();
    // Only right and bottom are checked against the planes; left and top have already been clamped
    // to 0 by PutRect.
    const bool ok = d->bValid && s->bValid && r.right <= d->rcRect.right && r.bottom <= d->rcRect.bottom &&
                    r.right <= s->rcRect.right && r.bottom <= s->rcRect.bottom;
    if (ok) {
        // Each row copies right-left bytes from byte offset left, so a pixel is taken as one byte.
        const std::size_t bytes = static_cast<std::size_t>(r.right - r.left);
        for (LONG y = r.top; y < r.bottom; ++y)
            std::memcpy(d->lpBits + static_cast<std::ptrdiff_t>(y) * d->lPitch + r.left,
                        s->lpBits + static_cast<std::ptrdiff_t>(y) * s->lPitch + r.left, bytes);
    }
    src->Unlock();
    dst->Unlock();
    return ok;
}

CWindow* AppWindow()
{
    CAppBase* app = CAppManager::GetApp();
    return app ? app->GetMyWindow() : nullptr;
}
} // namespace

// The screen is registered in the current thread's application record, so
// that planes, layers and loaders find it without being handed it.
CFastDraw* CFastDraw::GetCurrent()
{
    return CAppManager::GetFastDraw();
}

CFastDraw::CFastDraw() : m_DirectDraw(true)
{
    // Capacity 5 matches the max that OnPaint passes to AddRect.
    m_DirtyRect.SetMax(5);
    m_nMenuHeight = MenuHeight();
    m_hWnd = GetAppHWnd();
    CAppManager::SetFastDraw(this);
    AddWndProcHook(this);
    m_Primary.SetSystemMemory(false);
    m_Secondary.SetKeepByCopy(true);
    // The blend tables and the timer resolution are set up here; the destructor ends the timer
    // resolution and unhooks before anything else.
    BuildBlendTables();
    TimeResolutionBegin();
}

CFastDraw::~CFastDraw()
{
    TimeResolutionEnd();
    RemoveWndProcHook(this);
    CAppManager::ResetFastDraw(this);
    m_DirtyRect.Clear();
    m_Layers.Clear();
    m_AfterLayers.Clear();
    m_HDCLayers.Clear();
    m_Clipper.Release();
    m_Secondary.Release();
    m_PalettePlane.Release();
    m_Primary.Release();
}

void CFastDraw::GetSize(int* width, int* height)
{
    *width = m_nWidth;
    *height = m_nHeight;
}

void CFastDraw::SetBrightness(int brightness)
{
    if (brightness != m_nBrightness) m_nBrightness = brightness;
}

int CFastDraw::GetMenuBarHeight()
{
    m_nMenuHeight = MenuHeight();
    return m_nMenuHeight;
}

// ---------------------------------------------------------------- display changes

int CFastDraw::ChangeDisplay(bool fullScreen, int width, int height, int bitsPerPixel)
{
    if (width != 0) m_nWidth = width;
    if (height != 0) m_nHeight = height;
    // ChangeDisplay(true) with no other arguments keeps the stored 640x480 and uses 16 bits.
    m_nBpp = bitsPerPixel != 0 ? bitsPerPixel : 16;
    DoChangeDisplay(fullScreen);
    return 0;
}

int CFastDraw::DoChangeDisplay(bool fullScreen)
{
    if (!GetDirectDraw()) return 1;
    BeginChangeDisplay();
    // Full screen is tried first; the windowed attempt then does nothing if full screen succeeded,
    // and is the fallback when it failed.
    if (fullScreen) TestDisplayMode(m_nWidth, m_nHeight, true, m_nBpp);
    TestDisplayMode(m_nWidth, m_nHeight, false, 0);
    // A nonzero result from EndChangeDisplay here means that no attempt succeeded, since the
    // device was checked above.
    return EndChangeDisplay() != 0 ? 2 : 0;
}

void CFastDraw::BeginChangeDisplay()
{
    m_bChanging = true;
    // Cleared so that EndChangeDisplay waits only when this change's attempts touched full screen.
    m_bModeChanged = false;
    platform::DisplayDevice* dd = GetDirectDraw();
    if (!dd) return;
    // The back plane keeps its pixels until the new mode's replaces it.
    m_PalettePlane.Release();
    m_Clipper.Release();
    m_Primary.Release();
    // Leaving full screen: the normal cooperative level and the desktop mode are restored;
    // failures are logged and the change goes on.
    if (m_bFullScreen) {
        if (!dd->SetCooperativeLevel(m_hWnd, false, m_nWidth, m_nHeight))
            Err.Out("CFastDraw::BeginChangeDisplayでSetCooperativeLevelに失敗..");
        if (!dd->RestoreDisplayMode()) Err.Out("CFastDraw::BeginChangeDisplayでRestoreDisplayModeに失敗..");
    }
}

void CFastDraw::TestDisplayMode(int width, int height, bool fullScreen, int bitsPerPixel)
{
    platform::DisplayDevice* dd = GetDirectDraw();
    // Returns at once when no change was begun or an earlier attempt already succeeded.
    if (!m_bChanging || !dd) return;
    if (fullScreen) {
        if (!dd->SetCooperativeLevel(m_hWnd, true, width, height)) {
            Err.Out("CFastDraw::TestDisplayModeのSetCooperativeLevelにDDSC_EXCLUSIVEで失敗");
            return;
        }
        if (!dd->SetFullScreenMode(width, height, bitsPerPixel)) {
            Err.Out("CFastDraw::TestDisplayModeのSetDisplayModeに失敗");
            return;
        }
    } else if (!dd->SetCooperativeLevel(m_hWnd, false, width, height)) {
        Err.Out("CFastDraw::TestDisplayModeのSetCooperativeLevelにDDSC_NORMALで失敗");
        return;
    }
    // m_bFullScreen still holds the old state here: window to window gives false, window to full
    // and full to anything give true.
    m_bModeChanged = m_bModeChanged || m_bFullScreen != fullScreen || m_bFullScreen;
    m_bFullScreen = fullScreen;

    // Every failure from here on returns with m_bChanging still set, so the next attempt runs.
    if (m_Primary.CreatePrimary(width, height) != 0) {
        Err.Out("CFastDraw::TestDisplayModeでCreatePrimaryに失敗");
        return;
    }
    m_Clipper.Release();
    // The clipper is only made in a window; in full screen the primary has none.
    if (!fullScreen && m_Clipper.Clip(&m_Primary, m_hWnd) != 0) {
        Err.Out("CFastDraw::TestDisplayModeでClipに失敗");
        return;
    }
    // On an 8-bit palette primary, the back plane is asked for as a DIB section and a palette
    // plane of the mode's size is made between them.
    const bool palette = m_Primary.GetSurfaceType() == SurfaceType::Palette8;
    m_Secondary.SetDIBSectionWanted(palette);
    if (m_Secondary.CreateSecondary(&m_Primary) != 0) {
        Err.Out("CFastDraw::TestDisplayModeでCreateSecondaryに失敗");
        return;
    }
    if (palette) m_PalettePlane.InnerCreateSurface(width, height, false, true);
    SetFullScreenFlag(fullScreen);
    if (CWindow* window = AppWindow()) window->ChangeScreen();
    // Clearing the flag is what marks success for EndChangeDisplay and for later TestDisplayMode
    // calls.
    m_bChanging = false;
    // The windowed fallback passes 0, so m_nBpp becomes 0 after it.
    m_nBpp = bitsPerPixel;
    m_nWidth = width;
    m_nHeight = height;
}

int CFastDraw::EndChangeDisplay()
{
    if (!GetDirectDraw()) return 1;
    // m_bChanging stays set, so TestDisplayMode would still accept another attempt.
    if (m_bChanging) {
        Err.Out("CFastDraw::BeginChangeDisplay～EndChangeDisplayに失敗");
        return 1;
    }
    // A mode that entered, left or stayed in full screen is given time to
    // settle.
    if (m_bModeChanged) platform::SleepMs(500);
    // The depth is read before the planes are restored, so they are remade for the new format.
    RefreshScreenBpp();
    if (CWindow* window = AppWindow()) {
        // The cursor is hidden in full screen and shown in a window.
        window->ShowCursor(!m_bFullScreen);
        window->SetSize(m_nWidth, m_nHeight);
        SetFullScreenFlag(m_bFullScreen);
        window->ChangeScreen();
    } else {
        SetFullScreenFlag(m_bFullScreen);
    }
    // Every plane is restored for the new display format, and the palette match table is then
    // rebuilt for it.
    CFastPlane::RestoreAll();
    BuildPaletteMatchTable();
    return 0;
}

int CFastDraw::SetDisplayMode(int width, int height, const platform::PixelFormat& format)
{
    platform::DisplayDevice* dd = GetDirectDraw();
    if (!dd) return 1;
    m_PalettePlane.Release();
    // The back plane is not released; CreateSecondary remakes it from the new primary.
    m_Primary.Release();
    dd->SetDisplayMode(width, height, format);
    m_nWidth = width;
    m_nHeight = height;
    // Planes made for the new mode ask for the display depth (24-bit odd
    // widths), so it is read before they are made.
    RefreshScreenBpp();
    if (m_Primary.CreatePrimary(width, height) != 0) return 1;
    const bool palette = m_Primary.GetSurfaceType() == SurfaceType::Palette8;
    m_Secondary.SetDIBSectionWanted(palette);
    if (m_Secondary.CreateSecondary(&m_Primary) != 0) return 1;
    if (palette && m_PalettePlane.InnerCreateSurface(width, height, false, true) != 0) return 1;
    CFastPlane::RestoreAll();
    BuildPaletteMatchTable();
    return 0;
}

int CFastDraw::CheckRestore()
{
    platform::Surface* primary = m_Primary.GetSurface();
    // A lost primary redoes the whole change in the current full-screen state, and its result is
    // returned.
    if (primary && primary->IsLost()) return DoChangeDisplay(m_bFullScreen);
    return 0;
}

// ---------------------------------------------------------------- presenting

bool CFastDraw::PumpMessage()
{
    CAppBase* app = CAppManager::GetApp();
    return app != nullptr && app->PumpMessage();
}

bool CFastDraw::IsMinimised()
{
    CWindow* window = AppWindow();
    return window != nullptr && window->IsMinimised();
}

void CFastDraw::Present(const RECT* rect, bool drawLayers)
{
    if (IsMinimised()) return;
    if (m_bRestorePending) {
        // After a re-activation the surfaces are checked before anything is
        // drawn again; this frame shows nothing.
        if (PumpMessage()) {
            // When the pump says to stop, the flag stays set and the next present tries again.
            CheckRestore();
            m_bRestorePending = false;
        }
        return;
    }
    if (!m_Primary.GetSurface()) return;
    if (drawLayers) {
        // Order matters: normal layers first, then the device-context layers onto the back plane,
        // then the after-layers above both.
        m_Layers.DrawLayers(this);
        if (!m_HDCLayers.IsEmpty()) {
            if (HDC dc = m_Secondary.BeginPaint()) {
                m_HDCLayers.DrawHDCLayers(dc);
                m_Secondary.EndPaint();
            }
        }
        m_AfterLayers.DrawLayers(this);
    }
    // Brightness 256 means unchanged, so the fade is skipped.
    if (m_nBrightness != 256) m_Secondary.FadeRect(m_nBrightness, nullptr);
    // CheckMenu runs before PutRect, which reads m_bMenuShown to choose the first row to copy.
    CheckMenu();
    RECT shown;
    if (PutRect(rect, &shown)) ShowPrimary(shown);
}

void CFastDraw::PresentRects(CDirtyRect* list, bool)
{
    if (list == nullptr || IsMinimised()) return;
    if (m_bRestorePending) {
        if (PumpMessage()) {
            CheckRestore();
            m_bRestorePending = false;
        }
        return;
    }
    if (!m_Primary.GetSurface()) return;
    CheckMenu();
    bool any = false;
    RECT all{0, 0, 0, 0};
    // Only the copied pieces are shown, as one bounding box: {0,0,10,10} and {20,5,30,15} give
    // {0,0,30,15}.
    for (int i = 0; i < list->GetCount(); ++i) {
        RECT shown;
        if (!PutRect(&list->GetRect(i), &shown)) continue;
        all = any ? RECT{std::min(all.left, shown.left), std::min(all.top, shown.top),
                         std::max(all.right, shown.right), std::max(all.bottom, shown.bottom)}
                  : shown;
        any = true;
    }
    if (any) ShowPrimary(all);
}

void CFastDraw::CheckMenu()
{
    // In a window the menu strip is never counted as shown.
    if (!m_bFullScreen) {
        m_bMenuShown = false;
        return;
    }
    // While the window is inactive, the earlier menu state is kept.
    if (!platform::IsActiveWindow(m_hWnd)) return;
    const int menuHeight = GetMenuBarHeight();
    POINT cursor;
    // The strip is drawn by the platform whenever the window has one.
    m_bMenuShown = menuHeight != 0 && platform::GetCursorScreenPos(&cursor) && cursor.y < menuHeight;
}

bool CFastDraw::PutRect(const RECT* rect, RECT* shown)
{
    // With a 20-pixel menu shown and a null rectangle, the copy is {0,20,width,height}, leaving
    // the strip visible.
    const int top = m_bMenuShown ? GetMenuBarHeight() : 0;
    if (!m_Primary.GetSurface()) return false;
    CFastPlane* source = &m_Secondary;
    // The back plane is converted into the palette plane first, which then becomes the source.
    if (m_Primary.GetSurfaceType() == SurfaceType::Palette8) {
        m_PalettePlane.CopyBltInner(&m_Secondary, 0, 0);
        source = &m_PalettePlane;
    }
    if (source->GetSurfaceType() == SurfaceType::Empty) return false;
    RECT src = rect ? *rect : RECT{0, top, m_nWidth, m_nHeight};
    // A given rectangle is also cut below the menu strip.
    if (src.top < top) src.top = top;
    // A rectangle reaching outside the back plane is cut to it.
    int width = 0, height = 0;
    source->GetSize(&width, &height);
    // {-10,0,700,500} on a 640x480 plane becomes {0,0,640,480}; a rectangle left empty by the cut
    // copies nothing.
    src.left = std::max(src.left, LONG{0});
    src.top = std::max(src.top, LONG{0});
    src.right = std::min(src.right, static_cast<LONG>(width));
    src.bottom = std::min(src.bottom, static_cast<LONG>(height));
    if (src.right <= src.left || src.bottom <= src.top) return false;
    // The primary is the window's picture: the rectangle goes to the same
    // place in it, in full screen as in a window. Palette indices are copied
    // as they are (the surface copy; the pixel copies reach 8-bit planes only
    // from 16-bit colours).
    if (source == &m_PalettePlane) {
        if (!CopySurfaceRect(&m_Primary, source, src)) return false;
    } else if (m_Primary.CopyBltInner(source, src.left, src.top, &src) != 0) {
        return false;
    }
    *shown = src;
    return true;
}

void CFastDraw::ShowPrimary(const RECT& rect)
{
    platform::DisplayDevice* dd = GetDirectDraw();
    if (!dd) return;
    int width = 0, height = 0;
    m_Primary.GetSize(&width, &height);
    // The device is given the whole primary's size together with the changed rectangle.
    dd->ShowPrimary(m_Primary.GetSurface(), width, height, rect);
}

// ---------------------------------------------------------------- window messages

void CFastDraw::OnPaint()
{
    RECT paint{0, 0, m_nWidth, m_nHeight};
    if (m_bRestorePending) {
        // When the pump says to stop, nothing is painted and the restore stays pending.
        if (!PumpMessage()) return;
        CheckRestore();
        m_bRestorePending = false;
    }
    RECT shown;
    if (!m_bFullScreen) {
        if (PutRect(&paint, &shown)) ShowPrimary(shown);
        return;
    }
    // In full screen the paint rectangle is shifted down by the shown menu's height; PutRect cuts
    // any overhang.
    const int menuHeight = m_bMenuShown ? GetMenuBarHeight() : 0;
    paint.top += menuHeight;
    paint.bottom += menuHeight;
    m_DirtyRect.Clear();
    m_DirtyRect.AddRect(paint.left, paint.top, paint.right, paint.bottom, 5);

    std::vector<RECT> above;
    for (const RECT& rc : platform::GetOwnedWindowRects(m_hWnd)) {
        // Owned windows are kept only when they reach into the screen's range and are no larger
        // than the screen.
        if (rc.right > 0 && rc.bottom > 0 && rc.left <= m_nWidth && rc.top <= m_nHeight &&
            rc.right - rc.left <= m_nWidth && rc.bottom - rc.top <= m_nHeight)
            above.push_back(rc);
    }
    if (above.empty()) {
        if (PutRect(&paint, &shown)) ShowPrimary(shown);
        return;
    }
    POINT origin{0, 0};
    // Window rectangles are moved into client coordinates and shifted like the paint rectangle:
    // origin {100,50} turns {150,80,250,180} into {50,30,150,130} with no menu.
    platform::GetClientOrigin(m_hWnd, &origin);
    for (const RECT& rc : above) {
        const LONG left = rc.left - origin.x;
        const LONG top = rc.top - origin.y + menuHeight;
        m_DirtyRect.AddExclusion(left, top, left + (rc.right - rc.left), top + (rc.bottom - rc.top));
    }
    // The exclusions are cut out of the paint rectangle, and the remaining pieces are copied and
    // shown as one bounding box.
    m_DirtyRect.Refresh();
    PresentRects(&m_DirtyRect);
}

LRESULT CFastDraw::WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM)
{
    switch (uMsg) {
    case WM_PAINT:
        // Only the screen's own window is painted; 0 is returned in either case.
        if (hWnd == m_hWnd) OnPaint();
        return 0;
    case WM_ERASEBKGND:
        // The picture covers the window: its background is never erased.
        return 1;
    case WM_ACTIVATEAPP:
        // Only activation (nonzero wParam) marks a restore; deactivation is ignored.
        if (wParam != 0) m_bRestorePending = true;
        return 0;
    case WM_PALETTECHANGED:
        BuildPaletteMatchTable();
        return 0;
    default:
        return 0;
    }
}

bool CFastDraw::IsEmulationRefused()
{
    // True only when a device exists and Initialize cleared the emulation flag after the
    // emulation-only driver was refused.
    return m_DirectDraw.Get() && !m_DirectDraw.IsEmulationOnly();
}
