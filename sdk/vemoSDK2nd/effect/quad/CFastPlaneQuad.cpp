// The fast plane's quad operations: the keyed quad copy and the rotated and
// zoomed keyed copy built on it. The pixel work is in QuadBltWorker; here are
// the locks and the result codes.
#include "draw/CFastPlane.h"
#include "draw/blit/BltOutcome.h"
#include "effect//quad/QuadBltWorker.h"
#include "effect/quad/RotateZoom.h"

int CFastPlane::QuadBlt(CFastPlane* src, const POINT* srcPoints, const POINT* dstPoints, const RECT* clip,
                        BYTE extraStep, int count)
{
    const SQuadArgs corners{srcPoints, dstPoints, clip, extraStep != 0, count};
    return quad::LockAndRun(this, src, [&](const SBlt& blt) {
        // The key is read only by the loops that test it.
        const DWORD key = QuadBltReadsKey(blt.srcType, blt.dstType) ? src->GetColorKey() : 0;
        return QuadBltWorker(blt, corners, key);
    });
}

int CFastPlane::RotateZoomBlt(CFastPlane* src, int x, int y, int angle, int zoom, int anchor,
                              const RECT* srcRect, const RECT* clip)
{
    if (!src) return 1;
    POINT sp[4];
    POINT dp[4];
    if (!RotateZoomCorners(src, x, y, angle, zoom, anchor, srcRect, sp, dp)) return 0;
    return QuadBlt(src, sp, dp, clip, 0, 4);
}
