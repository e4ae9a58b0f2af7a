#pragma once

#include "platform/ui/Menu.h"

#include <string>
#include <vector>

// The menu strip of the window that carries the menu (platform/ui/Menu.h),
// drawn with Dear ImGui as the first thing of a UI frame. Its menus open as
// ImGui's do: a click on the strip opens one, then the pointer on another
// item of the strip opens that one, and the pointer on an item that has a
// submenu opens the submenu. A command chosen is posted to the menu's window
// as WM_COMMAND with the command id in wParam.
//
// Esc closes the innermost open menu, one level a press, wherever the
// pointer is: after an Esc that found a menu open, the pointer opens nothing
// by resting on an item until it moves or a button is pressed (without
// that, the submenu Esc closed would open again under a pointer resting on
// its item, and Esc could never close the menu).
namespace platform {

class MenuStripView
{
  public:
    // An item as the last frame drew it: its text (Shift-JIS), where it lies
    // in the window's pixels, and for an item with a submenu whether the
    // submenu is open. Outer items come before the items of their menus.
    struct ShownItem
    {
        std::string text;
        RECT rect;
        bool open;
    };

    // Draws the strip in the frame ImGui began, before anything else of the
    // frame is drawn. Disabled (under a box or a dialog), it shows but takes
    // nothing.
    void Draw(bool disabled);
    // Whether a menu (or any popup) was open at the end of the last Draw.
    bool IsMenuOpen() const { return m_bOpen; }
    const std::vector<ShownItem>& Shown() const { return m_shown; }

  private:
    void DrawItems(const std::vector<MenuItem>& items);

    bool m_bOpen = false;
    std::vector<ShownItem> m_shown;
};

} // namespace platform
