#pragma once

#include "platform/window/DesktopBackend.h"

#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// A desktop for tests: fixed answers where a test set them, the system's
// otherwise.
class FakeDesktopBackend final : public DesktopBackend
{
  public:
    // A fixed cursor position (null: the system's).
    void SetCursorScreenPos(const POINT* pt);
    // IsActiveWindow's answer: -1 the system's, 0 no window is active, 1
    // every window asked about is.
    void SetActiveWindow(int active);
    // The owned windows of every window.
    void SetOwnedWindowRects(const std::vector<RECT>& rects);
    void SetMenuHeight(int height);

    bool CursorScreenPos(POINT* pt) override;
    bool IsActiveWindow(HWND hwnd) override;
    std::vector<RECT> OwnedWindowRects(HWND hwnd) override;
    int MenuHeight() override;

  private:
    std::mutex m_lock;
    std::optional<POINT> m_cursor;
    int m_nActive = -1;
    std::vector<RECT> m_owned;
    int m_nMenuHeight = 0;
};

} // namespace platform
