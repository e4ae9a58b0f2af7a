#pragma once

#include "platform/window/Messages.h"
#include "platform/display/PixelFormat.h"
#include "platform/Types.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

// Showing a picture on a real window: the pixels go to an SDL streaming
// texture in the picture's own pixel format, and the window's renderer draws
// the texture scaled to the window by the largest factor that fits, centred
// between black bars (letter-boxed). The texture keeps what it was given, so
// a present may update only a rectangle of it.
namespace platform {

// The SDL pixel format (SDL_PIXELFORMAT_*) that holds pixels of the given
// format byte for byte; 0 for a format without one (8-bit palettes, unknown
// masks).
std::uint32_t TextureFormatOf(const PixelFormat& format);

// Where a picture of pictureWidth x pictureHeight goes in an area of
// areaWidth x areaHeight: scaled by the largest factor that fits, centred.
// All zero when a size is not positive.
RECT FitPicture(int areaWidth, int areaHeight, int pictureWidth, int pictureHeight);

// The rectangle of the window, in window coordinates (those of the window's
// mouse messages), in which the last present showed the picture, and the
// picture's size. false when nothing was presented on the window (or it is
// gone). Mouse positions map to picture pixels through it.
bool GetPresentViewport(HWND hwnd, RECT* dest, SIZE* picture);
// The window with a viewport whose SDL window this is, or null.
HWND FindPresentedWindow(SDL_Window* window);

// What the window shows (read back from its renderer), as 0xAARRGGBB words,
// row by row: for screenshots and for checking a present. false when it
// cannot be read.
bool ReadWindowPixels(HWND hwnd, std::vector<std::uint32_t>* pixels, int* width, int* height);

// Draws the window's last picture again where the last present put it (the
// UI's modal loops show it under a box); false when there is none.
bool DrawLastPicture(HWND hwnd);

class WindowPresenter
{
  public:
    WindowPresenter() = default;
    ~WindowPresenter();
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Puts the rectangle rect of a picture (width x height pixels of the
    // format, rows pitch bytes apart, starting at bits) into the window's
    // texture and shows the whole picture. A new texture (first present,
    // another window, size or format) is filled from the whole picture.
    // false when the window has no renderer (not a real window, or not on
    // the main thread), the format has no texture format, or SDL refuses;
    // nothing is shown then.
    bool Present(HWND hwnd, const BYTE* bits, int pitch, int width, int height, const PixelFormat& format,
                 const RECT& rect);
    // Drops the texture.
    void Reset();

  private:
    HWND m_hWnd = nullptr;
    SDL_Renderer* m_lpRenderer = nullptr;
    SDL_Texture* m_lpTexture = nullptr;
    std::uint32_t m_nTextureFormat = 0;
    int m_nWidth = 0;
    int m_nHeight = 0;
};

} // namespace platform
