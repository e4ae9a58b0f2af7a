#pragma once

#include "platform/display/PixelFormat.h"
#include "platform/Types.h"

// The screen as the whole process sees it: the format of the current display
// mode (what the screen's device context reports) and, in an 8-bit mode, the
// system palette. A display device's mode change updates it. Until a mode is
// set the desktop is 32 bits per pixel, blue-first. Whether there is a screen
// device context, and the bit count it reports, is the display backend's to
// say (platform/display/DisplayBackend.h).
namespace platform {

struct PaletteEntry
{
    BYTE red;
    BYTE green;
    BYTE blue;
    BYTE flags;
};

// The screen device context's answers: planes and bits per pixel. False when
// there is no screen device context.
bool GetScreenDeviceCaps(int* planes, int* bitsPerPixel);

// Reads up to count entries of the system palette from entry start; returns
// the number read (0 when the display has no palette, -1 without a screen
// device context).
int GetSystemPaletteEntries(int start, int count, PaletteEntry* entries);

// The current display mode's pixel format.
PixelFormat GetScreenFormat();
void SetScreenFormat(const PixelFormat& format);

// Sets the system palette (an 8-bit mode shows it). count entries from 0;
// the others become black.
void SetSystemPalette(const PaletteEntry* entries, int count);
// The 256 entries of the system palette, whatever the mode. Until a palette
// is set it is the default one of an 8-bit display: the 20 fixed colours at
// 0-9 and 246-255, a 6 x 6 x 6 colour cube (channel levels 0, 51, 102, 153,
// 204, 255; red slowest) at 10-225 and a ramp of 20 greys (level 12 x (i + 1)
// for i = 0..19) at 226-245.
void GetSystemPalette(PaletteEntry* entries256);

} // namespace platform
