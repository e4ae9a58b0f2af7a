/*
 * Draws ImGui's draw data with an SDL renderer. Init uploads the font atlas as a texture and
 * records the renderer. Draw turns each draw command into clipped SDL geometry. Release destroys
 * the texture and clears the atlas's texture id. Init needs a current ImGui context whose atlas
 * already holds its fonts, and Draw does nothing until Init succeeds.
 */
#include "platform/ui/ImGuiRenderer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace platform {

ImGuiRenderer::~ImGuiRenderer()
{
    Release();
}

bool ImGuiRenderer::Init(SDL_Renderer* renderer)
{
    // A repeated Init destroys the previous texture first.
    Release();
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    // RGBA bytes in memory: SDL's ABGR8888 on a little-endian machine.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture == nullptr) return false;
    // The pitch is four bytes per pixel.
    SDL_UpdateTexture(texture, nullptr, pixels, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    io.Fonts->SetTexID(static_cast<ImTextureID>(texture));
    m_lpRenderer = renderer;
    m_lpFont = texture;
    return true;
}

void ImGuiRenderer::Release()
{
    if (m_lpFont) SDL_DestroyTexture(m_lpFont);
    // Keeps the atlas from pointing at the destroyed texture. Without a current context there is
    // no atlas to clear.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
    m_lpFont = nullptr;
    m_lpRenderer = nullptr;
}

void ImGuiRenderer::Draw(ImDrawData* data)
{
    if (m_lpRenderer == nullptr || data == nullptr) return;
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(m_lpRenderer, &oldClip);
    // Remembers whether clipping was on, so the end can restore the caller's exact state.
    const bool hadClip = SDL_RenderIsClipEnabled(m_lpRenderer) == SDL_TRUE;
    const ImVec2 origin = data->DisplayPos;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vertices = list->VtxBuffer.Data;
        const ImDrawIdx* indices = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // Reset callbacks are skipped because each SDL call carries its own state.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            // Moves the clip rectangle into renderer coordinates, clamped at the top left.
            // Example: ClipRect x from 10.4 to 50 with origin 0 gives x 10 and width ceil(39.6) =
            // 40.
            const float left = std::max(cmd.ClipRect.x - origin.x, 0.0f);
            const float top = std::max(cmd.ClipRect.y - origin.y, 0.0f);
            const float right = cmd.ClipRect.z - origin.x;
            const float bottom = cmd.ClipRect.w - origin.y;
            // An empty or fully off-screen clip draws nothing.
            if (right <= left || bottom <= top) continue;
            const SDL_Rect clip{static_cast<int>(left), static_cast<int>(top),
                                static_cast<int>(std::ceil(right - left)),
                                static_cast<int>(std::ceil(bottom - top))};
            SDL_RenderSetClipRect(m_lpRenderer, &clip);
            // Passes the vertices from VtxOffset to the end of the list, because the indices count
            // from that first vertex.
            const ImDrawVert* first = vertices + cmd.VtxOffset;
            // ImGui's packed colour is R, G, B, A in memory, as SDL_Color.
            SDL_RenderGeometryRaw(
                m_lpRenderer, static_cast<SDL_Texture*>(cmd.GetTexID()), &first->pos.x, sizeof(ImDrawVert),
                reinterpret_cast<const SDL_Color*>(&first->col), sizeof(ImDrawVert), &first->uv.x,
                sizeof(ImDrawVert), list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                indices + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    // Restores the caller's clip rectangle, or turns clipping off if none was set.
    SDL_RenderSetClipRect(m_lpRenderer, hadClip ? &oldClip : nullptr);
}

} // namespace platform
