/*
 * Shows each game frame in its SDL window. WindowPresenter uploads the frame, or only its changed
 * rectangle, into a streaming texture, scales it with its shape kept below the menu offset over
 * black, draws the UI overlay and presents. Each presentation records the rectangle per window in
 * both renderer pixels and window coordinates. Input code reads that record through
 * GetPresentViewport and FindPresentedWindow, mouse mapping gets it through SetPictureViewport,
 * and DrawLastPicture redraws the last texture from it. Present and texture destruction need the
 * main thread.
 */
#include "platform/display/Presenter.h"

#include "platform/display/PictureViewport.h"
#include "platform/ui/ImGuiHost.h"

#include "platform/Thread.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace platform {
namespace {

// dest is in window coordinates and target in renderer pixels, which differ on scaled desktops;
// picture is the frame's size.
struct Viewport
{
    RECT dest;
    SIZE picture;
    SDL_Window* window;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
    SDL_Rect target; // in the renderer's pixels
};

struct Viewports
{
    std::mutex lock;
    std::map<HWND, Viewport> byWindow;
};

Viewports& TheViewports()
{
    static Viewports* viewports = new Viewports; // read by input code until the very end
    return *viewports;
}

void RecordViewport(HWND hwnd, SDL_Window* window, const RECT& dest, int width, int height,
                    SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& target)
{
    {
        Viewports& v = TheViewports();
        std::lock_guard<std::mutex> guard(v.lock);
        v.byWindow[hwnd] = Viewport{dest, SIZE{width, height}, window, renderer, texture, target};
    }
    // Mouse positions are mapped through the same rectangle.
    const PictureViewport picture{dest, width, height};
    SetPictureViewport(hwnd, &picture);
}

void ForgetViewport(HWND hwnd)
{
    Viewports& v = TheViewports();
    std::lock_guard<std::mutex> guard(v.lock);
    v.byWindow.erase(hwnd);
    // Also removes the mouse mapping, so the cursor falls back to a computed viewport.
    SetPictureViewport(hwnd, nullptr);
}

} // namespace

std::uint32_t TextureFormatOf(const PixelFormat& format)
{
    // SDL names packed formats by their bits from the most significant end,
    // and the 24-bit array formats by their bytes in memory.
    if (format == kFormat565) return SDL_PIXELFORMAT_RGB565;
    if (format == kFormat555) return SDL_PIXELFORMAT_RGB555;
    if (format == kFormatBgr24) return SDL_PIXELFORMAT_BGR24; // bytes blue, green, red
    if (format == kFormatRgb24) return SDL_PIXELFORMAT_RGB24; // bytes red, green, blue
    if (format == kFormatBgrx32) return SDL_PIXELFORMAT_RGB888;
    if (format == kFormatRgbx32) return SDL_PIXELFORMAT_BGR888;
    // Palette and other formats have no texture format, and Present refuses them.
    return 0;
}

