/*
 * Fills the 32768-entry lookup from the system palette by exhaustive search: for each 5-bit red,
 * green and blue combination it scans every returned entry.
 */
#include "draw/blit/PaletteMatchTable.h"

#include "platform/display/Screen.h"

#include <cstdlib>

BYTE PaletteMatchTable[32768];

void BuildPaletteMatchTable()
{
    platform::PaletteEntry entries[256];
    const int count = platform::GetSystemPaletteEntries(0, 256, entries);
    if (count <= 0) return;
    for (int r = 0; r < 32; ++r) {
        for (int g = 0; g < 32; ++g) {
            for (int b = 0; b < 32; ++b) {
                int best = 0;
                int bestDistance = 0x7FFFFFFF;
                for (int i = 0; i < count; ++i) {
                    // Example: r = 31, g = 0, b = 0 widens to (248, 0, 0), so an entry of red 255,
                    // green 8, blue 0 scores 7 + 8 + 0 = 15.
                    const int d = std::abs((r << 3) - entries[i].red) +
                                  std::abs((g << 3) - entries[i].green) +
                                  std::abs((b << 3) - entries[i].blue);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
                PaletteMatchTable[r * 1024 + g * 32 + b] = static_cast<BYTE>(best);
            }
        }
    }
}
