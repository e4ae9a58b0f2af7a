#pragma once

#include "platform/window/Messages.h"

#include <cstddef>
#include <string>
#include <vector>

// The list box, the one system class ("LISTBOX") with behaviour of its own: it
// keeps its lines (LB_ADDSTRING, LB_GETCOUNT, LB_SETCURSEL). A top-level list
// box of a thread other than the main one is shown on screen by the main
// thread (platform/ui/ListBoxView.h).
namespace platform {

// The lines of a list box.
std::vector<std::string> GetListBoxLines(HWND hwnd);

// What a list box holds from line `from` on, for its view.
struct ListBoxContent
{
    std::vector<std::string> lines; // lines from `from` on (Shift-JIS)
    std::size_t count = 0;          // all its lines
    int selection = -1;             // -1: none
};
// false when there is no such window.
bool GetListBoxContent(HWND hwnd, std::size_t from, ListBoxContent* content);

// The class's window procedure, for CreateWindow.
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace platform
