#pragma once

#include "platform/Types.h"

// What the scenes keep between their visits (the title's and the galleries'
// selected items and item sizes, the scenario select's cards). It lives in the
// scenes' owner, not in statics, so every run of the game starts from the
// program-start values; Reset brings them back within a run.
struct SSceneMemory
{
    int titleSelected = 0;
    SIZE titleItemSize[4] = {};
    int gallerySelected = 0;
    SIZE galleryItemSize[2] = {};
    int cgSelected = 0;
    POINT cgCellPos[19] = {};
    int selectChapter = 0;
    int selectPrevious = 0;

    // Everything back to the program-start values (all zero).
    void Reset() { *this = SSceneMemory(); }
};
