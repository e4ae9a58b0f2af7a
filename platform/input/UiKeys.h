#pragma once

#include "platform/Types.h"

union SDL_Event;

// Keys and mouse buttons the program's own UI took: pressed while the menu
// strip, an open menu, a message box or a dialog had them. Such a key or
// button reads as up to the game until it is released, so that Esc which
// closes a menu, or the click beside a menu that closes it, does not also
// reach the game as a fresh press once the menu is gone and the finger is
// still down. Keys are SDL scancodes, buttons SDL's button numbers (1 left,
// 2 middle, 3 right); main thread.
namespace platform {

void HoldKeyForUi(int scancode);
// The key went up: the game sees it again from its next press.
void ReleaseUiKey(int scancode);
bool IsUiKey(int scancode);
// Every key and button is the game's again.
void ResetUiKeys();

// Clears the keys the UI holds in a keyboard state of 256 key numbers
// (platform/input/KeyScanCodes.h).
void DropUiKeys(BYTE* state256);

void HoldMouseButtonForUi(int button);
void ReleaseUiMouseButton(int button);
// The buttons of a mask (bit button - 1 set while the button is down, as
// SDL's button state) less those the UI holds.
unsigned DropUiMouseButtons(unsigned buttons);

// One event of the system's queue: a key or button going up is released
// whoever gets it; one going down is held when the UI took the event.
void NoteUiInput(const SDL_Event& event, bool takenByUi);

} // namespace platform
