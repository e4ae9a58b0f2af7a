#pragma once

#include "draw/blit/SBlt.h"

// What a blit family made of one call, and the one mapping from it to the
// plane's result codes, shared by every family (copy, key, add/sub, blend,
// quad).
enum class BltOutcome {
    Drawn,   // the pair's worker ran (it may have found nothing visible)
    NoWorker // the family serves no worker for the pair of layouts
};

// The plane's result: 0 after the worker ran; for a pair without a worker, 2
// between two different layouts and 0 (nothing drawn) for two planes of one
// layout.
constexpr int PlaneResult(BltOutcome outcome, int srcType, int dstType)
{
    if (outcome == BltOutcome::Drawn) return 0;
    return srcType == dstType ? 0 : 2;
}

// The outcome of a family whose worker answers whether the pair had one.
constexpr BltOutcome OutcomeOf(bool served)
{
    return served ? BltOutcome::Drawn : BltOutcome::NoWorker;
}

// The outcome of a worker that answers a negative number when the pair has
// none.
constexpr BltOutcome OutcomeOfAnswer(int answer)
{
    return OutcomeOf(answer >= 0);
}

// The plane's result for the record's pair of layouts.
constexpr int PlaneResult(BltOutcome outcome, const SBlt& blt)
{
    return PlaneResult(outcome, blt.srcType, blt.dstType);
}
