// The fast plane's blend and alpha operations: blends at one and two ratios,
// alpha blits, the pattern alpha blit, mosaic, colour inversion, alpha from a
// grey ramp and colour copy keeping alpha. Until a family is in place its
// entries draw nothing: blits answer "pair not supported" (2); the pattern
// blit and the operations on one plane answer 1.
#include "draw/CFastPlane.h"

int CFastPlane::KeyBlendBlt(CFastPlane*, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::RatioBlendBlt(CFastPlane*, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::KeyBlendBlt2(CFastPlane*, int, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::RatioBlendBlt2(CFastPlane*, int, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::InnerAlphaBlt(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::InnerAlphaBlendBlt(CFastPlane*, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::MakeAlphaFromGrey(CFastPlane*, int, int, int, int, int, int, const RECT*, const SIZE*,
                                  const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::CopyColorKeepAlpha(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::PatternAlphaBlt(CFastPlane*, int, int, const BYTE*, const RECT*, const SIZE*, const RECT*)
{
    return 1;
}
int CFastPlane::MosaicBlt(int, const RECT*)
{
    return 1;
}
int CFastPlane::FlushBlt(const RECT*)
{
    return 1;
}
