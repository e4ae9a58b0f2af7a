#include "platform/ui/MenuStripView.h"

#include "platform/text/TextCodec.h"
#include "platform/window/MessageQueue.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

namespace platform {
namespace {

// Where an item was laid out, from where the cursor stood before it to where
// it stands after it: in the strip (items side by side) the strip's line, in
// a menu (items one under the other) the menu's width.
RECT Placed(const ImVec2& before, float rowWidth)
{
    const ImVec2 after = ImGui::GetCursorScreenPos();
    const auto at = [](float v) { return static_cast<LONG>(std::lround(v)); };
    if (after.y == before.y)
        return RECT{at(before.x), at(before.y), at(after.x), at(before.y + ImGui::GetFrameHeight())};
    return RECT{at(before.x), at(before.y), at(before.x + rowWidth), at(after.y)};
}

} // namespace

void MenuStripView::Draw(bool disabled)
{
    // ImGui's NewFrame has just run, and in it Esc closed the innermost open
    // menu. ImGui opens a submenu whenever the pointer is on its item, so a
    // submenu closed under a pointer resting there would open again in this
    // very frame. After an Esc that found a menu open, the pointer therefore
    // hovers nothing until it moves or a button is pressed: ImGui's own rule
    // for the keyboard taking over from the mouse, which ImGui lifts at the
    // next motion or click.
    if (!disabled && m_bOpen && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false))
        GImGui->NavDisableMouseHover = true;
    m_shown.clear();
    if (ImGui::BeginMainMenuBar()) {
        if (disabled) ImGui::BeginDisabled();
        DrawItems(GetMenuBar());
        if (disabled) ImGui::EndDisabled();
        ImGui::EndMainMenuBar();
    }
    m_bOpen = ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId);
}

void MenuStripView::DrawItems(const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        const std::string label = SjisToUtf8(item.text) + "##" + std::to_string(item.command) + item.text;
        const std::size_t shown = m_shown.size();
        m_shown.push_back(ShownItem{item.text, RECT{}, false});
        const ImVec2 before = ImGui::GetCursorScreenPos();
        const float rowWidth = ImGui::GetContentRegionAvail().x;
        if (!item.items.empty()) {
            const bool open = ImGui::BeginMenu(label.c_str());
            if (open) {
                DrawItems(item.items);
                ImGui::EndMenu();
            }
            m_shown[shown].open = open;
        } else if (ImGui::MenuItem(label.c_str(), nullptr, IsMenuCommandChecked(item.command),
                                   IsMenuCommandEnabled(item.command))) {
            PostMessage(GetMenuWindow(), WM_COMMAND, static_cast<WPARAM>(item.command), 0);
        }
        m_shown[shown].rect = Placed(before, rowWidth);
    }
}

} // namespace platform
