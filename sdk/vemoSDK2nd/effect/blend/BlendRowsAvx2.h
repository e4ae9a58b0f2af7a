#pragma once

// The 256-bit forms of row kernels of BlendRows.h. Their source file alone is
// built for AVX2 processors, so this header names nothing that other files
// could instantiate with AVX2 instructions. Call them only where
// Avx2RowsUsable() says the processor runs them; the *Best functions choose.
#include "platform/Types.h"

namespace blend::rows {

// Whether this processor (and system) runs the AVX2 rows; asked once.
bool Avx2RowsUsable();

// MoveByAlphaRow eight pixels per step: the same pixels, a multiple of 8
// done. 0 in a build without the AVX2 form.
int MoveByAlphaRowAvx2(BYTE* d, const BYTE* s, int w, unsigned r, bool full);

// MoveByAlphaRow through the AVX2 form where usable, else the SSE2 form.
int MoveByAlphaRowBest(BYTE* d, const BYTE* s, int w, unsigned r, bool full);

// AlphaLevelsRow (555 words where is555) sixteen pixels per step: the same
// pixels, a multiple of 16 done. 0 in a build without the AVX2 form.
int AlphaLevelsRowAvx2(BYTE* d, const BYTE* s, int w, unsigned r, bool is555);

// AlphaLevelsRow through the AVX2 form where usable, else the SSE2 form.
int AlphaLevelsRowBest(BYTE* d, const BYTE* s, int w, unsigned r, bool is555);

} // namespace blend::rows
