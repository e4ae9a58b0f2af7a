#pragma once

#include "platform/Types.h"

// The palette match table: for every 15-bit colour i = r * 1024 + g * 32 + b
// (5-bit channels, red highest) the index of the nearest entry of the system
// palette. Drawing onto 8-bit planes reads it. Zero until first built.
extern BYTE PaletteMatchTable[32768];

// Rebuilds the table from the system palette: each 5-bit channel is widened by
// a shift of 3 (low bits 0) and matched to the entry with the smallest sum of
// absolute channel differences, the lower index winning a tie. Without a
// screen device context or without palette entries (a display that has no
// palette) the table is left as it is.
void BuildPaletteMatchTable();
