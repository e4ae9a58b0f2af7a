/*
 * A desktop backend for tests that returns fixed answers set through its setters, with every
 * access guarded by one mutex. The cursor and the active state can be left unset, and then the SDL
 * backend answers instead.
 */
#include "platform/window/FakeDesktopBackend.h"

namespace platform {

void FakeDesktopBackend::SetCursorScreenPos(const POINT* pt)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (pt)
        m_cursor = *pt;
    else
        m_cursor.reset();
}

void FakeDesktopBackend::SetActiveWindow(int active)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nActive = active;
}

void FakeDesktopBackend::SetOwnedWindowRects(const std::vector<RECT>& rects)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_owned = rects;
}

void FakeDesktopBackend::SetMenuHeight(int height)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_nMenuHeight = height;
}

bool FakeDesktopBackend::CursorScreenPos(POINT* pt)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // With no cursor set, the SDL backend answers. The lock stays held during that call.
    if (!m_cursor) return SdlDesktopBackend().CursorScreenPos(pt);
    *pt = *m_cursor;
    return true;
}

bool FakeDesktopBackend::IsActiveWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A negative value hands the question to SDL, 0 reports inactive, and any other value reports
    // active for every window.
    if (m_nActive < 0) return SdlDesktopBackend().IsActiveWindow(hwnd);
    return m_nActive != 0;
}

std::vector<RECT> FakeDesktopBackend::OwnedWindowRects(HWND)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Returns a copy of the set rectangles, whatever the window.
    return m_owned;
}

int FakeDesktopBackend::MenuHeight()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nMenuHeight;
}

} // namespace platform
