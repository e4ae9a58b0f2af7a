// The rectangle blits of the 32-bit DIB plane: sixteen pixel rules
// (DibPixelRules.h), each read left to right and mirrored, same size or
// stretched (DibBltSetup.h, draw/pixel/SampleWalk.h). The integer
// implementation and the vector one differ only in the rule forms they pick.
//
// Results: 0, also when nothing is drawn; 1 when the source is missing (or is
// not a DIB plane).
#include "dib/CDIB32P5.h"
#include "dib/CDIB32PMMX.h"
#include "dib/DibBltSetup.h"
#include "dib/DibPixelRules.h"
#include "draw/pixel/SampleWalk.h"

namespace {

using namespace dibpx;

// The rule forms DIB_BLITS gives CDIB32P5: only the alpha, add and subtract rules come from here,
// and kVector is passed to DibRow to pick its row form.
struct IntegerForms
{
    static constexpr bool kVector = false;
    using Alpha = AlphaRuleInteger;
    using Add = AddRuleInteger;
    using Sub = SubRuleInteger;
};

// The same choice for CDIB32PMMX, which CDIB32P6 inherits unchanged.
struct VectorForms
{
    static constexpr bool kVector = true;
    using Alpha = AlphaRuleVector;
    using Add = AddRuleVector;
    using Sub = SubRuleVector;
};

// Returned before any other check when the source pointer is null, here and in TransparentBlt and
// TransparentBlendBlt.
constexpr int kNoSource = 1;

// Shared body of every rectangle blit. The order matters: a null source answers 1 first, then an
// invalid surface on either side or a DibBltSetup that leaves nothing visible answers 0 without
// drawing. Otherwise WalkSampled steps 4-byte pixels through the clipped, possibly stretched or
// mirrored walk and hands each row to DibRow.
template <class Forms, class Key, class Rule>
int Blt(CDIB32Base* dst, CDIB32Base* src, const SBltGeometry& at, bool mirrored, const Rule& rule)
{
    if (!src) return kNoSource;
    const SSurfaceInfo& D = *dst->GetSurfaceInfo();
    const SSurfaceInfo& S = *src->GetSurfaceInfo();
    // An invalid surface counts as nothing to draw, not as an error, so the caller still gets 0.
    if (!D.bValid || !S.bValid) return 0;
    pixel::SSampledBlt walk;
    if (!DibBltSetup(DibBlt(D, S, at), mirrored, &walk)) return 0;
    // The key is built from the source's colour key, never the destination's.
    pixel::WalkSampled<4>(walk, D, S, DibRow<Rule, Key, Forms::kVector>{rule, Key{src->GetColorKey()}});
    return 0;
}

} // namespace

// Defines a blit and its mirrored twin for class cls. The two bodies differ only in the mirrored
// flag given to Blt, and the rule expression is evaluated afresh in each call.
#define DIB_OP(cls, F, name, mirror, rule, Key)                                                              \
    int cls::name(CDIB32Base* src, int x, int y, const RECT* srcRect, const SIZE* dstSize, const RECT* clip) \
    {                                                                                                        \
        return Blt<F, Key>(this, src, {x, y, srcRect, dstSize, clip}, false, rule);                          \
    }                                                                                                        \
    int cls::mirror(CDIB32Base* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,                 \
                    const RECT* clip)                                                                        \
    {                                                                                                        \
        return Blt<F, Key>(this, src, {x, y, srcRect, dstSize, clip}, true, rule);                           \
    }
// The RGB forms build their rule per call from the two ratio arguments, since these change from
// call to call.
#define DIB_OP_RGB(cls, F, name, mirror, Rule, Key)                                                          \
    int cls::name(CDIB32Base* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,            \
                  const SIZE* dstSize, const RECT* clip)                                                     \
    {                                                                                                        \
        const Rule rule(dstRGB, srcRGB);                                                                     \
        return Blt<F, Key>(this, src, {x, y, srcRect, dstSize, clip}, false, rule);                          \
    }                                                                                                        \
    int cls::mirror(CDIB32Base* src, int x, int y, DWORD dstRGB, DWORD srcRGB, const RECT* srcRect,          \
                    const SIZE* dstSize, const RECT* clip)                                                   \
    {                                                                                                        \
        const Rule rule(dstRGB, srcRGB);                                                                     \
        return Blt<F, Key>(this, src, {x, y, srcRect, dstSize, clip}, true, rule);                           \
    }
