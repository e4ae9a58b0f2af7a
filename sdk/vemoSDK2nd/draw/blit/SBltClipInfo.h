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
    bool bNoStretch = true;
    RECT rcSrc{0, 0, 0, 0};  // the part of the source to read, after clipping
    RECT rcDest{0, 0, 0, 0}; // the part of the destination to write, after clipping
    RECT rcClip{0, 0, 0, 0}; // the clip used: the given one cut to the destination plane

    // Stretched blits only.
    int nColErrStart = 0;
    int nColErrInc = 0;  // source width mod destination width
    int nColErrCorr = 0; // destination width
    int nColStep = 0;    // source width div destination width
    int nRowErrStart = 0;
    int nRowErrInc = 0;
    int nRowErrCorr = 0;
    int nRowStep = 0;
};
