#pragma once

#include "draw/SurfaceType.h"
#include "draw/blit/SBlt.h"
#include "draw/pixel/SampleWalk.h"

// The clipping of the 32-bit DIB's rectangle blits (and of its morph blit).
//
// The source rectangle is the given one or the whole source; the clip is a
// copy of the given one (the caller's rectangle is never written) cut to the
// destination plane, or the destination plane. Without a destination size,
// or with one equal to the source rectangle's size, the blit is same size:
// the source rectangle lands at (x, y) and whatever lies outside the clip is
// cut from both rectangles (mirrored: a cut at the destination's left removes
// source columns at the right, and the reverse). Otherwise it is stretched
// onto (x, y, x + width, y + height) by the walk of SampleWalk.h, the columns
// and rows left of and above the clip being walked over.
//
// The source rectangle is also kept inside the source plane (rectangles come
// from data files): same size, the part outside is not drawn; stretched,
// destination pixels whose sample lies outside the source plane are left
// alone while the others read what they would read anyway.
//
// Returns false when nothing is drawn: an empty source rectangle (mirrored:
// also any given one with left > right), a zero or negative destination size,
// nothing inside the clip.
//
// Of the record only the planes' rectangles and the geometry are read.
bool DibBltSetup(const SBlt& blt, bool mirrored, pixel::SSampledBlt* out);

// The record of a blit between two 32-bit DIB planes.
inline SBlt DibBlt(const SSurfaceInfo& dst, const SSurfaceInfo& src, const SBltGeometry& at)
{
    return SBlt{&dst, SurfaceType::BGRX32, &src, SurfaceType::BGRX32, at};
}
