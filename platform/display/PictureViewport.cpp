/*
 * Places the game's fixed-size picture in a window and converts between window pixels and picture
 * points, so that the cursor can be read and moved in picture points. A rectangle stored by
 * SetPictureViewport takes precedence over one computed from the window's SDL state or its
 * placement. The cursor is reached through an installable CursorSource, or else through an SDL one
 * that works only on the main thread.
 */
#include "platform/display/PictureViewport.h"

#include "platform/Thread.h"
#include "platform/window/Window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>

namespace platform {
namespace {

// Floor of a / b for b > 0, where plain division truncates towards zero: -1 / 2 gives -((1 + 1) /
// 2) = -1.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Ceiling of a / b for b > 0: 3 / 2 gives -FloorDiv(-3, 2) = 2.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b)
{
    return -FloorDiv(-a, b);
}

struct Viewports
{
    std::mutex lock;
    std::map<HWND, PictureViewport> set;
};

Viewports& SetViewports()
{
    // Allocated once and never freed, so the set stays usable during static destruction.
    static Viewports* viewports = new Viewports;
    return *viewports;
}

// The cursor as SDL knows it. While the pointer is over the window (or held
// by it with a button down) SDL follows it in window pixels; elsewhere the
// desktop position is taken relative to the window's position.
class SdlCursor : public CursorSource
{
  public:
    bool GetPosition(HWND hwnd, POINT* windowPixel) override
    {
        if (!IsMainThread()) return false;
        SDL_Window* window = GetSdlWindow(hwnd);
        if (window == nullptr) return false;
        int x = 0, y = 0;
        // Without focus, the desktop position is shifted by the window's position. Points outside
        // the window, including negative ones, come back as well.
        if (SDL_GetMouseFocus() == window) {
            SDL_GetMouseState(&x, &y);
        } else {
            SDL_GetGlobalMouseState(&x, &y);
            int left = 0, top = 0;
            SDL_GetWindowPosition(window, &left, &top);
            x -= left;
            y -= top;
        }
        *windowPixel = POINT{x, y};
        return true;
    }
    bool Warp(HWND hwnd, POINT windowPixel) override
    {
        if (!IsMainThread()) return false;
        SDL_Window* window = GetSdlWindow(hwnd);
        if (window == nullptr) return false;
        SDL_WarpMouseInWindow(window, windowPixel.x, windowPixel.y);
        return true;
    }
};

// Null means the SDL source is used.
std::atomic<CursorSource*> g_cursor{nullptr};

CursorSource& Cursor()
{
    static SdlCursor* system = new SdlCursor;
    CursorSource* source = g_cursor;
    return source ? *source : *system;
}

} // namespace

PictureViewport FitPicture(int windowWidth, int windowHeight, int menuHeight, int logicalWidth,
                           int logicalHeight, bool keepAspect)
{
    PictureViewport v{};
    v.logicalWidth = std::max(logicalWidth, 1);
    v.logicalHeight = std::max(logicalHeight, 1);
    menuHeight = std::max(menuHeight, 0);
    const int areaHeight = windowHeight - menuHeight;
    // With no area below the menu, the picture is placed 1:1 under the menu rather than collapsed
    // to nothing.
    if (windowWidth <= 0 || areaHeight <= 0) {
        v.picture = RECT{0, menuHeight, v.logicalWidth, menuHeight + v.logicalHeight};
        return v;
    }
    if (!keepAspect) {
        v.picture = RECT{0, menuHeight, windowWidth, windowHeight};
        return v;
    }
    const std::int64_t lw = v.logicalWidth, lh = v.logicalHeight;
    // Compares the area's shape with the picture's by cross-multiplying in 64 bits. A 1000 x 600
    // area with 640 x 480 gives 480000 > 384000, so the width is 800 and left is 100. An 800 x 800
    // area gives a height of 600 and top of 100. Equal shapes take the second branch and fill the
    // area.
    if (static_cast<std::int64_t>(windowWidth) * lh > static_cast<std::int64_t>(areaHeight) * lw) {
        // wider than the picture: bars left and right
        const int width = std::max(static_cast<int>(lw * areaHeight / lh), 1);
        const int left = (windowWidth - width) / 2;
        v.picture = RECT{left, menuHeight, left + width, windowHeight};
    } else {
        // taller: bars above and below
        const int height = std::max(static_cast<int>(lh * windowWidth / lw), 1);
        const int top = menuHeight + (areaHeight - height) / 2;
        v.picture = RECT{0, top, windowWidth, top + height};
    }
    return v;
}

POINT WindowToPicture(const PictureViewport& v, POINT p)
{
    const std::int64_t width = std::max<std::int64_t>(v.picture.right - v.picture.left, 1);
    const std::int64_t height = std::max<std::int64_t>(v.picture.bottom - v.picture.top, 1);
    // Floor division keeps pixels before the picture negative. With the picture at x 100 ... 900
    // for 640 points, pixel 99 gives floor(-640 / 800) = -1, where truncation would give 0.
    const std::int64_t x =
        FloorDiv((static_cast<std::int64_t>(p.x) - v.picture.left) * v.logicalWidth, width);
    const std::int64_t y =
        FloorDiv((static_cast<std::int64_t>(p.y) - v.picture.top) * v.logicalHeight, height);
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

POINT PictureToWindow(const PictureViewport& v, POINT p)
{
    const std::int64_t width = std::max<std::int64_t>(v.picture.right - v.picture.left, 1);
    const std::int64_t height = std::max<std::int64_t>(v.picture.bottom - v.picture.top, 1);
    // Ceiling gives the first pixel that maps back to the point. At 800 pixels for 640, point 1
    // gives 100 + ceil(1.25) = 102, which maps back to 1, while 101 maps to 0.
    const std::int64_t x =
        v.picture.left + CeilDiv(static_cast<std::int64_t>(p.x) * width, std::max(v.logicalWidth, 1));
    const std::int64_t y =
        v.picture.top + CeilDiv(static_cast<std::int64_t>(p.y) * height, std::max(v.logicalHeight, 1));
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

PictureViewport GetPictureViewport(HWND hwnd)
{
    {
        Viewports& viewports = SetViewports();
        std::lock_guard<std::mutex> guard(viewports.lock);
        auto it = viewports.set.find(hwnd);
        if (it != viewports.set.end()) return it->second;
    }
    int width = 0, height = 0;
    int logicalWidth = kPictureWidth, logicalHeight = kPictureHeight;
    bool keepAspect = false;
    // SDL is only queried on the main thread; elsewhere the window placement below supplies the
    // size.
    if (IsMainThread()) {
        if (SDL_Window* window = GetSdlWindow(hwnd)) {
            SDL_GetWindowSize(window, &width, &height);
            if (SDL_Renderer* renderer = SDL_GetRenderer(window)) {
                int w = 0, h = 0;
                SDL_RenderGetLogicalSize(renderer, &w, &h);
                if (w > 0 && h > 0) {
                    logicalWidth = w;
                    logicalHeight = h;
                    keepAspect = true;
                }
            }
        }
    }
    RECT placement{};
    // If the placement also fails, FitPicture gets a size of 0 and places the picture 1:1.
    if (width <= 0 && GetWindowPlacement(hwnd, &placement)) {
        width = placement.right - placement.left;
        height = placement.bottom - placement.top;
    }
    return FitPicture(width, height, hwnd != nullptr ? GetMenuHeight() : 0, logicalWidth, logicalHeight,
                      keepAspect);
}

void SetPictureViewport(HWND hwnd, const PictureViewport* viewport)
{
    Viewports& viewports = SetViewports();
    std::lock_guard<std::mutex> guard(viewports.lock);
    if (viewport)
        viewports.set[hwnd] = *viewport;
    else
        viewports.set.erase(hwnd);
}

bool GetCursorPicturePos(HWND hwnd, POINT* point)
{
    POINT pixel{0, 0};
    if (!Cursor().GetPosition(hwnd, &pixel)) {
        *point = POINT{0, 0};
        return false;
    }
    *point = WindowToPicture(GetPictureViewport(hwnd), pixel);
    return true;
}

bool SetCursorPicturePos(HWND hwnd, POINT point)
{
    return Cursor().Warp(hwnd, PictureToWindow(GetPictureViewport(hwnd), point));
}

// The previous pointer comes back as stored, so null means the SDL source; nothing installed here
// is ever deleted.
CursorSource* SetCursorSource(CursorSource* source)
{
    return g_cursor.exchange(source);
}

} // namespace platform
