#pragma once

#include "effect/transition/TransitionBlt.h"

// The numbered transition routines (the entries of TransitionTable), each of
// the shape TransitionRoutine. The number in front of each is its effect
// number. The game calls a few of them directly (5, 54 and 56).
#define VMO_TRANSITION_ROUTINE(name)                                                                         \
    int name(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio, const RECT* clip)

// Mirrors, waves, jitters and noisy wipes in 4 x 2 cells.
VMO_TRANSITION_ROUTINE(TransitionMirrorColumns);       // 0, 1
VMO_TRANSITION_ROUTINE(TransitionMirrorRows);          // 2
VMO_TRANSITION_ROUTINE(TransitionRowWave);             // 3
VMO_TRANSITION_ROUTINE(TransitionColumnWave);          // 4
VMO_TRANSITION_ROUTINE(TransitionLineJitter);          // 5
VMO_TRANSITION_ROUTINE(TransitionCellJitter);          // 6
VMO_TRANSITION_ROUTINE(TransitionCellDissolve);        // 7
VMO_TRANSITION_ROUTINE(TransitionNoisyWipeFromTop);    // 8
VMO_TRANSITION_ROUTINE(TransitionNoisyWipeFromBottom); // 9
VMO_TRANSITION_ROUTINE(TransitionNoisyWipeFromLeft);   // 10
VMO_TRANSITION_ROUTINE(TransitionNoisyWipeFromRight);  // 11

// Growing squares, combs, the radial dissolve and torn wipes.
VMO_TRANSITION_ROUTINE(TransitionSquareCentre);            // 12
VMO_TRANSITION_ROUTINE(TransitionSquareCornerTopLeft);     // 13
VMO_TRANSITION_ROUTINE(TransitionSquareCornerTopRight);    // 14
VMO_TRANSITION_ROUTINE(TransitionSquareCornerBottomLeft);  // 15
VMO_TRANSITION_ROUTINE(TransitionSquareCornerBottomRight); // 16
VMO_TRANSITION_ROUTINE(TransitionCombRows);                // 17
VMO_TRANSITION_ROUTINE(TransitionCombColumns);             // 18
VMO_TRANSITION_ROUTINE(TransitionCombTwoStageRows);        // 19
VMO_TRANSITION_ROUTINE(TransitionCombTwoStageColumns);     // 20
VMO_TRANSITION_ROUTINE(TransitionRadialDissolve);          // 21
VMO_TRANSITION_ROUTINE(TransitionRaggedWipeDown);          // 22
VMO_TRANSITION_ROUTINE(TransitionRaggedWipeUp);            // 23

// Rows shifted by cosine waves, irises.
VMO_TRANSITION_ROUTINE(TransitionRowShiftLong);          // 24
VMO_TRANSITION_ROUTINE(TransitionRowShiftLongOpposite);  // 25
VMO_TRANSITION_ROUTINE(TransitionRowShiftShort);         // 26
VMO_TRANSITION_ROUTINE(TransitionRowShiftShortOpposite); // 27
VMO_TRANSITION_ROUTINE(TransitionIrisTop);               // 28
VMO_TRANSITION_ROUTINE(TransitionIrisBottom);            // 29
VMO_TRANSITION_ROUTINE(TransitionIrisLeft);              // 30
VMO_TRANSITION_ROUTINE(TransitionIrisRight);             // 31
VMO_TRANSITION_ROUTINE(TransitionIrisCentre);            // 32

// Grid dots, blinds, slanted blinds.
VMO_TRANSITION_ROUTINE(TransitionGridDots4);                // 33
VMO_TRANSITION_ROUTINE(TransitionGridDots8);                // 34
VMO_TRANSITION_ROUTINE(TransitionGridDots16);               // 35
VMO_TRANSITION_ROUTINE(TransitionBlindsColumns8FromLeft);   // 36
VMO_TRANSITION_ROUTINE(TransitionBlindsColumns8FromRight);  // 37
VMO_TRANSITION_ROUTINE(TransitionBlindsColumns16FromLeft);  // 38
VMO_TRANSITION_ROUTINE(TransitionBlindsColumns16FromRight); // 39
VMO_TRANSITION_ROUTINE(TransitionBlindsRows8FromTop);       // 40
VMO_TRANSITION_ROUTINE(TransitionBlindsRows8FromBottom);    // 41
VMO_TRANSITION_ROUTINE(TransitionBlindsRows16FromTop);      // 42
VMO_TRANSITION_ROUTINE(TransitionBlindsRows16FromBottom);   // 43
VMO_TRANSITION_ROUTINE(TransitionDiagonalBlinds8);          // 44
VMO_TRANSITION_ROUTINE(TransitionDiagonalBlinds16);         // 45

