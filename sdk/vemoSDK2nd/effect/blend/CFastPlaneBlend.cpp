// The fast plane's blend and alpha operations: blends at one and two ratios,
// alpha blits, the pattern alpha blit, alpha from a grey ramp, colour copy
// keeping alpha, mosaic and colour inversion. The pixel work is in the worker
// families (BlendBltWorker.h, PlaneEffectWorker.h); here are the locks and the
// result codes.
//
// Every blit locks this plane (the destination) and then the source, and
// unlocks the source and then this plane on every path; a missing source
// counts as a source that cannot be locked (1), and a plane drawn onto itself
// is locked once. Nothing is logged.
#include "draw/blit/BltOutcome.h"
#include "draw/CFastPlane.h"

#include "dib/CDIB32Base.h"
#include "draw/PlaneLocks.h"
#include "effect/blend/BlendBltWorker.h"
#include "effect/blend/BlendPixel.h"
#include "effect/blend/PlaneEffectWorker.h"

int CFastPlane::RatioBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
                              const SIZE* dstSize, const RECT* clip)
{
    return WithBltLocked(this, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        return PlaneResult(OutcomeOfAnswer(RatioBlendBltWorker(blt, ratio)), blt);
    });
}

int CFastPlane::KeyBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
                            const SIZE* dstSize, const RECT* clip)
{
    return WithBltLocked(this, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        return PlaneResult(OutcomeOfAnswer(KeyBlendBltWorker(blt, src->GetColorKey(), ratio)), blt);
    });
}

int CFastPlane::RatioBlendBlt2(CFastPlane* src, int x, int y, int srcRatio, int dstRatio, const RECT* srcRect,
                               const SIZE* dstSize, const RECT* clip)
{
    return WithBltLocked(this, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        return PlaneResult(OutcomeOfAnswer(RatioBlendBlt2Worker(blt, srcRatio, dstRatio)), blt);
    });
}

int CFastPlane::KeyBlendBlt2(CFastPlane* src, int x, int y, int srcRatio, int dstRatio, const RECT* srcRect,
                             const SIZE* dstSize, const RECT* clip)
{
    return WithBltLocked(this, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        return PlaneResult(OutcomeOfAnswer(KeyBlendBlt2Worker(blt, src->GetColorKey(), srcRatio, dstRatio)),
                           blt);
    });
}

int CFastPlane::InnerAlphaBlt(CFastPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                              const RECT* clip)
{
    // No member for two planes of one plain type either: 2.
    return WithBltLocked(this, src, {x, y, srcRect, dstSize, clip},
                         [&](const SBlt& blt) { return InnerAlphaBltWorker(blt) >= 0 ? 0 : 2; });
}

int CFastPlane::InnerAlphaBlendBlt(CFastPlane* src, int x, int y, int ratio, const RECT* srcRect,
                                   const SIZE* dstSize, const RECT* clip)
{
    return WithBltLocked(this, src, {x, y, srcRect, dstSize, clip},
                         [&](const SBlt& blt) { return InnerAlphaBlendBltWorker(blt, ratio) >= 0 ? 0 : 2; });
}

int CFastPlane::PatternAlphaBlt(CFastPlane* src, int x, int y, const BYTE* pattern, const RECT* srcRect,
                                const SIZE* dstSize, const RECT* clip)
{
    // An unserved pair is 1 here; two planes of one type without a member 0.
    // Without a pattern there are no weights to read: nothing is drawn.
    return WithBltLocked(this, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        if (!pattern) return 1;
        if (PatternAlphaBltWorker(blt, pattern) >= 0) return 0;
        return blt.srcType == blt.dstType ? 0 : 1;
    });
}

int CFastPlane::MakeAlphaFromGrey(CFastPlane* src, int t1, int t2, int a, int b, int x, int y,
                                  const RECT* srcRect, const SIZE* dstSize, const RECT* clip)
{
    // An unserved pair changes nothing and still answers 0.
    return WithBltLocked(this, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        BYTE ramp[256];
        MakeAlphaFromGreyWorker(blt, BuildAlphaRamp(ramp, t1, t2, a, b));
        return 0;
    });
}

int CFastPlane::CopyColorKeepAlpha(CFastPlane* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                                   const RECT* clip)
{
    return WithBltLocked(this, src, {x, y, srcRect, dstSize, clip}, [&](const SBlt& blt) {
        if (blt.srcType != blt.dstType) return 2;
        return CopyColorKeepAlphaWorker(blt) >= 0 ? 0 : 3;
    });
}

int CFastPlane::MosaicBlt(int step, const RECT* rect)
{
    // A block needs a positive size; a step of 0 or below draws nothing.
    if (step <= 0) return 1;
    RECT rc;
    CDIB32Base::ClipRect(m_sSurfaceInfo, &rc, rect);
    if (Lock() != 0) return 1;
    MosaicBltWorker(m_sSurfaceInfo, m_nSurfaceType, rc, step);
    Unlock();
    return 0;
}

int CFastPlane::FlushBlt(const RECT* rect)
{
    RECT rc;
    CDIB32Base::ClipRect(m_sSurfaceInfo, &rc, rect);
    if (Lock() != 0) return 1;
    FlushBltWorker(m_sSurfaceInfo, m_nSurfaceType, rc);
    Unlock();
    return 0;
}
