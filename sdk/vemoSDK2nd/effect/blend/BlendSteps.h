#pragma once

// The pixel rules of the blend family, written once against the layout traits
// (draw/pixel/PixelLayout.h) and used as step functors by the walks
// (draw/pixel/BltWalk.h). Within every pair served here the colour channels of
// source and destination lie in the same byte order, so the byte rules treat
// bytes 0-2 alike whatever colour they hold.
//
// Every weight and level comes from the blend tables (draw/blit/BlendTables.h):
//   MUL = BlendMulTable, INV = BlendInvMulTable, S = BlendDiffTable,
//   L = Level565Table or Level555Table (by the layout's colour word).
// A 4-bit alpha (the low four bits of the alpha byte of the alpha-16 layouts)
// meets an 8-bit ratio or weight as 16 x alpha; an 8-bit weight meets the level
// tables as weight >> 4.
#include "draw/blit/BlendTables.h"
#include "draw/pixel/BltWalk.h"
#include "effect/blend/BlendRows.h"
#include "effect/blend/BlendRowsAvx2.h"
#include "draw/pixel/PixelLayout.h"

#include <type_traits>

namespace blend {

using namespace pixel;

// ---------------------------------------------------------------- layout kinds

template <class L> constexpr bool kWord16 = L::kBytes == 2;                                    // 3, 4
template <class L> constexpr bool kAlpha16 = L::kAlpha&& L::kCopyBytes == 3;                   // 10, 11
template <class L> constexpr bool kAlpha32 = L::kAlpha&& L::kBytes == 4 && L::kCopyBytes == 4; // 12, 13
template <class L> constexpr bool kPlain32 = !L::kAlpha && L::kBytes == 4;                     // 7, 8

// The level table rows of a layout with a 16-bit colour word.
template <class L> inline const WORD (*LevelRows())[65536]
{
    if constexpr (L::kWord555)
        return Level555Table;
    else
        return Level565Table;
}

// The 4-bit alpha of an alpha-16 pixel.
inline unsigned Alpha4(const BYTE* p)
{
    return p[2] & 15u;
}

// What a byte rule writes into byte 3 of the destination: 0 for the plain
// 32-bit layouts, 255 for the alpha-32 layouts (when the rule sets it), nothing
// for the 24-bit layouts.
template <class Dst> inline void FinishByte3(BYTE* d)
{
    if constexpr (kPlain32<Dst>)
        d[3] = 0;
    else if constexpr (kAlpha32<Dst>)
        d[3] = 255;
}

// d := d + S[k][s - d] on bytes 0-2 (never leaves 0-255).
inline void MoveBytes(BYTE* d, const BYTE* s, const BYTE* diffRow)
{
    const BYTE* row = diffRow + 255;
    d[0] = static_cast<BYTE>(d[0] + row[s[0] - d[0]]);
    d[1] = static_cast<BYTE>(d[1] + row[s[1] - d[1]]);
    d[2] = static_cast<BYTE>(d[2] + row[s[2] - d[2]]);
}

// Colour word + 8-bit channels of the alpha-16 layouts.
template <class L> inline Channels WidenWord(DWORD w)
{
    if constexpr (L::kWord555)
        return Widen555(w);
    else
        return Widen565(w);
}
template <class L> inline DWORD PackWord(Channels c)
{
    if constexpr (L::kWord555)
        return Pack555(c);
    else
        return Pack565(c);
}

// ---------------------------------------------------------------- one weight

// The blend at one weight w (0-255), the rule of the one-ratio blends, of the
// ratio-scaled alpha blit and of the pattern blit:
//   16-bit ← same:        equal words untouched, else L[15-l][d] + L[l][s], l = w >> 4
//   16-bit ← alpha-16:    l = MUL[w][16a] >> 4, then as above
//   alpha-16 ← same:      k = MUL[16a][w]; each 8-bit channel MUL[k][s] + INV[k][d];
//                         alpha and pad untouched
//   bytes ← plain bytes:  d + S[w][s - d] on bytes 0-2
//   bytes ← alpha-32:     d + S[MUL[a][w]][s - d] on bytes 0-2
// byte 3: 0 on the plain 32-bit layouts, 255 on the alpha-32 layouts.
//
// Full = true is the weight 255 known at compile time (the alpha blit).
template <class Src, class Dst, bool Full = false> struct WeightBlend
{
    explicit WeightBlend(unsigned w) : w(w & 255)
    {
        if constexpr (kWord16<Dst> && kWord16<Src>) {
            const unsigned l = this->w >> 4;
            lo = LevelRows<Dst>()[15 - l];
            hi = LevelRows<Dst>()[l];
        } else if constexpr (!kWord16<Dst> && !kAlpha16<Dst>) {
            // Byte layouts: the row of the weight, or of the ratio that scales
            // each source alpha. The other rules read their rows per pixel.
            if constexpr (!Src::kAlpha)
                diff = BlendDiffTable[this->w];
            else if constexpr (!Full)
                mulRow = BlendMulTable[this->w];
        }
    }

    void operator()(BYTE* d, const BYTE* s) const
    {
        if constexpr (kWord16<Dst> && kWord16<Src>) {
            const DWORD sw = Load16(s);
            const DWORD dw = Load16(d);
            if (sw == dw) return;
            Store16(d, lo[dw] + hi[sw]);
        } else if constexpr (kWord16<Dst>) {
            unsigned l = Alpha4(s);
            if constexpr (!Full) l = BlendMulTable[w][l << 4] >> 4;
            const WORD(*L)[65536] = LevelRows<Dst>();
            Store16(d, L[15 - l][Load16(d)] + L[l][Load16(s)]);
        } else if constexpr (kAlpha16<Dst>) {
            const unsigned k = BlendMulTable[Alpha4(s) << 4][w];
            const Channels cs = WidenWord<Dst>(Load16(s));
            const Channels cd = WidenWord<Dst>(Load16(d));
            const BYTE* mul = BlendMulTable[k];
            const BYTE* inv = BlendInvMulTable[k];
            const Channels c{static_cast<BYTE>(mul[cs.r] + inv[cd.r]),
                             static_cast<BYTE>(mul[cs.g] + inv[cd.g]),
                             static_cast<BYTE>(mul[cs.b] + inv[cd.b]), 0};
            Store16(d, PackWord<Dst>(c));
        } else if constexpr (!Src::kAlpha) {
            MoveBytes(d, s, diff);
            FinishByte3<Dst>(d);
        } else {
            const unsigned k = Full ? s[3] : mulRow[s[3]];
            MoveBytes(d, s, BlendDiffTable[k]);
            FinishByte3<Dst>(d);
        }
    }

    unsigned w;
    const WORD* lo = nullptr;
    const WORD* hi = nullptr;
    const BYTE* diff = nullptr;
    const BYTE* mulRow = nullptr;
};

// ---------------------------------------------------------------- two ratios

// Source weighted by rs plus destination weighted by rd, wrapping:
//   16-bit ← same:        L[rs >> 4][s] + L[rd >> 4][d] as one 16-bit sum
//   16-bit ← alpha-16:    L[MUL[rs][16a] >> 4][s] + L[MUL[rd][240] >> 4][d]
//   alpha-16 ← same:      ws = MUL[16as][rs], wd = MUL[16ad][rd]; each 8-bit channel
//                         MUL[ws][s] + MUL[wd][d] modulo 256; alpha and pad untouched
//   bytes ← same plain:   MUL[rs][s] + MUL[rd][d] modulo 256 on bytes 0-2
//   alpha-32 ← same:      MUL[MUL[as][rs]][s] + MUL[MUL[ad][rd]][d]
//   bytes ← alpha-32:     MUL[MUL[as][rs]][s] + MUL[rd][d]
// byte 3: 0 on the plain 32-bit layouts, 255 on the alpha-32 layouts.
template <class Src, class Dst> struct TwoRatioBlend
{
    TwoRatioBlend(unsigned rs, unsigned rd) : rs(rs & 255), rd(rd & 255)
    {
        if constexpr (kWord16<Dst>) {
            srcLevel = LevelRows<Dst>()[this->rs >> 4];
            dstLevel = LevelRows<Dst>()[kWord16<Src> ? this->rd >> 4 : BlendMulTable[this->rd][240] >> 4];
        }
    }

    void operator()(BYTE* d, const BYTE* s) const
    {
        if constexpr (kWord16<Dst> && kWord16<Src>) {
            Store16(d, srcLevel[Load16(s)] + dstLevel[Load16(d)]);
        } else if constexpr (kWord16<Dst>) {
            const unsigned ls = BlendMulTable[rs][Alpha4(s) << 4] >> 4;
            Store16(d, LevelRows<Dst>()[ls][Load16(s)] + dstLevel[Load16(d)]);
        } else if constexpr (kAlpha16<Dst>) {
            const BYTE* ms = BlendMulTable[BlendMulTable[Alpha4(s) << 4][rs]];
            const BYTE* md = BlendMulTable[BlendMulTable[Alpha4(d) << 4][rd]];
            const Channels cs = WidenWord<Dst>(Load16(s));
            const Channels cd = WidenWord<Dst>(Load16(d));
            const Channels c{static_cast<BYTE>(ms[cs.r] + md[cd.r]), static_cast<BYTE>(ms[cs.g] + md[cd.g]),
                             static_cast<BYTE>(ms[cs.b] + md[cd.b]), 0};
            Store16(d, PackWord<Dst>(c));
        } else {
            const BYTE* ms = BlendMulTable[Src::kAlpha ? BlendMulTable[s[3]][rs] : rs];
            const BYTE* md = BlendMulTable[kAlpha32<Dst> ? BlendMulTable[d[3]][rd] : rd];
            d[0] = static_cast<BYTE>(ms[s[0]] + md[d[0]]);
            d[1] = static_cast<BYTE>(ms[s[1]] + md[d[1]]);
            d[2] = static_cast<BYTE>(ms[s[2]] + md[d[2]]);
            FinishByte3<Dst>(d);
        }
    }

    unsigned rs;
    unsigned rd;
    const WORD* srcLevel = nullptr;
    const WORD* dstLevel = nullptr;
};

// ---------------------------------------------------------------- alpha over alpha

// An alpha-16 source over an alpha-16 destination of the same layout:
// as = 16 sa, ad = 16 da, t = MUL[ad][240 - as]; alpha := (as + t) >> 4; when
// as + t > 0 the colour := L[15 as / (as + t)][s] + L[15 t / (as + t)][d].
template <class L> inline void AlphaOver16(BYTE* d, const BYTE* s)
{
    const unsigned as = Alpha4(s) << 4;
    const unsigned t = BlendMulTable[Alpha4(d) << 4][240 - as];
    const unsigned sum = as + t;
    d[2] = static_cast<BYTE>(sum >> 4);
    if (sum == 0) return;
    const WORD(*rows)[65536] = LevelRows<L>();
    Store16(d, rows[as * 15 / sum][Load16(s)] + rows[t * 15 / sum][Load16(d)]);
}

// An alpha-32 source over an alpha-32 destination: t = MUL[ad][255 - as]; both
// alphas 0 leave the pixel; otherwise ws = 255 as / (as + t), wd = 255 t /
// (as + t), each colour byte MUL[ws][s] + MUL[wd][d], alpha := 255.
inline void AlphaOver32(BYTE* d, const BYTE* s)
{
    const unsigned as = s[3];
    const unsigned t = BlendMulTable[d[3]][255 - as];
    const unsigned sum = as + t;
    if (sum == 0) return;
    const BYTE* ms = BlendMulTable[as * 255 / sum];
    const BYTE* md = BlendMulTable[t * 255 / sum];
    d[0] = static_cast<BYTE>(ms[s[0]] + md[d[0]]);
    d[1] = static_cast<BYTE>(ms[s[1]] + md[d[1]]);
    d[2] = static_cast<BYTE>(ms[s[2]] + md[d[2]]);
    d[3] = 255;
}

// ---------------------------------------------------------------- steps

struct RatioParams
{
    int ratio;
};

struct TwoRatioParams
{
    int srcRatio;
    int dstRatio;
};

// Any of the parameter records above with the source's colour key.
template <class Params> struct Keyed
{
    DWORD key;
    Params params;
};

// A step that leaves the destination alone where the source pixel counts as
// the source's key (Src::IsKey) and applies Inner elsewhere.
template <class Src, class Inner> struct KeySkip
{
    template <class Params> explicit KeySkip(const Keyed<Params>& p) : key(p.key), inner(p.params) {}
    void operator()(BYTE* d, const BYTE* s) const
    {
        if (!Src::IsKey(s, key)) inner(d, s);
    }
    // Whole rows where the inner step can skip the key itself.
    void Row(BYTE* d, const BYTE* s, int w) const requires
        requires(const Inner& in, BYTE* dd, const BYTE* ss, const DWORD* k)
    {
        in.KeyedRow(dd, ss, 1, k);
    }
    {
        inner.KeyedRow(d, s, w, &key);
    }
    DWORD key;
    Inner inner;
};

// Same-layout 24- and 32-bit pairs, whose rows are moved byte by byte at one
// weight.
template <class Src, class Dst>
constexpr bool kPlainByteRows = std::is_same_v<Src, Dst> && !Dst::kAlpha && Dst::kBytes >= 3;
// Alpha-32 sources onto plain 32-bit layouts.
template <class Src, class Dst> constexpr bool kAlphaOntoPlain32 = kAlpha32<Src>&& kPlain32<Dst>;
// Alpha-16 sources onto plain 16-bit layouts.
template <class Src, class Dst> constexpr bool kAlphaOntoWord16 = kAlpha16<Src>&& kWord16<Dst>;

// Same-layout plain 32-bit and 16-bit pairs, whose two-ratio rows are worked
// out several pixels at a time.
template <class Src, class Dst>
constexpr bool kTwoRatioRows = std::is_same_v<Src, Dst> && (kPlain32<Dst> || kWord16<Dst>);

template <class Src, class Dst> struct RatioBlendStep
{
    explicit RatioBlendStep(const RatioParams& p) : rule(static_cast<unsigned>(p.ratio)) {}
    void operator()(BYTE* d, const BYTE* s) const { rule(d, s); }

    void Row(BYTE* d, const BYTE* s, int w) const requires(kPlainByteRows<Src, Dst>)
    {
        const int n = w * Dst::kBytes;
        int i = rows::MoveBytesRow(d, s, n, rule.w, kPlain32<Dst>);
        if constexpr (kPlain32<Dst>) {
            for (; i < n; i += 4)
                rule(d + i, s + i);
        } else {
            // 24-bit rows may stop inside a pixel: finish byte by byte.
            const BYTE* row = BlendDiffTable[rule.w] + 255;
            for (; i < n; ++i)
                d[i] = static_cast<BYTE>(d[i] + row[s[i] - d[i]]);
        }
    }
    void Row(BYTE* d, const BYTE* s, int w) const requires(kAlphaOntoPlain32<Src, Dst>)
    {
        int i = rows::MoveByAlphaRowBest(d, s, w, rule.w, false);
        for (; i < w; ++i)
            rule(d + 4 * i, s + 4 * i);
    }
    void Row(BYTE* d, const BYTE* s, int w) const requires(kAlphaOntoWord16<Src, Dst>)
    {
        int i = rows::AlphaLevelsRowBest(d, s, w, rule.w, Dst::kWord555);
        for (; i < w; ++i)
            rule(d + 2 * i, s + 4 * i);
    }
    // Rows of one plain 32-bit layout, with the source's key skipped where
    // key is given.
    void KeyedRow(BYTE* d, const BYTE* s, int w, const DWORD* key) const
        requires(std::is_same_v<Src, Dst>&& kPlain32<Dst>)
    {
        int i = rows::MovePixelsRow(d, s, w, rule.w, key);
        for (; i < w; ++i) {
            if (!key || !Src::IsKey(s + 4 * i, *key)) rule(d + 4 * i, s + 4 * i);
        }
    }
    // Rows of one 16-bit layout, with the source's key skipped where key is
    // given.
    void KeyedRow(BYTE* d, const BYTE* s, int w, const DWORD* key) const
        requires(std::is_same_v<Src, Dst>&& kWord16<Dst>)
    {
        int i = rows::LevelsRow<Dst::kWord555>(d, s, w, rule.w >> 4, key);
        for (; i < w; ++i) {
            if (!key || !Src::IsKey(s + 2 * i, *key)) rule(d + 2 * i, s + 2 * i);
        }
    }
    void Row(BYTE* d, const BYTE* s, int w) const requires(std::is_same_v<Src, Dst>&& kWord16<Dst>)
    {
        KeyedRow(d, s, w, nullptr);
    }

    WeightBlend<Src, Dst> rule;
};

template <class Src, class Dst> struct TwoRatioBlendStep
{
    explicit TwoRatioBlendStep(const TwoRatioParams& p)
        : rule(static_cast<unsigned>(p.srcRatio), static_cast<unsigned>(p.dstRatio))
    {
    }
    void operator()(BYTE* d, const BYTE* s) const { rule(d, s); }

    // Rows of the same plain 32-bit or 16-bit layout, with the source's key
    // skipped where key is given.
    void KeyedRow(BYTE* d, const BYTE* s, int w, const DWORD* key) const requires(kTwoRatioRows<Src, Dst>)
    {
        int i;
        if constexpr (kWord16<Dst>)
            i = rows::TwoLevelsRow<Dst::kWord555>(d, s, w, rule.rs >> 4, rule.rd >> 4, key);
        else
            i = rows::TwoRatioBytesRow(d, s, w, rule.rs, rule.rd, key);
        for (; i < w; ++i) {
            BYTE* dp = d + Dst::kBytes * i;
            const BYTE* sp = s + Src::kBytes * i;
            if (!key || !Src::IsKey(sp, *key)) rule(dp, sp);
        }
    }
    void Row(BYTE* d, const BYTE* s, int w) const requires(kTwoRatioRows<Src, Dst>)
    {
        KeyedRow(d, s, w, nullptr);
    }

    TwoRatioBlend<Src, Dst> rule;
};

template <class Src, class Dst> using KeyRatioBlendStep = KeySkip<Src, RatioBlendStep<Src, Dst>>;
template <class Src, class Dst> using KeyTwoRatioBlendStep = KeySkip<Src, TwoRatioBlendStep<Src, Dst>>;

struct AlphaParams
{
};

// The alpha blit: alpha sources onto their plain layouts at full weight,
// alpha planes over alpha planes by the composites.
template <class Src, class Dst> struct AlphaStep
{
    explicit AlphaStep(const AlphaParams&) : rule(255) {}
    void operator()(BYTE* d, const BYTE* s) const
    {
        if constexpr (kAlpha16<Dst>)
            AlphaOver16<Dst>(d, s);
        else if constexpr (kAlpha32<Dst>)
            AlphaOver32(d, s);
        else
            rule(d, s);
    }
    void Row(BYTE* d, const BYTE* s, int w) const requires(kAlphaOntoPlain32<Src, Dst>)
    {
        int i = rows::MoveByAlphaRowBest(d, s, w, 255, true);
        for (; i < w; ++i)
            rule(d + 4 * i, s + 4 * i);
    }
    void Row(BYTE* d, const BYTE* s, int w) const requires(kAlphaOntoWord16<Src, Dst>)
    {
        int i = rows::AlphaLevelsRowBest(d, s, w, 255, Dst::kWord555);
        for (; i < w; ++i)
            rule(d + 2 * i, s + 4 * i);
    }
    WeightBlend<Src, Dst, true> rule;
};

struct PatternParams
{
    const BYTE* pattern; // 16 rows of 16 weights
};

// The pattern blit: the weight of each pixel is the pattern's entry at
// (source row & 15, source column & 15).
template <class Src, class Dst> struct PatternStep
{
    explicit PatternStep(const PatternParams& p) : pattern(p.pattern) {}
    struct Row
    {
        const BYTE* weights;
        void operator()(BYTE* d, const BYTE* s, long long sx) const
        {
            const WeightBlend<Src, Dst> rule{weights[sx & 15]};
            rule(d, s);
        }
    };
    Row ForRow(long long sy) const { return Row{pattern + (sy & 15) * 16}; }
    const BYTE* pattern;
};

struct RampParams
{
    const BYTE* ramp; // 256 alpha values by grey level
};

// Alpha from the grey of the source (its blue channel widened to 8 bits)
// through the ramp; only the destination's alpha is written.
template <class Src, class Dst> struct GreyAlphaStep
{
    explicit GreyAlphaStep(const RampParams& p) : ramp(p.ramp) {}
    void operator()(BYTE* d, const BYTE* s) const
    {
        unsigned grey;
        if constexpr (Src::kBytes == 2 || kAlpha16<Src>)
            grey = (Load16(s) & 31u) << 3;
        else
            grey = s[Src::kBlue];
        if constexpr (kAlpha16<Dst>)
            d[2] = static_cast<BYTE>(ramp[grey] >> 4);
        else
            d[3] = ramp[grey];
    }
    const BYTE* ramp;
};

// The colour of an alpha source onto an alpha plane of the same layout, the
// destination's alpha kept.
template <class Src, class Dst> struct CopyColorStep
{
    explicit CopyColorStep(const AlphaParams&) {}
    void operator()(BYTE* d, const BYTE* s) const
    {
        constexpr int n = kAlpha16<Dst> ? 2 : 3;
        for (int i = 0; i < n; ++i)
            d[i] = s[i];
    }
};

} // namespace blend
