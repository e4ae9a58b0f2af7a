#pragma once

#include "platform/Types.h"

// The clip and stretch frame of one blit, filled by BltClipSetup and walked by
// the worker that called it (see draw/pixel/BltWalk.h).
//
// Unstretched (bNoStretch): destination pixel (rcDest.left + c, rcDest.top + r)
// takes source pixel (rcSrc.left + c, rcSrc.top + r).
//
// Stretched: before the first row the row error is nRowErrStart and the source
// row rcSrc.top. Each destination row first adds nRowErrInc to the row error
// and, when the sum is 0 or more, moves one source row down and subtracts
// nRowErrCorr. The row starts at source column rcSrc.left with the column error
// at nColErrStart; each pixel adds nColErrInc and, when the sum is 0 or more,
// moves one source column right and subtracts nColErrCorr, then takes the
// source pixel at the current row and column, then moves nColStep columns
// right. After the row the source row moves nRowStep rows down.
struct SBltClipInfo
{
    // Every field zero, unstretched.
    SBltClipInfo()
        : bNoStretch(true), rcSrc{0, 0, 0, 0}, rcDest{0, 0, 0, 0}, rcClip{0, 0, 0, 0}, nColErrStart(0),
          nColErrInc(0), nColErrCorr(0), nColStep(0), nRowErrStart(0), nRowErrInc(0), nRowErrCorr(0),
          nRowStep(0)
    {
    }
    // Nothing set: for a frame that BltClipSetup fills before it is read (a
    // blit of a few pixels would otherwise spend much of its time clearing it).
    struct Unset
    {
    };
    explicit SBltClipInfo(Unset) {}

    bool bNoStretch;
    RECT rcSrc;  // the part of the source to read, after clipping
    RECT rcDest; // the part of the destination to write, after clipping
    RECT rcClip; // the clip used: the given one cut to the destination plane

    // Stretched blits only.
    int nColErrStart;
    int nColErrInc;  // source width mod destination width
    int nColErrCorr; // destination width
    int nColStep;    // source width div destination width
    int nRowErrStart;
    int nRowErrInc;
    int nRowErrCorr;
    int nRowStep;
};
