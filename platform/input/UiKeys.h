#pragma once

#include "platform/Types.h"

// Keys the program's own UI took: a key pressed while the menu strip, an open
// menu, a message box or a dialog had the keyboard. Such a key reads as up on
// the game's keyboard until it is released, so that Esc which closes a menu
// does not also reach the game as a fresh press once the menu is gone and the
// finger is still on the key. Keys are SDL scancodes; main thread.
namespace platform {

void HoldKeyForUi(int scancode);
// The key went up: the game sees it again from its next press.
void ReleaseUiKey(int scancode);
bool IsUiKey(int scancode);
// Every key is the game's again.
void ResetUiKeys();

// Clears the keys the UI holds in a keyboard state of 256 key numbers
// (platform/input/KeyScanCodes.h).
void DropUiKeys(BYTE* state256);

} // namespace platform
