#include "effect/transition/TransitionBlt.h"

#include "effect/transition/TransitionFrame.h"

#include <iterator>

std::vector<smart_ptr<IUserTransition>> TransitionUserList;

IUserTransition::~IUserTransition() = default;

namespace {

using namespace transition;

constexpr int kNoPartner = -1;

// A numbered transition: its pattern family with what sets this member
// apart, the effect that plays its way out (phases above 256) backwards, and
// whether it is one blend of the whole source (a mode that draws nothing
// then ends the call at once with -1). Effects that retreat the way they
// came are their own partner; paired effects carry on in the same direction
// with the other member's pattern; without a partner nothing is drawn there.
struct Entry
{
    Family family;
    Shape shape = {};
    int partner = kNoPartner;
    bool wholeBlend = false;
};

constexpr Entry kEntries[] = {
    /* 0 */ {MirrorColumns},
    /* 1 */ {MirrorColumns},
    /* 2 */ {MirrorRows},
    /* 3 */ {RowWave},
    /* 4 */ {ColumnWave},
    /* 5 */ {LineJitter, {}, 5},
    /* 6 */ {CellJitter},
    /* 7 */ {CellDissolve, {}, 7},
    /* 8 */ {NoisyWipe, {.variant = kTop}, 9},
    /* 9 */ {NoisyWipe, {.variant = kBottom}, 8},
    /* 10 */ {NoisyWipe, {.variant = kLeft}, 11},
    /* 11 */ {NoisyWipe, {.variant = kRight}, 10},
    /* 12 */ {SquareCentre},
    /* 13 */ {SquareCorner, {.variant = kTopLeft}, 16},
    /* 14 */ {SquareCorner, {.variant = kTopRight}, 15},
    /* 15 */ {SquareCorner, {.variant = kBottomLeft}, 14},
    /* 16 */ {SquareCorner, {.variant = kBottomRight}, 13},
    /* 17 */ {CombRows, {}, 17},
    /* 18 */ {CombColumns, {}, 18},
    /* 19 */ {CombTwoStageRows, {}, 19},
    /* 20 */ {CombTwoStageColumns, {}, 20},
    /* 21 */ {RadialDissolve, {}, 21},
    /* 22 */ {RaggedWipeDown, {}, 23},
    /* 23 */ {RaggedWipeUp, {}, 22},
    /* 24 */ {RowShift, {.variant = kLong}},
    /* 25 */ {RowShift, {.variant = kLongOpposite}},
    /* 26 */ {RowShift, {.variant = kShort}, 27},
    /* 27 */ {RowShift, {.variant = kShortOpposite}, 26},
    /* 28 */ {Iris, {.variant = kTop}},
    /* 29 */ {Iris, {.variant = kBottom}},
    /* 30 */ {Iris, {.variant = kLeft}},
    /* 31 */ {Iris, {.variant = kRight}},
    /* 32 */ {Iris, {.variant = kCentre}},
    /* 33 */ {GridDots, {.size = 4, .shift = 6}},
    /* 34 */ {GridDots, {.size = 8, .shift = 5}},
    /* 35 */ {GridDots, {.size = 16, .shift = 4}},
    /* 36 */ {Blinds, {.variant = kColumns, .size = 8, .shift = 5}, 37},
    /* 37 */ {Blinds, {.variant = kColumns, .size = 8, .shift = 5, .fromEnd = true}, 36},
    /* 38 */ {Blinds, {.variant = kColumns, .size = 16, .shift = 4}, 39},
    /* 39 */ {Blinds, {.variant = kColumns, .size = 16, .shift = 4, .fromEnd = true}, 38},
    /* 40 */ {Blinds, {.variant = kRows, .size = 8, .shift = 5}, 41},
    /* 41 */ {Blinds, {.variant = kRows, .size = 8, .shift = 5, .fromEnd = true}, 40},
    /* 42 */ {Blinds, {.variant = kRows, .size = 16, .shift = 4}, 43},
    /* 43 */ {Blinds, {.variant = kRows, .size = 16, .shift = 4, .fromEnd = true}, 42},
    /* 44 */ {DiagonalBlinds, {.size = 8, .size2 = 7, .shift = 5}, 45},
    /* 45 */ {DiagonalBlinds, {.size = 16, .size2 = 15, .shift = 4}, 44},
    /* 46 */ {OrderedReveal, {.variant = kInward, .size = 1}},
    /* 47 */ {OrderedReveal, {.variant = kOutward, .size = 1}},
    /* 48 */ {OrderedReveal, {.variant = kInward, .size = 2}},
    /* 49 */ {OrderedReveal, {.variant = kOutward, .size = 2}},
    /* 50 */ {OrderedReveal, {.variant = kInward, .size = 4}},
    /* 51 */ {OrderedReveal, {.variant = kOutward, .size = 4}},
    /* 52 */ {OrderedReveal, {.variant = kInward, .size = 8}},
    /* 53 */ {OrderedReveal, {.variant = kOutward, .size = 8}},
    /* 54 */ {CrossFade, {}, 54, true},
    /* 55 */ {Blocks, {.variant = kScatter, .size = 4, .size2 = 2}, 55},
    /* 56 */ {Blocks, {.variant = kRadial, .size = 4, .size2 = 2}, 56},
    /* 57 */ {Blocks, {.variant = kRadial, .size = 2, .size2 = 2}, 57},
    /* 58 */ {Blocks, {.variant = kSwirl, .size = 4, .size2 = 2}, 58},
    /* 59 */ {Blocks, {.variant = kSpread, .size = 4, .size2 = 2}, 59},
    /* 60 */ {Blocks, {.variant = kZoom, .size = 4, .size2 = 2}, 60},
    /* 61 */ {Blocks, {.variant = kSpin, .size = 2, .size2 = 2}},
    /* 62 */ {Blocks, {.variant = kSpin, .size = 4, .size2 = 4}},
    /* 63 */ {Blocks, {.variant = kSpin, .size = 8, .size2 = 8}},
    /* 64 */ {Blocks, {.variant = kSpinScatter, .size = 4, .size2 = 4}},
    /* 65 */ {DropCells, {.size = 8}},
    /* 66 */ {DropCells, {.size = 16}},
    /* 67 */ {Blocks, {.variant = kJitterSettle, .size = 4, .size2 = 4}, 67},
    /* 68 */ {Blocks, {.variant = kJitterRise, .size = 4, .size2 = 4}, 68},
    /* 69 */ {CoverWhole, {.variant = kMosaic}},
    /* 70 */ {CoverWhole, {.variant = kInvert}},
    /* 71 */ {BlockWipe, {.variant = kColumns, .size = 16}, 72},
    /* 72 */ {BlockWipe, {.variant = kColumns, .size = 16, .fromEnd = true}, 71},
    /* 73 */ {BlockWipe, {.variant = kColumns, .size = 8}, 74},
    /* 74 */ {BlockWipe, {.variant = kColumns, .size = 8, .fromEnd = true}, 73},
    /* 75 */ {BlockWipe, {.variant = kRows, .size = 16}, 76},
    /* 76 */ {BlockWipe, {.variant = kRows, .size = 16, .fromEnd = true}, 75},
    /* 77 */ {BlockWipe, {.variant = kRows, .size = 8}, 78},
    /* 78 */ {BlockWipe, {.variant = kRows, .size = 8, .fromEnd = true}, 77},
    /* 79 */ {StripeWipe, {.variant = kColumns, .fromEnd = true}},
    /* 80 */ {StripeWipe, {.variant = kColumns}},
    /* 81 */ {StripeWipe, {.variant = kRows, .fromEnd = true}},
    /* 82 */ {StripeWipe, {.variant = kRows}},
};
static_assert(std::size(kEntries) == kTransitionCount);

constexpr bool PartnersAreMutual()
{
    for (int n = 0; n < kTransitionCount; ++n) {
        const int p = kEntries[n].partner;
        if (p != kNoPartner && (p < 0 || p >= kTransitionCount || kEntries[p].partner != n)) return false;
    }
    return true;
}
static_assert(PartnersAreMutual(), "a partner plays its partner's way out, so the pairing goes both ways");

// One call of an entry. The two ends of the phase range are the same for
// every pattern: missing planes give 1, phase 0 or less draws nothing, phase
// 256 or more with a drawing mode draws the whole source once with the
// mode's operation and gives its result. Between them the pattern draws its
// pieces.
int Run(const Entry& e, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
        const RECT* clip)
{
    if (!dst || !src) return 1;
    if (phase <= 0) return 0;
    if (e.wholeBlend && !IsDrawingMode(mode)) return -1;
    if (phase >= 256 && IsDrawingMode(mode)) return DrawWhole(dst, src, x, y, mode, ratio, clip);
    Pieces f(dst, src, x, y, mode, ratio, clip);
    // Plain copies between two fast planes of one layout skip the per-piece
    // call; every other pairing draws each piece through the plane.
    DirectPieceCopy direct(dst, src);
    if (direct.Usable()) f.UseDirectCopy(&direct);
    return e.family(f, phase, e.shape);
}

} // namespace

