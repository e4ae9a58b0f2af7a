#include "platform/ui/OffscreenMenuStrip.h"

#include "platform/ui/UiContext.h"

#include <SDL.h>
#include <imgui.h>

namespace platform {
namespace {

// The keys ImGui's keyboard navigation reads, by their SDL scancodes, as
// ImGui's SDL backend maps them in the window.
constexpr struct
{
    ImGuiKey key;
    SDL_Scancode scancode;
} kNavigationKeys[] = {
    {ImGuiKey_Tab, SDL_SCANCODE_TAB},          {ImGuiKey_LeftArrow, SDL_SCANCODE_LEFT},
    {ImGuiKey_RightArrow, SDL_SCANCODE_RIGHT}, {ImGuiKey_UpArrow, SDL_SCANCODE_UP},
    {ImGuiKey_DownArrow, SDL_SCANCODE_DOWN},   {ImGuiKey_Space, SDL_SCANCODE_SPACE},
    {ImGuiKey_Enter, SDL_SCANCODE_RETURN},     {ImGuiKey_KeyPadEnter, SDL_SCANCODE_KP_ENTER},
    {ImGuiKey_Escape, SDL_SCANCODE_ESCAPE},
};

} // namespace

OffscreenMenuStrip::OffscreenMenuStrip(int width, int height)
    : m_width(static_cast<float>(width)), m_height(static_cast<float>(height)),
      m_keys([this](const KeyEvent& e) {
          ContextScope scope(m_lpContext);
          ImGui::GetIO().KeysDown[e.scancode] = e.down;
      })
{
    // The new context is made current; the one that was is put back.
    const ContextScope outer(ImGui::GetCurrentContext());
    m_lpContext = CreateUiContext();
    if (m_lpContext == nullptr) return;
    ImGuiIO& io = ImGui::GetIO();
    for (const auto& k : kNavigationKeys)
        io.KeyMap[k.key] = k.scancode;
}

OffscreenMenuStrip::~OffscreenMenuStrip()
{
    if (m_lpContext != nullptr) ImGui::DestroyContext(m_lpContext);
}

void OffscreenMenuStrip::MovePointer(int x, int y)
{
    m_x = static_cast<float>(x);
    m_y = static_cast<float>(y);
}

void OffscreenMenuStrip::Button(bool down)
{
    m_bDown = down;
    if (down) m_bPressed = true;
}

void OffscreenMenuStrip::Key(int scancode, bool down)
{
    if (m_lpContext == nullptr || scancode < 0 || scancode >= SDL_NUM_SCANCODES) return;
    m_keys.Key(scancode, down, KeyEvent{scancode, down});
}

void OffscreenMenuStrip::Frame()
{
    if (m_lpContext == nullptr) return;
    {
        ContextScope scope(m_lpContext);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(m_width, m_height);
        io.DeltaTime = 1.0f / 60;
        io.MousePos = ImVec2(m_x, m_y);
        io.MouseDown[0] = m_bDown || m_bPressed;
        m_bPressed = false;
        ImGui::NewFrame();
        m_strip.Draw(false);
        ImGui::Render();
    }
    // The frame read the keys: the next change of each may go in.
    m_keys.FrameRead();
}

} // namespace platform
