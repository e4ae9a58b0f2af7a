/*
 * Builds the Dear ImGui context used for the menu strip, the boxes and the dialogs, and provides a
 * scope guard that switches the current context and switches it back. Style and font are fixed at
 * creation, and the font atlas is built at once, so a context that comes back non-null can draw
 * text.
 */
#include "platform/ui/UiContext.h"

#include "platform/ui/ImGuiFont.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiHost.h"

#include <imgui.h>

namespace platform {
namespace {

constexpr float kFontPixels = kDialogFontPixels;
// The strip is the font's height and a padding above and below it.
constexpr float kFramePaddingY = (kMenuStripHeight - kFontPixels) / 2;

} // namespace

ImGuiContext* CreateUiContext()
{
    IMGUI_CHECKVERSION();
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    // With this padding, a frame is kFontPixels plus twice kFramePaddingY tall, which is
    // kMenuStripHeight. The strip's items therefore fill the strip exactly.
    style.FramePadding.y = kFramePaddingY;
    style.WindowRounding = 0.0f;
    style.WindowBorderSize = 1.0f;

    // The face has to be added before Build. When Build fails, the half-made context is destroyed
    // rather than returned.
    AddFaceToAtlas(FaceKind::PGothic, kFontPixels, io.Fonts->GetGlyphRangesJapanese(), 0, "menu");
    if (!io.Fonts->Build()) {
        ImGui::DestroyContext(context);
        return nullptr;
    }
    return context;
}

// The previous context is captured before the switch, so the destructor restores whatever was
// current, even when that was null.
ContextScope::ContextScope(ImGuiContext* context) : m_previous(ImGui::GetCurrentContext())
{
    ImGui::SetCurrentContext(context);
}

ContextScope::~ContextScope()
{
    ImGui::SetCurrentContext(m_previous);
}

} // namespace platform
