// Choosing between the AVX2 and the SSE2 row kernels at run time.
#include "effect/blend/BlendRows.h"
#include "effect/blend/BlendRowsAvx2.h"
#include "platform/Cpu.h"

bool blend::rows::Avx2RowsUsable()
{
#if defined(__x86_64__) || defined(__i386__)
    // The static is initialised once, on the first call, so the CPU features are read only once.
    static const bool usable = platform::ReadCpuFeatures().avx2;
    return usable;
#else
    // On other processors the Best functions run only the SSE2 forms.
    return false;
#endif
}

int blend::rows::MoveByAlphaRowBest(BYTE* d, const BYTE* s, int w, unsigned r, bool full)
{
    const int done = Avx2RowsUsable() ? MoveByAlphaRowAvx2(d, s, w, r, full) : 0;
    // With w = 21, the AVX2 form does 16 pixels, the SSE2 form does 4 more, and 20 comes back for
    // the caller's per-pixel rule to finish.
    return done + MoveByAlphaRow(d + 4 * done, s + 4 * done, w - done, r, full);
}

int blend::rows::AlphaLevelsRowBest(BYTE* d, const BYTE* s, int w, unsigned r, bool is555)
{
    const int done = Avx2RowsUsable() ? AlphaLevelsRowAvx2(d, s, w, r, is555) : 0;
    // Destination words are 2 bytes and source pixels are 4, so the offsets differ.
    BYTE* dr = d + 2 * done;
    const BYTE* sr = s + 4 * done;
    return done +
           (is555 ? AlphaLevelsRow<true>(dr, sr, w - done, r) : AlphaLevelsRow<false>(dr, sr, w - done, r));
}
