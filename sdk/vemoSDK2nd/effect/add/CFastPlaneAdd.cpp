// The fast plane's additive and subtractive operations: plain, colour-keyed and
// ratio blits, and a colour added to or subtracted from a rectangle. Until a
// family is in place its entries draw nothing: blits answer "pair not
// supported" (2); the operations on one plane answer 1.
#include "draw/CFastPlane.h"

int CFastPlane::AddKeyBlt(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::AddBlt(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::SubKeyBlt(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::SubBlt(CFastPlane*, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::AddRatioBlt(CFastPlane*, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::AddKeyRatioBlt(CFastPlane*, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::SubRatioBlt(CFastPlane*, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::SubKeyRatioBlt(CFastPlane*, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return NotSupportedYet();
}
int CFastPlane::AddColorToRect(COLORREF, const RECT*)
{
    return 1;
}
int CFastPlane::SubColorFromRect(COLORREF, const RECT*)
{
    return 1;
}
