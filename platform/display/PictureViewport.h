#pragma once

#include "platform/window/Messages.h"
#include "platform/Types.h"

// Where the game's picture lies in its window, and the cursor in picture
// coordinates.
//
// The game draws a picture of a fixed logical size (640 x 480). The window
// shows it below its menu strip (if any), as large as it fits: stretched over
// the whole area, or scaled with its shape kept and the rest left as bars.
// Mouse positions are turned from window pixels into picture points through
// the window's viewport and back when the cursor is moved.
namespace platform {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

struct PictureViewport
{
    RECT picture;     // the picture's rectangle in window pixels
    int logicalWidth; // the picture's own size
    int logicalHeight;
};

// The viewport of a picture of the logical size in a window of the given
// size whose top menuHeight pixels are the menu strip: the picture fills the
// rest, or with keepAspect the largest centred rectangle of the picture's
// shape (sizes rounded down).
PictureViewport FitPicture(int windowWidth, int windowHeight, int menuHeight, int logicalWidth,
                           int logicalHeight, bool keepAspect);

// The picture point shown at a window pixel (outside the picture the point
// lies outside 0 ... logical size - 1).
POINT WindowToPicture(const PictureViewport& viewport, POINT windowPixel);
// The first window pixel that shows a picture point (the inverse of
// WindowToPicture whenever the picture is shown at least at its own size).
POINT PictureToWindow(const PictureViewport& viewport, POINT picturePoint);

// The window's viewport: the one the screen set for it, else one made from
// the window's size, the menu height, and the logical size of the window's
// renderer when it has one (then the shape is kept) or else 640 x 480
// stretched. A window of no size (or no window) shows the picture at 1:1.
PictureViewport GetPictureViewport(HWND hwnd);
// The screen tells how it presents the picture (null: computed again).
void SetPictureViewport(HWND hwnd, const PictureViewport* viewport);

// The cursor's position as a picture point of the window (outside the window
// too); false when it cannot be read (the point is then 0, 0).
bool GetCursorPicturePos(HWND hwnd, POINT* point);
// Moves the cursor to a picture point of the window.
bool SetCursorPicturePos(HWND hwnd, POINT point);

// Where the cursor is read and moved, in pixels relative to the window's top
// left corner. The system's source is SDL's; tests install their own.
class CursorSource
{
  public:
    virtual ~CursorSource() = default;
    virtual bool GetPosition(HWND hwnd, POINT* windowPixel) = 0;
    virtual bool Warp(HWND hwnd, POINT windowPixel) = 0;
};
// Installs a source (null: the system's again); returns the previous one
// (null when it was the system's).
CursorSource* SetCursorSource(CursorSource* source);

} // namespace platform