// Ordered reveals in cells of 1, 2, 4 and 8 pixels, the cross-fade.
VMO_TRANSITION_ROUTINE(TransitionOrderedReveal1Inward);  // 46
VMO_TRANSITION_ROUTINE(TransitionOrderedReveal1Outward); // 47
VMO_TRANSITION_ROUTINE(TransitionOrderedReveal2Inward);  // 48
VMO_TRANSITION_ROUTINE(TransitionOrderedReveal2Outward); // 49
VMO_TRANSITION_ROUTINE(TransitionOrderedReveal4Inward);  // 50
VMO_TRANSITION_ROUTINE(TransitionOrderedReveal4Outward); // 51
VMO_TRANSITION_ROUTINE(TransitionOrderedReveal8Inward);  // 52
VMO_TRANSITION_ROUTINE(TransitionOrderedReveal8Outward); // 53
VMO_TRANSITION_ROUTINE(TransitionCrossFade);             // 54

// Scattered, pushed, turned, dropping and shaking cells.
VMO_TRANSITION_ROUTINE(TransitionScatterBlocks);     // 55
VMO_TRANSITION_ROUTINE(TransitionRadialBlocks);      // 56
VMO_TRANSITION_ROUTINE(TransitionRadialBlocksSmall); // 57
VMO_TRANSITION_ROUTINE(TransitionSwirlBlocks);       // 58
VMO_TRANSITION_ROUTINE(TransitionSpreadBlocks);      // 59
VMO_TRANSITION_ROUTINE(TransitionZoomBlocks);        // 60
VMO_TRANSITION_ROUTINE(TransitionSpinCells2);        // 61
VMO_TRANSITION_ROUTINE(TransitionSpinCells4);        // 62
VMO_TRANSITION_ROUTINE(TransitionSpinCells8);        // 63
VMO_TRANSITION_ROUTINE(TransitionSpinScatter);       // 64
VMO_TRANSITION_ROUTINE(TransitionDropCells8);        // 65
VMO_TRANSITION_ROUTINE(TransitionDropCells16);       // 66
VMO_TRANSITION_ROUTINE(TransitionJitterSettle);      // 67
VMO_TRANSITION_ROUTINE(TransitionJitterRise);        // 68

// Mosaic, inversion, staircase block wipes, smeared wipes from one side.
VMO_TRANSITION_ROUTINE(TransitionMosaic);                      // 69
VMO_TRANSITION_ROUTINE(TransitionInvert);                      // 70
VMO_TRANSITION_ROUTINE(TransitionBlockWipeColumns16FromLeft);  // 71
VMO_TRANSITION_ROUTINE(TransitionBlockWipeColumns16FromRight); // 72
VMO_TRANSITION_ROUTINE(TransitionBlockWipeColumns8FromLeft);   // 73
VMO_TRANSITION_ROUTINE(TransitionBlockWipeColumns8FromRight);  // 74
VMO_TRANSITION_ROUTINE(TransitionBlockWipeRows16FromTop);      // 75
VMO_TRANSITION_ROUTINE(TransitionBlockWipeRows16FromBottom);   // 76
VMO_TRANSITION_ROUTINE(TransitionBlockWipeRows8FromTop);       // 77
VMO_TRANSITION_ROUTINE(TransitionBlockWipeRows8FromBottom);    // 78
VMO_TRANSITION_ROUTINE(TransitionStripeWipeFromRight);         // 79
VMO_TRANSITION_ROUTINE(TransitionStripeWipeFromLeft);          // 80
VMO_TRANSITION_ROUTINE(TransitionStripeWipeFromBottom);        // 81
VMO_TRANSITION_ROUTINE(TransitionStripeWipeFromTop);           // 82
