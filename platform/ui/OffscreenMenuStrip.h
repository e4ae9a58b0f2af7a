#pragma once

#include "platform/ui/FrameKeyQueue.h"
#include "platform/ui/MenuStripView.h"

#include <cfloat>
#include <vector>

struct ImGuiContext;

// The menu strip of the window that carries the menu, run on a UI context of
// its own with no window or display: the pointer, the left button and the
// keys are given as the window's events give them, each Frame is one frame
// of the UI, and what the strip shows is read back. The strip, the context
// and the key queue are the window's own; only the drawing is left out. For
// checks of the strip's behaviour where there is no display (tests).
namespace platform {

class OffscreenMenuStrip
{
  public:
    // A window of the size (the picture and the strip above it).
    OffscreenMenuStrip(int width, int height);
    ~OffscreenMenuStrip();
    OffscreenMenuStrip(const OffscreenMenuStrip&) = delete;
    OffscreenMenuStrip& operator=(const OffscreenMenuStrip&) = delete;

    // False when the UI's context could not be made (no face for its atlas).
    bool Ready() const { return m_lpContext != nullptr; }

    // The pointer at a window pixel.
    void MovePointer(int x, int y);
    // The left button went down or up; a press is seen by the next frame
    // even when the button is up again by then.
    void Button(bool down);
    // A key (an SDL scancode) went down or up; each key changes once a frame,
    // as in the window (FrameKeyQueue).
    void Key(int scancode, bool down);
    // One frame: the strip is drawn with the input given since the last.
    void Frame();

    bool IsMenuOpen() const { return m_strip.IsMenuOpen(); }
    const std::vector<MenuStripView::ShownItem>& Shown() const { return m_strip.Shown(); }

  private:
    struct KeyEvent
    {
        int scancode;
        bool down;
    };

    ImGuiContext* m_lpContext = nullptr;
    float m_width;
    float m_height;
    // No pointer on the window until it is moved there.
    float m_x = -FLT_MAX;
    float m_y = -FLT_MAX;
    bool m_bDown = false;
    bool m_bPressed = false;
    MenuStripView m_strip;
    FrameKeyQueue<KeyEvent> m_keys;
};

} // namespace platform
