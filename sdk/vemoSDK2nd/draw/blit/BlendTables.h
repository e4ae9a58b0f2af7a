#pragma once

#include "platform/Types.h"

// Lookup tables that the blend, alpha, additive, subtractive, fade, rotation
// and transition effects read instead of multiplying and dividing per pixel.
// Built once by BuildBlendTables when the screen is made; read-only after
// that. The first index is the row; every division truncates.
//
//   BlendMulTable[a][b]      (a * b) / 255
//   BlendInvMulTable[a][b]   (b * (255 - a)) / 255, the same as row 255 - a of BlendMulTable
//   BlendDiffTable[a][d+255] the low byte of a * d / 255 truncated toward zero, d = -255..255;
//                            d + entry(a, s - d) modulo 256 blends d toward s at ratio a and
//                            never leaves 0..255. Column 511 stays 0.
//   Level565Table[L][p]      each channel of the 565 word p times L / 15 (L = 0..15); level 15
//                            is the identity, level 0 black
//   Level555Table[L][p]      the same for 555 words; bit 15 of p is ignored and is 0 in the entry
extern BYTE BlendMulTable[256][256];
extern BYTE BlendInvMulTable[256][256];
extern BYTE BlendDiffTable[256][512];
extern WORD Level565Table[16][65536];
extern WORD Level555Table[16][65536];

void BuildBlendTables();
