#pragma once

#include "platform/window/Messages.h"

#include <string>
#include <vector>

// The program's menu strip: a menu resource registered by name before the
// main window is made, the window that carries it, and the check mark and
// grey state of its command items. The UI host draws it; a chosen command
// reaches the window as WM_COMMAND with the command id in wParam.
namespace platform {

// One item: a command (command != 0) or a popup of further items. Texts are
// Shift-JIS.
struct MenuItem
{
    std::string text;
    int command = 0;
    std::vector<MenuItem> items;
};

// Registers the menu resource of the name (replacing one of the same name).
void RegisterMenuResource(const std::string& name, std::vector<MenuItem> bar);
// Whether a resource of the name was registered.
bool HasMenuResource(const std::string& name);
// Drops every resource, the window's menu and the item states.
void ResetMenus();

// Gives the window the resource's menu (every item unchecked and enabled);
// false when there is no such resource.
bool SetWindowMenu(HWND hwnd, const std::string& name);
// The window that carries the menu (null: none), and its bar.
HWND GetMenuWindow();
std::vector<MenuItem> GetMenuBar();

// Item states by command id; false when the menu has no such item.
bool HasMenuCommand(int command);
bool CheckMenuCommand(int command, bool checked);
bool EnableMenuCommand(int command, bool enabled);
bool IsMenuCommandChecked(int command);
bool IsMenuCommandEnabled(int command);

// Height of the menu strip in pixels: fixed by the strip's font, whether
// or not a window carries it yet (the window's size is computed before).
constexpr int kMenuStripHeight = 22;
// kMenuStripHeight once a menu resource is registered, else 0.
int MenuStripHeight();

} // namespace platform