// The sixteen rule pairs. Only F::Add, F::Sub and F::Alpha differ between the integer and vector
// classes; the other rules are shared. The no-alpha keyed pair uses ColourKey where the other
// keyed pairs use WholeKey.
#define DIB_BLITS(cls, F)                                                                                    \
    DIB_OP(cls, F, ColorKeyBlt, ColorKeyBltMirror, CopyRule{}, WholeKey)                                     \
    DIB_OP(cls, F, CopyBlt, CopyBltMirror, CopyRule{}, NoKey)                                                \
    DIB_OP(cls, F, ColorKeyHalfBlendBlt, ColorKeyHalfBlendBltMirror, HalfRule{}, WholeKey)                   \
    DIB_OP(cls, F, HalfBlendBlt, HalfBlendBltMirror, HalfRule{}, NoKey)                                      \
    DIB_OP_RGB(cls, F, ColorKeyBlendBltRGB, ColorKeyBlendBltRGBMirror, RatioRule, WholeKey)                  \
    DIB_OP_RGB(cls, F, BlendBltRGB, BlendBltRGBMirror, RatioRule, NoKey)                                     \
    DIB_OP(cls, F, AddKeyBlt, AddKeyBltMirror, F::Add{}, WholeKey)                                           \
    DIB_OP(cls, F, AddBlt, AddBltMirror, F::Add{}, NoKey)                                                    \
    DIB_OP(cls, F, SubKeyBlt, SubKeyBltMirror, F::Sub{}, WholeKey)                                           \
    DIB_OP(cls, F, SubBlt, SubBltMirror, F::Sub{}, NoKey)                                                    \
    DIB_OP(cls, F, ColorKeyBltNoAlpha, ColorKeyBltNoAlphaMirror, NoAlphaRule{}, ColourKey)                   \
    DIB_OP(cls, F, CopyBltNoAlpha, CopyBltNoAlphaMirror, NoAlphaRule{}, NoKey)                               \
    DIB_OP_RGB(cls, F, AlphaBlendBltRGB, AlphaBlendBltRGBMirror, AlphaRatioRule, NoKey)                      \
    DIB_OP(cls, F, AlphaBlt, AlphaBltMirror, F::Alpha{}, NoKey)                                              \
    DIB_OP(cls, F, ColorKeyBltKeepAlpha, ColorKeyBltKeepAlphaMirror, KeepAlphaRule{}, WholeKey)              \
    DIB_OP(cls, F, CopyBltKeepAlpha, CopyBltKeepAlphaMirror, KeepAlphaRule{}, NoKey)

// One expansion per class; CDIB32P6 gets the vector bodies by inheriting CDIB32PMMX.
DIB_BLITS(CDIB32P5, IntegerForms)
DIB_BLITS(CDIB32PMMX, VectorForms)

int CDIB32Base::TransparentBlendBlt(CDIB32Base* src, int x, int y, int ratio, const RECT* srcRect,
                                    const SIZE* dstSize, const RECT* clip)
{
    // Ratio 0 answers 0 before the source is checked, so a null source is not reported here.
    if (ratio == 0) return 0;
    // Ratio 256 means the full source, so the plain transparent blit is used.
    if (ratio == 256) return TransparentBlt(src, x, y, srcRect, dstSize, clip);
    if (!src) return kNoSource;
    // The ratio is copied into each colour byte: ratio 0x40 gives p = 0x404040 and destination
    // ratios 0xFFFFFF - p = 0xBFBFBF.
    const DWORD p = static_cast<DWORD>(ratio) * 0x010101u;
    // An alpha source takes the alpha-ratio rule, which uses no key; otherwise the keyed ratio
    // blend is used.
    if (src->IsAlpha()) return AlphaBlendBltRGB(src, x, y, 0xFFFFFFu - p, p, srcRect, dstSize, clip);
    return ColorKeyBlendBltRGB(src, x, y, 0xFFFFFFu - p, p, srcRect, dstSize, clip);
}

int CDIB32Base::TransparentBlt(CDIB32Base* src, int x, int y, const RECT* srcRect, const SIZE* dstSize,
                               const RECT* clip)
{
    if (!src) return kNoSource;
    // Both calls are virtual, so the variant class's rule forms are used.
    if (src->IsAlpha()) return AlphaBlt(src, x, y, srcRect, dstSize, clip);
    return ColorKeyBlt(src, x, y, srcRect, dstSize, clip);
}
