#pragma once

#include "draw/CPlaneBase.h"
#include "platform/Types.h"
#include "util/smart_ptr.h"

#include <vector>

// Screen transitions: a source plane drawn onto a destination only partly, in
// a pattern set by the phase (0 shows nothing of the source, 256 all of it).
// Called once per frame with a rising phase over an unchanged background, a
// transition brings a new picture in over the old one.
//
// Every routine takes (destination, source, x, y, phase, mode, ratio, clip):
// x, y place the source's top-left corner; the mode picks the destination
// operation for each piece (0 CopyBlt, 1 ColorKeyBlt, 2 AlphaBlendBlt with
// the ratio, 3 TransparentBlt; any other draws nothing); clip (null = the
// whole destination) goes unchanged to every blit. Phase 0 or less draws
// nothing; 256 or more draws the whole source once with the mode's operation
// and returns its result; phases 1-255 draw the pattern and return 0 unless
// the routine says otherwise.
using TransitionRoutine = int (*)(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                                  int ratio, const RECT* clip);

// The number of numbered transitions (0-82).
constexpr int kTransitionCount = 83;

// Effect n's own pattern at a phase, without the partner rule above 256; 1
// for a number outside 0-82. Entries 0 and 1 are the same pattern.
int TransitionPatternBlt(int n, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode,
                         int ratio, const RECT* clip);

// A transition of the program's own, reached through a negative effect number.
class IUserTransition
{
  public:
    virtual int Blt(CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                    const RECT* clip) = 0;
    virtual ~IUserTransition();
};

// User transitions: effect -1 is entry 0, -2 entry 1 and so on. Nothing in
// the kit adds to it.
extern std::vector<smart_ptr<IUserTransition>> TransitionUserList;

// Plays effect n at a phase. Negative n runs the user transition -1 - n
// (1 when there is none). Above 256 an effect with a partner runs the
// partner at 512 - phase, so phases 257-512 take the picture away again;
// one without a partner draws nothing. 1 for n of 83 or more. Otherwise the
// routine's result.
int TransitionBlt(int n, CPlaneBase* dst, CPlaneBase* src, int x, int y, int phase, int mode, int ratio,
                  const RECT* clip);
