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

} // namespace platform
