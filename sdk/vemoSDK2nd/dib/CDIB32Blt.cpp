// The rectangle blits of the 32-bit DIB plane. Until their pixel work is in
// place they draw nothing and answer 2, "not served yet", as the fast plane's
// unfinished entries do.
#include "dib/CDIB32P5.h"
#include "dib/CDIB32PMMX.h"

namespace {
constexpr int kNotServedYet = 2;
}

#define CDIB32_STUB_BLT(cls, name)                                                                           \
    int cls::name(CDIB32Base*, int, int, const RECT*, const SIZE*, const RECT*)                              \
    {                                                                                                        \
        return kNotServedYet;                                                                                \
    }
#define CDIB32_STUB_BLT_RGB(cls, name)                                                                       \
    int cls::name(CDIB32Base*, int, int, DWORD, DWORD, const RECT*, const SIZE*, const RECT*)                \
    {                                                                                                        \
        return kNotServedYet;                                                                                \
    }
#define CDIB32_STUB_BLITS(cls)                                                                               \
    CDIB32_STUB_BLT(cls, ColorKeyBlt)                                                                        \
    CDIB32_STUB_BLT(cls, CopyBlt)                                                                            \
    CDIB32_STUB_BLT(cls, ColorKeyHalfBlendBlt)                                                               \
    CDIB32_STUB_BLT(cls, HalfBlendBlt)                                                                       \
    CDIB32_STUB_BLT_RGB(cls, ColorKeyBlendBltRGB)                                                            \
    CDIB32_STUB_BLT_RGB(cls, BlendBltRGB)                                                                    \
    CDIB32_STUB_BLT(cls, AddKeyBlt)                                                                          \
    CDIB32_STUB_BLT(cls, AddBlt)                                                                             \
    CDIB32_STUB_BLT(cls, SubKeyBlt)                                                                          \
    CDIB32_STUB_BLT(cls, SubBlt)                                                                             \
    CDIB32_STUB_BLT(cls, ColorKeyBltNoAlpha)                                                                 \
    CDIB32_STUB_BLT(cls, CopyBltNoAlpha)                                                                     \
    CDIB32_STUB_BLT_RGB(cls, AlphaBlendBltRGB)                                                               \
    CDIB32_STUB_BLT(cls, AlphaBlt)                                                                           \
    CDIB32_STUB_BLT(cls, ColorKeyBltKeepAlpha)                                                               \
    CDIB32_STUB_BLT(cls, CopyBltKeepAlpha)                                                                   \
    CDIB32_STUB_BLT(cls, ColorKeyBltMirror)                                                                  \
    CDIB32_STUB_BLT(cls, CopyBltMirror)                                                                      \
    CDIB32_STUB_BLT(cls, ColorKeyHalfBlendBltMirror)                                                         \
    CDIB32_STUB_BLT(cls, HalfBlendBltMirror)                                                                 \
    CDIB32_STUB_BLT_RGB(cls, ColorKeyBlendBltRGBMirror)                                                      \
    CDIB32_STUB_BLT_RGB(cls, BlendBltRGBMirror)                                                              \
    CDIB32_STUB_BLT(cls, AddKeyBltMirror)                                                                    \
    CDIB32_STUB_BLT(cls, AddBltMirror)                                                                       \
    CDIB32_STUB_BLT(cls, SubKeyBltMirror)                                                                    \
    CDIB32_STUB_BLT(cls, SubBltMirror)                                                                       \
    CDIB32_STUB_BLT(cls, ColorKeyBltNoAlphaMirror)                                                           \
    CDIB32_STUB_BLT(cls, CopyBltNoAlphaMirror)                                                               \
    CDIB32_STUB_BLT_RGB(cls, AlphaBlendBltRGBMirror)                                                         \
    CDIB32_STUB_BLT(cls, AlphaBltMirror)                                                                     \
    CDIB32_STUB_BLT(cls, ColorKeyBltKeepAlphaMirror)                                                         \
    CDIB32_STUB_BLT(cls, CopyBltKeepAlphaMirror)

CDIB32_STUB_BLITS(CDIB32P5)
CDIB32_STUB_BLITS(CDIB32PMMX)

int CDIB32Base::TransparentBlendBlt(CDIB32Base*, int, int, int, const RECT*, const SIZE*, const RECT*)
{
    return kNotServedYet;
}

int CDIB32Base::TransparentBlt(CDIB32Base*, int, int, const RECT*, const SIZE*, const RECT*)
{
    return kNotServedYet;
}
