/*
 * Gives a flake's drawn size for its speed and its scale for that size, and sets x to baseX plus a
 * cosine-table sway read at phase minus 128, wrapped to 0-511.
 */
#include "game/effect/SEffectFlake.h"

#include "util/CosTable.h"

int SEffectFlake::SizeFromSpeed(int speed)
{
    switch (speed) {
    case 1:
    case 2:
        return 4;
    case 3:
        return 3;
    case 4:
    case 5:
        return 2;
    default:
        return 1;
    }
}

int SEffectFlake::DrawnLength(int length, int size)
{
    const double k = 1.0 - 0.2 * size;
    return static_cast<int>(length * k);
}

void SEffectFlake::Sway()
{
    InitCosTable();
    x = baseX + (CosTable[(phase - 128) & 511] >> swayShift);
}
