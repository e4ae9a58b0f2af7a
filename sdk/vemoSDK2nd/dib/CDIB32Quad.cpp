// The quadrilateral mapping, rotation and morph blits of the 32-bit DIB plane.
// Until their pixel work is in place they draw nothing and answer 2, "not
// served yet", as the fast plane's unfinished entries do.
#include "dib/CDIB32Base.h"

namespace {
constexpr int kNotServedYet = 2;
}

int CDIB32Base::ColorKeyQuadBlt(CDIB32Base*, const POINT*, const POINT*, const RECT*, int)
{
    return kNotServedYet;
}

int CDIB32Base::ColorKeyRectToQuadBlt(CDIB32Base*, const RECT*, const POINT*, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::ColorKeyQuadToRectBlt(CDIB32Base*, const POINT*, const RECT*, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::QuadBlt(CDIB32Base*, const POINT*, const POINT*, const RECT*, int)
{
    return kNotServedYet;
}

int CDIB32Base::RectToQuadBlt(CDIB32Base*, const RECT*, const POINT*, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::QuadToRectBlt(CDIB32Base*, const POINT*, const RECT*, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::ColorKeyRotateZoomBlt(CDIB32Base*, const RECT*, int, int, int, int, int, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::RotateZoomBlt(CDIB32Base*, const RECT*, int, int, int, int, int, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::ColorKeyMorphBlt(CDIB32Base*, CMorphTable*, int, int, const RECT*, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::MorphBlt(CDIB32Base*, CMorphTable*, int, int, const RECT*, const RECT*)
{
    return kNotServedYet;
}
