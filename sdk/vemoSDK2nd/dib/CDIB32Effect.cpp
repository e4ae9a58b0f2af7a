// The rectangle effects and alpha operations of the 32-bit DIB plane. Until
// their pixel work is in place they change nothing and answer 2, "not served
// yet", as the fast plane's unfinished entries do.
#include "dib/CDIB32P5.h"
#include "dib/CDIB32PMMX.h"

namespace {
constexpr int kNotServedYet = 2;
}

int CDIB32Base::MakeAlphaFromGrey(CDIB32Base*, int, int, int, int, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::CopyWithAlphaRatio(CDIB32Base*, int, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::SmoothRect(const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::MosaicBlt(int, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::FlushBlt(const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::FadeRect(int, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::FadeAlphaRect(int, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::FlushAlpha(const RECT*)
{
    return kNotServedYet;
}

int CDIB32P5::AddColorToRect(DWORD, const RECT*)
{
    return kNotServedYet;
}

int CDIB32P5::SubColorFromRect(DWORD, const RECT*)
{
    return kNotServedYet;
}

int CDIB32PMMX::AddColorToRect(DWORD, const RECT*)
{
    return kNotServedYet;
}

int CDIB32PMMX::SubColorFromRect(DWORD, const RECT*)
{
    return kNotServedYet;
}
