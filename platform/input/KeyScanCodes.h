#pragma once

// SDL's key codes in the kit's two key vocabularies, in one place.
//
// Key numbers of the keyboard state the kit reads: the PC keyboard's scan
// codes (set 1: 1 Esc, 28 Enter, 57 Space, 30 A ...), and for the keys whose
// code follows the prefix byte 0xE0, 128 plus that code (156 keypad Enter,
// 157 right Ctrl, 200 Up, 208 Down, 203 Left, 205 Right ...). Numbers range
// over 1-255; 0 is no key.
namespace platform {

// The key number of an SDL scancode (SDL numbers keys by their USB HID
// keyboard usage: 4 A, 40 Return, 41 Escape, 88 keypad Enter ...); 0 when the
// key has no number or the scancode is out of range.
int KeyNumberOfScancode(int scancode);

// The virtual-key code (platform/window/Messages.h: 'A'-'Z', '0'-'9', VK_F1 ...)
// of an SDL key code (SDLK_*), for the key messages of a window; 0 when the key
// has none. Both Shift keys are VK_SHIFT, both Enter keys VK_RETURN.
unsigned VirtualKeyOfKeycode(int keycode);

} // namespace platform
