#pragma once

// Locking the two planes of a blit around the work on their pixels.
#include "draw/CFastPlane.h"
#include "draw/blit/SBlt.h"

// Runs work() with the destination and then the source locked, and unlocks
// the source and then the destination. 1 when either plane is missing or
// cannot be locked (the source is not asked while the destination fails, and
// a destination locked before a source failure is unlocked again). A plane
// drawn onto itself is locked once: a second lock would count on its surface
// and outlive the plane's single unlock. Otherwise work's result.
template <class Work> int WithPlanesLocked(CFastPlane* dst, CFastPlane* src, Work&& work)
{
    if (!dst || dst->Lock() != 0) return 1;
    if (!src) {
        dst->Unlock();
        return 1;
    }
    const bool itself = src == dst;
    if (!itself && src->Lock() != 0) {
        dst->Unlock();
        return 1;
    }
    const int result = work();
    if (!itself) src->Unlock();
    dst->Unlock();
    return result;
}

// The blit record of two planes (read while they are locked: locking may
// refresh their surface information) landing at `at`.
inline SBlt BltOf(CFastPlane* dst, CFastPlane* src, const SBltGeometry& at = {})
{
    return SBlt{dst->GetSurfaceInfo(), dst->GetSurfaceType(), src->GetSurfaceInfo(), src->GetSurfaceType(),
                at};
}

// WithPlanesLocked, the work taking the blit record of the two locked planes.
template <class Work> int WithBltLocked(CFastPlane* dst, CFastPlane* src, const SBltGeometry& at, Work&& work)
{
    return WithPlanesLocked(dst, src, [&] { return work(BltOf(dst, src, at)); });
}
