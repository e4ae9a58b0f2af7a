#include "effect/add/FadeRectWorker.h"

#include "draw/blit/BlendTables.h"
#include "draw/pixel/BltWalk.h"
#include "draw/pixel/LayoutSwitch.h"
#include "draw/pixel/PixelLayout.h"
#include "effect/add/ScaledRows.h"

namespace {

using namespace pixel;

// One pixel darkened in place; the table row is chosen once per call.
template <class L> struct FadeStep;

// 16-bit plain words: one entry of a level table.
template <> struct FadeStep<Layout565>
{
    // Eight even levels: (ratio >> 5) * 2.
    explicit FadeStep(int r) : l((r & 0xE0) >> 4), level(Level565Table[l]) {}
    void operator()(BYTE* d) const { Store16(d, level[Load16(d)]); }
    void Row(BYTE* d, int w) const
    {
        for (int i = scaled::rows::LevelRow<false>(d, w, l); i < w; ++i)
            (*this)(d + 2 * i);
    }
    unsigned l;
    const WORD* level;
};

template <> struct FadeStep<Layout555>
{
    explicit FadeStep(int r) : l((r & 0xF0) >> 4), level(Level555Table[l]) {}
    void operator()(BYTE* d) const { Store16(d, level[Load16(d)]); }
    void Row(BYTE* d, int w) const
    {
        for (int i = scaled::rows::LevelRow<true>(d, w, l); i < w; ++i)
            (*this)(d + 2 * i);
    }
    unsigned l;
    const WORD* level;
};

// 16-bit colour words with alpha: widened, multiplied, packed back; the
// alpha byte and the pad byte stay.
template <bool Is555> struct FadeAlpha16Step
{
    explicit FadeAlpha16Step(int r) : mul(BlendMulTable[r]) {}
    void operator()(BYTE* d) const
    {
        const DWORD w = Load16(d);
        Channels c = Is555 ? Widen555(w) : Widen565(w);
        c.r = mul[c.r];
        c.g = mul[c.g];
        c.b = mul[c.b];
        Store16(d, Is555 ? Pack555(c) : Pack565(c));
    }
    const BYTE* mul;
};
template <> struct FadeStep<LayoutA565> : FadeAlpha16Step<false>
{
    using FadeAlpha16Step::FadeAlpha16Step;
};
template <> struct FadeStep<LayoutA555> : FadeAlpha16Step<true>
{
    using FadeAlpha16Step::FadeAlpha16Step;
};

// Byte layouts: the three colour bytes multiplied; the fourth byte of the
// plain 32-bit layouts becomes 0, the alpha of the alpha layouts 255.
template <int Type, int Bytes, int R0, bool Alpha> struct FadeStep<LayoutBytes<Type, Bytes, R0, Alpha>>
{
    explicit FadeStep(int r) : ratio(static_cast<unsigned>(r)), mul(BlendMulTable[r]) {}
    void operator()(BYTE* d) const
    {
        d[0] = mul[d[0]];
        d[1] = mul[d[1]];
        d[2] = mul[d[2]];
        if constexpr (Bytes == 4) d[3] = Alpha ? 255 : 0;
    }
    void Row(BYTE* d, int w) const requires(Bytes == 4)
    {
        for (int i = scaled::rows::ScaleBytesRow32(d, w, ratio, Alpha); i < w; ++i)
            (*this)(d + 4 * i);
    }
    unsigned ratio;
    const BYTE* mul;
};

} // namespace

void FadeRectWorker(const SSurfaceInfo& info, int type, int ratio, const RECT& rc)
{
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    const int r = ratio & 0xFF;
    VisitColourLayout(type, [&](auto layout) {
        using L = decltype(layout);
        WalkRect<L>(info, rc, FadeStep<L>(r));
    });
}
