#pragma once

#include "platform/window/Messages.h"

#include <functional>
#include <string>

// Modal message boxes over a window.
namespace platform {

// A modal message box (UTF-8 converted from Shift-JIS). Without a display the
// text goes to standard error. A test may replace the box.
void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption);
void SetMessageBoxHandler(std::function<void(const std::string& text, const std::string& caption)> handler);

} // namespace platform
