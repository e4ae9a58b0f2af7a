#pragma once

// The display depth: the bits per pixel of the desktop, one value for the
// whole process, -1 until first asked.

// The cached depth; RefreshScreenBpp runs first when nothing is cached yet.
int GetScreenBppCached();

// Asks the screen again: planes x bits per pixel of the screen's device
// context; when that is 0, waits 1000 ms and asks once more, keeping the
// second answer. The screen calls it after every display change.
void RefreshScreenBpp();
