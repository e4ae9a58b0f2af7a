/*
 * Draws a plane through per-screen-line opacity and offset tables. The constructor makes every
 * line plain, with alpha 256 and offset 0. Blt first scans the lines the source covers; if all of
 * them are plain, one ColorKeyBlt draws the whole source. Otherwise each source row is drawn as a
 * one-row piece, keyed or key-blended at its line's values.
 */
#include "effect/transition/CPlaneFadeBlt.h"

#include <algorithm>

CPlaneFadeBlt::CPlaneFadeBlt()
{
    for (int i = 0; i < kLines; ++i) {
        alpha[i] = 256;
        offset[i] = 0;
    }
}

CPlaneFadeBlt::~CPlaneFadeBlt() = default;

int CPlaneFadeBlt::Blt(CPlaneBase* dst, CPlaneBase* src, int x, int y)
{
    if (!dst || !src) return 1;
    int w = 0;
    int h = 0;
    src->GetSize(&w, &h);

    // Whether any line the source covers fades or moves.
    // Rows above line 0 are passed over.
    const int first =
        y < 0 ? static_cast<int>(std::min<long long>(-static_cast<long long>(y), h < 0 ? 0 : h)) : 0;
    bool plain = true;
    for (long long k = first; k < h && plain; ++k) {
        const long long line = y + k;
        if (line < 0) continue;
        if (line >= kLines) break;
        if (alpha[line] != 256 || offset[line] != 0) plain = false;
    }
    if (plain) return dst->ColorKeyBlt(src, x, y, nullptr, nullptr, nullptr);

    for (int k = first; k < h; ++k) {
        const long long line = static_cast<long long>(y) + k;
        if (line < 0) continue;
        if (line >= kLines) break;
        const int a = alpha[line];
        // A line of opacity 0 draws nothing, so its row is skipped without a call.
        if (a == 0) continue;
        const RECT piece{0, k, w, k + 1};
        const int lineY = static_cast<int>(line);
        if (a == 256)
            dst->ColorKeyBlt(src, x + offset[line], lineY, &piece, nullptr, nullptr);
        else
            dst->ColorKeyBlendBlt(src, x + offset[line], lineY, a, &piece, nullptr, nullptr);
    }
    // The result is 0 whatever the row blits answered.
    return 0;
}
