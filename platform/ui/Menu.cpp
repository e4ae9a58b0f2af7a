/*
 * Keeps one menu state for the whole process behind one mutex: named menu resources, the window
 * that carries a menu, a copy of its bar, and a check and enable state per command id.
 * SetWindowMenu copies a registered resource into the bar and rebuilds the state map by walking
 * its items, so the states of an earlier menu are dropped. Check and enable calls succeed only for
 * commands found by that walk. Every function takes the lock, and the getters return copies.
 */
#include "platform/ui/Menu.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

// The defaults are the state SetWindowMenu gives every item: unchecked and enabled.
struct ItemState
{
    bool checked = false;
    bool enabled = true;
};

struct Menus
{
    std::mutex lock;
    std::map<std::string, std::vector<MenuItem>> resources;
    HWND window = nullptr;
    std::vector<MenuItem> bar;
    std::map<int, ItemState> states;
};

Menus& TheMenus()
{
    static Menus menus;
    return menus;
}

// Descends into popups at any depth and skips command 0, the mark of a popup. Items that share a
// command id share one entry.
void CollectCommands(const std::vector<MenuItem>& items, std::map<int, ItemState>* states)
{
    for (const MenuItem& item : items) {
        if (item.command != 0) (*states)[item.command] = ItemState{};
        CollectCommands(item.items, states);
    }
}

} // namespace

void RegisterMenuResource(const std::string& name, std::vector<MenuItem> bar)
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    TheMenus().resources[name] = std::move(bar);
}

bool HasMenuResource(const std::string& name)
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    return TheMenus().resources.count(name) != 0;
}

int MenuStripHeight()
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    // Depends only on some resource being registered, not on SetWindowMenu, so a window's size can
    // include the strip before it carries the menu.
    return TheMenus().resources.empty() ? 0 : kMenuStripHeight;
}

void ResetMenus()
{
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    m.resources.clear();
    m.window = nullptr;
    m.bar.clear();
    m.states.clear();
}

bool SetWindowMenu(HWND hwnd, const std::string& name)
{
    Menus& m = TheMenus();
    std::lock_guard<std::mutex> guard(m.lock);
    auto it = m.resources.find(name);
    if (it == m.resources.end()) return false;
    m.window = hwnd;
    // A copy, so re-registering the same name later leaves this bar as it is.
    m.bar = it->second;
    m.states.clear();
    CollectCommands(m.bar, &m.states);
    return true;
}

HWND GetMenuWindow()
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    return TheMenus().window;
}

std::vector<MenuItem> GetMenuBar()
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    return TheMenus().bar;
}

bool HasMenuCommand(int command)
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    return TheMenus().states.count(command) != 0;
}

bool CheckMenuCommand(int command, bool checked)
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    auto it = TheMenus().states.find(command);
    if (it == TheMenus().states.end()) return false;
    it->second.checked = checked;
    return true;
}

bool EnableMenuCommand(int command, bool enabled)
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    auto it = TheMenus().states.find(command);
    if (it == TheMenus().states.end()) return false;
    it->second.enabled = enabled;
    return true;
}

bool IsMenuCommandChecked(int command)
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    auto it = TheMenus().states.find(command);
    return it != TheMenus().states.end() && it->second.checked;
}

bool IsMenuCommandEnabled(int command)
{
    std::lock_guard<std::mutex> guard(TheMenus().lock);
    auto it = TheMenus().states.find(command);
    // A command the menu lacks reads as disabled, and as unchecked in the function above.
    return it != TheMenus().states.end() && it->second.enabled;
}

} // namespace platform
