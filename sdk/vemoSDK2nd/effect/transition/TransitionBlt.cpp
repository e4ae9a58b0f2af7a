#include "effect/transition/TransitionBlt.h"

#include "effect/transition/TransitionFrame.h"
#include "effect/transition/Transitions.h"

std::vector<smart_ptr<IUserTransition>> TransitionUserList;

IUserTransition::~IUserTransition() = default;

const TransitionRoutine TransitionTable[kTransitionCount] = {
    TransitionMirrorColumns,
    TransitionMirrorColumns,
    TransitionMirrorRows,
    TransitionRowWave,
    TransitionColumnWave,
    TransitionLineJitter,
    TransitionCellJitter,
    TransitionCellDissolve,
    TransitionNoisyWipeFromTop,
    TransitionNoisyWipeFromBottom,
    TransitionNoisyWipeFromLeft, // 10
    TransitionNoisyWipeFromRight,
    TransitionSquareCentre,
    TransitionSquareCornerTopLeft,
    TransitionSquareCornerTopRight,
    TransitionSquareCornerBottomLeft,
    TransitionSquareCornerBottomRight,
    TransitionCombRows,
    TransitionCombColumns,
    TransitionCombTwoStageRows,
    TransitionCombTwoStageColumns, // 20
    TransitionRadialDissolve,
    TransitionRaggedWipeDown,
    TransitionRaggedWipeUp,
    TransitionRowShiftLong,
    TransitionRowShiftLongOpposite,
    TransitionRowShiftShort,
    TransitionRowShiftShortOpposite,
    TransitionIrisTop,
    TransitionIrisBottom,
    TransitionIrisLeft, // 30
    TransitionIrisRight,
    TransitionIrisCentre,
    TransitionGridDots4,
    TransitionGridDots8,
    TransitionGridDots16,
    TransitionBlindsColumns8FromLeft,
    TransitionBlindsColumns8FromRight,
    TransitionBlindsColumns16FromLeft,
    TransitionBlindsColumns16FromRight,
    TransitionBlindsRows8FromTop, // 40
    TransitionBlindsRows8FromBottom,
    TransitionBlindsRows16FromTop,
    TransitionBlindsRows16FromBottom,
    TransitionDiagonalBlinds8,
    TransitionDiagonalBlinds16,
    TransitionOrderedReveal1Inward,
    TransitionOrderedReveal1Outward,
    TransitionOrderedReveal2Inward,
    TransitionOrderedReveal2Outward,
    TransitionOrderedReveal4Inward, // 50
    TransitionOrderedReveal4Outward,
    TransitionOrderedReveal8Inward,
    TransitionOrderedReveal8Outward,
    TransitionCrossFade,
    TransitionScatterBlocks,
    TransitionRadialBlocks,
    TransitionRadialBlocksSmall,
    TransitionSwirlBlocks,
    TransitionSpreadBlocks,
    TransitionZoomBlocks, // 60
    TransitionSpinCells2,
    TransitionSpinCells4,
    TransitionSpinCells8,
    TransitionSpinScatter,
    TransitionDropCells8,
    TransitionDropCells16,
    TransitionJitterSettle,
    TransitionJitterRise,
    TransitionMosaic,
    TransitionInvert, // 70
    TransitionBlockWipeColumns16FromLeft,
    TransitionBlockWipeColumns16FromRight,
    TransitionBlockWipeColumns8FromLeft,
    TransitionBlockWipeColumns8FromRight,
    TransitionBlockWipeRows16FromTop,
    TransitionBlockWipeRows16FromBottom,
    TransitionBlockWipeRows8FromTop,
    TransitionBlockWipeRows8FromBottom,
    TransitionStripeWipeFromRight,
    TransitionStripeWipeFromLeft, // 80
    TransitionStripeWipeFromBottom,
    TransitionStripeWipeFromTop,
};

namespace {

// The routine that plays an effect's way out (phases above 256) backwards,
// or -1 when the effect draws nothing there. Effects that retreat the way
// they came are their own partner; paired effects carry on in the same
// direction with the other member's pattern.
int Partner(int n)
{
    switch (n) {
    case 5:
    case 7:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59:
    case 60:
    case 67:
    case 68:
        return n;
    case 8:
    case 10:
    case 22:
    case 26:
    case 36:
    case 38:
    case 40:
    case 42:
    case 44:
        return n + 1;
    case 9:
    case 11:
    case 23:
    case 27:
    case 37:
    case 39:
    case 41:
    case 43:
    case 45:
        return n - 1;
    case 13:
    case 14:
    case 15:
    case 16:
        return 29 - n;
    case 71:
    case 73:
    case 75:
    case 77:
        return n + 1;
    case 72:
    case 74:
    case 76:
    case 78:
        return n - 1;
    default:
        return -1;
    }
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
    int m = n;
    int p = phase;
    if (phase > 256) {
        const int partner = Partner(n);
        if (partner >= 0) {
            m = partner;
            p = 512 - phase;
        } else {
            p = 0;
        }
    }
    if (m >= kTransitionCount) return 1;
    // The routines add plane sizes and offsets to the position in int
    // arithmetic. A position this far outside any plane shows nothing, and
    // is not passed on where those sums could overflow.
    constexpr int kFarOutside = 1 << 24;
    if (x > kFarOutside || x < -kFarOutside || y > kFarOutside || y < -kFarOutside) return 0;
    return TransitionTable[m](dst, src, x, y, p, mode, ratio, clip);
}
