#pragma once

// The silhouette blit: the shape of a source plane drawn onto the screen
// plane (g_screenPlane) in one colour. Wherever the source pixel is not the
// source's colour key, the screen pixel under it moves toward the colour by
// the ratio (its low byte); under key pixels the screen is left alone. The
// source is walked as by every blit (clipped by BltClipSetup, rows in groups
// of eight, or stretched to the destination size by the error terms).
//
// The colour is a pixel of the screen's layout, not converted. Per layout:
//   3, 4      skip a screen pixel already equal to the colour; level
//             l = ratio >> 4; d = L[15 - l][d] + L[l][colour] (4: bit 15 of
//             the result 0)
//   5, 6      BlendPixel24 toward the colour's low three bytes
//   7, 8      BlendPixel32 (bytes 0-2 of the colour; byte 3 := 0); the key
//             compares all 32 bits of the source
//   10, 11    BlendPixelA565 / A555 toward the colour word as a pixel of
//             alpha 15 (weight floor(240 ratio / 255)); the key compares the
//             colour word
//   12, 13    BlendPixelARGB toward the colour, whose byte 3 is its alpha
//             (weight floor(alpha ratio / 255)); screen byte 3 := 255; the
//             key compares bytes 0-2
//
// Results: 0 drawn, nothing visible, or a layout without a loop; 1 the screen
// plane or the source is missing or cannot be locked; 2 the source's layout
// differs from the screen's.
#include "platform/Types.h"

class CFastPlane;

// What each pixel of one call needs: the source's key and the colour as
// pixels of the layout (the alpha-16 layouts: the colour word with alpha
// byte 15), and the ratio.
struct SSilhouetteParam
{
    DWORD key = 0;
    DWORD colour = 0;
    BYTE ratio = 0;

    void Set(int surfaceType, DWORD key, DWORD colour, int ratio);
};

int SilhouetteBlt(CFastPlane* src, int x, int y, DWORD colour, int ratio, const RECT* srcRect = nullptr,
                  const SIZE* dstSize = nullptr, const RECT* clip = nullptr);
