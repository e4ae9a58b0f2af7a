#pragma once

#include "platform/ui/UiHost.h"

union SDL_Event;

// The production UI host: Dear ImGui drawn in the game window by the
// window's renderer, Japanese through the IPA Gothic face.
//
// - The menu strip of the window that carries the menu (platform/ui/Menu.h)
//   is drawn on every present: in a window above the picture, in full screen
//   over the picture's top rows while the pointer is there or a menu is open.
//   A chosen command is posted to the window as WM_COMMAND.
// - Boxes and dialogs are modal windows over the last frame: their call runs
//   its own event loop until they close, so the game's frame loop stands
//   still meanwhile.
// - Events the UI uses (the strip, an open menu, a box) never become the
//   window's messages.
// - Without a real window (tests, no display) nothing is drawn; a box
//   answers its default and a dialog closes at once.
namespace platform {

UiHost& TheImGuiHost();

// For the presenter: draws the UI over what the renderer holds, before it is
// shown; the area left for the picture (the strip's rows are taken in a
// window). Nothing without a menu window or an open box.
void DrawUiOverlay(HWND hwnd);
int PictureTopOffset(HWND hwnd);

// For the event loop: true when the UI takes the event, which then becomes
// no message. After the events: when a menu of the strip is open, the menu
// runs until it closes (the game stands still meanwhile).
bool UiTakesEvent(const SDL_Event& event);
void RunOpenMenu();

} // namespace platform
