/*
 * Defines the shared lookup tables and fills them in one pass. The byte multiply tables come
 * first. The negative half of the difference table follows, built from the finished multiply rows.
 * Last come the 565 and 555 level tables, which are indexed directly by a pixel word.
 */
#include "draw/blit/BlendTables.h"

BYTE BlendMulTable[256][256];
BYTE BlendInvMulTable[256][256];
BYTE BlendDiffTable[256][512];
WORD Level565Table[16][65536];
WORD Level555Table[16][65536];

void BuildBlendTables()
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            BlendMulTable[a][b] = static_cast<BYTE>(a * b / 255);
            // Columns 255 to 510 hold the non-negative differences: a = 128, b = 100 gives 12800 /
            // 255 = 50.
            BlendDiffTable[a][b + 255] = static_cast<BYTE>(a * b / 255);
            BlendInvMulTable[a][b] = static_cast<BYTE>(b * (255 - a) / 255);
        }
    }
    for (int a = 0; a < 256; ++a)
        for (int d = 1; d < 256; ++d)
            BlendDiffTable[a][255 - d] = static_cast<BYTE>(-BlendMulTable[a][d]);

    for (int level = 0; level < 16; ++level) {
        int p = 0;
        for (int r = 0; r < 32; ++r)
            for (int g = 0; g < 64; ++g)
                for (int b = 0; b < 32; ++b)
                    Level565Table[level][p++] =
                        static_cast<WORD>((r * level / 15) << 11 | (g * level / 15) << 5 | (b * level / 15));
        p = 0;
        for (int r = 0; r < 32; ++r) {
            for (int g = 0; g < 32; ++g) {
                for (int b = 0; b < 32; ++b) {
                    const WORD v =
                        static_cast<WORD>((r * level / 15) << 10 | (g * level / 15) << 5 | (b * level / 15));
                    Level555Table[level][p] = v;
                    // Each entry is written twice, so a word with bit 15 set finds the same value
                    // as the word without it.
                    Level555Table[level][p + 32768] = v;
                    ++p;
                }
            }
        }
    }
}
