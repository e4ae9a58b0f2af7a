#pragma once

struct SDL_Renderer;
struct SDL_Texture;
struct ImDrawData;

// Draws ImGui's triangle lists with an SDL renderer (SDL_RenderGeometryRaw),
// each command clipped to its rectangle, and keeps the font atlas texture.
namespace platform {

class ImGuiRenderer
{
  public:
    ImGuiRenderer() = default;
    ~ImGuiRenderer();
    ImGuiRenderer(const ImGuiRenderer&) = delete;
    ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

    // Makes the font texture on the renderer from the current context's
    // atlas (built already); false when SDL refuses.
    bool Init(SDL_Renderer* renderer);
    // Draws the data; the renderer's clip rectangle is put back afterwards.
    void Draw(ImDrawData* data);
    void Release();

  private:
    SDL_Renderer* m_lpRenderer = nullptr;
    SDL_Texture* m_lpFont = nullptr;
};

} // namespace platform
