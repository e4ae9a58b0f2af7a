#pragma once

#include "platform/window/Messages.h"

#include <string>
#include <vector>

// The list box, the one system class ("LISTBOX") with behaviour of its own: it
// keeps its lines (LB_ADDSTRING, LB_GETCOUNT, LB_SETCURSEL) and echoes each
// added line to standard error.
namespace platform {

// The lines of a list box.
std::vector<std::string> GetListBoxLines(HWND hwnd);

// The class's window procedure, for CreateWindow.
LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace platform