int transition::DrawWhole(CPlaneBase* dst, CPlaneBase* src, int x, int y, int mode, int ratio,
                          const RECT* clip)
{
    switch (mode) {
    case 0:
        return dst->CopyBlt(src, x, y, nullptr, nullptr, clip);
    case 1:
        return dst->ColorKeyBlt(src, x, y, nullptr, nullptr, clip);
    case 2:
        return dst->AlphaBlendBlt(src, x, y, ratio, nullptr, nullptr, clip);
    case 3:
        return dst->TransparentBlt(src, x, y, nullptr, nullptr, clip);
    default:
        return -1;
    }
}

int TransitionBlt(int n, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                  const RECT* clip)
{
    if (n < 0) {
        const std::size_t i = static_cast<std::size_t>(-1 - static_cast<long long>(n));
        if (i < TransitionUserList.size() && TransitionUserList[i])
            return TransitionUserList[i]->Blt(dst, src, x, y, phase, mode, ratio, clip);
        return 1;
    }
    if (n >= kTransitionCount) return 1;
    int m = n;
    int p = phase;
    if (phase > 256) {
        const int partner = kEntries[n].partner;
        if (partner != kNoPartner) {
            m = partner;
            p = 512 - phase;
        } else {
            p = 0;
        }
    }
    // The routines add plane sizes and offsets to the position in int
    // arithmetic. A position this far outside any plane shows nothing, and
    // is not passed on where those sums could overflow.
    constexpr int kFarOutside = 1 << 24;
    if (x > kFarOutside || x < -kFarOutside || y > kFarOutside || y < -kFarOutside) return 0;
    return Run(kEntries[m], dst, src, x, y, p, mode, ratio, clip);
}

int TransitionPatternBlt(int n, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                         int ratio, const RECT* clip)
{
    if (n < 0 || n >= kTransitionCount) return 1;
    return Run(kEntries[n], dst, src, x, y, phase, mode, ratio, clip);
}