RECT FitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight)
{
    // The six-argument FitPicture places the picture 1:1 when there is no area; this version
    // instead returns an empty rectangle for any non-positive size.
    if (areaWidth <= 0 || areaHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return RECT{0, 0, 0, 0};
    return FitPicture(areaWidth, areaHeight, 0, pictureWidth, pictureHeight, true).picture;
}

bool GetPresentViewport(HWND hwnd, RECT* dest, SIZE* picture)
{
    Viewports& v = TheViewports();
    std::lock_guard<std::mutex> guard(v.lock);
    auto it = v.byWindow.find(hwnd);
    if (it == v.byWindow.end()) return false;
    // Either output may be null.
    if (dest) *dest = it->second.dest;
    if (picture) *picture = it->second.picture;
    return true;
}

HWND FindPresentedWindow(SDL_Window* window)
{
    Viewports& v = TheViewports();
    std::lock_guard<std::mutex> guard(v.lock);
    // The first window in handle order that uses this SDL window wins; the result is nullptr when
    // none does.
    for (const auto& [hwnd, viewport] : v.byWindow)
        if (viewport.window == window) return hwnd;
    return nullptr;
}

bool ReadWindowPixels(HWND hwnd, std::vector<std::uint32_t>* pixels, int* width, int* height)
{
    if (!IsMainThread()) return false;
    SDL_Renderer* renderer = GetSdlRenderer(hwnd);
    if (renderer == nullptr) return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // Sized before reading so SDL can write w * 4 bytes per row. After a failed read the buffer is
    // already resized, but width and height are left untouched.
    pixels->assign(static_cast<std::size_t>(w) * h, 0);
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->data(), w * 4) != 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

bool DrawLastPicture(HWND hwnd)
{
    Viewport viewport;
    {
        Viewports& v = TheViewports();
        std::lock_guard<std::mutex> guard(v.lock);
        auto it = v.byWindow.find(hwnd);
        if (it == v.byWindow.end() || it->second.texture == nullptr) return false;
        // The entry is copied so the lock is not held while rendering. This only draws into the
        // target; it neither clears nor presents.
        viewport = it->second;
    }
    return SDL_RenderCopy(viewport.renderer, viewport.texture, nullptr, &viewport.target) == 0;
}

WindowPresenter::~WindowPresenter()
{
    Reset();
}

void WindowPresenter::Reset()
{
    // The texture belongs to the window's renderer, which goes with the
    // window: it is destroyed here only while the window still exists.
    if (m_lpTexture && IsMainThread() && GetSdlWindow(m_hWnd) != nullptr) SDL_DestroyTexture(m_lpTexture);
    // Also drops the recorded viewport and mouse mapping; the zeroed fields below make the next
    // Present create a new texture.
    if (m_hWnd) ForgetViewport(m_hWnd);
    m_lpTexture = nullptr;
    m_lpRenderer = nullptr;
    m_hWnd = nullptr;
    m_nTextureFormat = 0;
    m_nWidth = m_nHeight = 0;
}

bool WindowPresenter::Present(HWND hwnd, const BYTE* bits, int pitch, int width, int height,
                              const PixelFormat& format, const RECT& rect)
{
    if (bits == nullptr || width <= 0 || height <= 0) return false;
    const std::uint32_t textureFormat = TextureFormatOf(format);
    if (textureFormat == 0 || !IsMainThread()) return false;
    SDL_Window* window = GetSdlWindow(hwnd);
    if (window == nullptr) return false;
    SDL_Renderer* renderer = GetSdlRenderer(hwnd);
    if (renderer == nullptr) return false;

    bool whole = false;
    // A new texture is needed whenever the window, renderer, format or size has changed, and the
    // whole frame is then uploaded into it.
    if (hwnd != m_hWnd || renderer != m_lpRenderer || textureFormat != m_nTextureFormat ||
        width != m_nWidth || height != m_nHeight || m_lpTexture == nullptr) {
        Reset();
        m_lpTexture = SDL_CreateTexture(renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
        // A failed creation leaves the presenter reset, so the next call tries again.
        if (m_lpTexture == nullptr) return false;
        m_hWnd = hwnd;
        m_lpRenderer = renderer;
        m_nTextureFormat = textureFormat;
        m_nWidth = width;
        m_nHeight = height;
        whole = true;
    }

    SDL_Rect part;
    if (whole) {
        part = SDL_Rect{0, 0, width, height};
    } else {
        // Otherwise only rect, clipped to the frame, is uploaded: {-5, 10, 700, 20} on 640 x 480
        // becomes {0, 10, 640, 10}. An empty or inverted rect uploads nothing, but the frame is
        // still drawn.
        const int left = std::max(0, static_cast<int>(rect.left));
        const int top = std::max(0, static_cast<int>(rect.top));
        const int right = std::min(width, static_cast<int>(rect.right));
        const int bottom = std::min(height, static_cast<int>(rect.bottom));
        part = SDL_Rect{left, top, right - left, bottom - top};
    }
    if (part.w > 0 && part.h > 0) {
        const int bytes = BytesPerPixel(format);
        // pitch is the source's row stride; the pointer moves to the part's top-left corner so SDL
        // reads just that region.
        const BYTE* first = bits + static_cast<std::ptrdiff_t>(part.y) * pitch + part.x * bytes;
        if (SDL_UpdateTexture(m_lpTexture, &part, first, pitch) != 0) return false;
    }

    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) return false;
    // In a window with a menu the strip takes the top rows; the UI draws it
    // (and in full screen its strip over the picture) before the picture is
    // shown.
    const int top = PictureTopOffset(hwnd);
    const RECT fit = FitPicture(outW, outH, top, width, height, true).picture;
    const SDL_Rect dest{fit.left, fit.top, fit.right - fit.left, fit.bottom - fit.top};
    // Clearing to black leaves the bars around the picture.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (SDL_RenderCopy(renderer, m_lpTexture, nullptr, &dest) != 0) return false;

    // The viewport in window coordinates (those of mouse events), which
    // differ from the renderer's pixels on scaled desktops.
    int winW = 0, winH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    // The same fit is computed at window size, so mouse events map through the rectangle they see.
    RecordViewport(hwnd, window, FitPicture(winW, winH, top, width, height, true).picture, width, height,
                   renderer, m_lpTexture, dest);
    // The overlay goes over the picture, just before presenting.
    DrawUiOverlay(hwnd);
    SDL_RenderPresent(renderer);
    return true;
}

} // namespace platform
