#pragma once

// cos(i * pi / 256) * 65536 truncated toward zero, for the 512 angle steps of
// one full turn. Angles throughout the kit are in 1/512 of a turn.
extern int CosTable[512];

// Fills CosTable on its first call; later calls do nothing. Every reader of
// the table calls it first.
void InitCosTable();
