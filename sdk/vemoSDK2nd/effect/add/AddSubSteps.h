#pragma once

// The per-pixel steps of the additive and subtractive blits (see
// draw/pixel/BltWalk.h for the step shape), one template for the eight
// families: add or subtract, with or without the colour key, with or without
// a ratio. A step first skips a source pixel that counts as the key (keyed
// families), then weighs a copy of the source pixel (Weigh) and adds it to or
// subtracts it from the destination pixel with saturation (Apply).
//
// Weighing, by pair (destination <- source):
//   3 <- 3     ratio: Level565Table at the even level (ratio / 32) * 2 for a
//              pixel handled alone, at ratio / 16 for the two pixels of a pair
//   4 <- 4     ratio: Level555Table at ratio / 16
//   5 6 7 8 12 13 onto themselves
//              ratio: bytes 0-2 times ratio / 255, byte 3 of the copy 0
//   10, 11 onto themselves
//              ratio: the colour word's channels widened, times ratio / 255,
//              narrowed; the source alpha is not used
//   3 <- 10, 4 <- 11
//              the ratio as for 10 and 11, then the source alpha through the
//              level tables: 565 at the even level alpha & 14, 555 at alpha
//   5 <- 12, 6 <- 13, 7 <- 12, 8 <- 13
//              the ratio, then bytes 0-2 times alpha / 255 (alpha = byte 3)
//
// Applying, by destination:
//   3, 4       the 565 or 555 word form (555 bit 15: d15 xor s15)
//   5, 6       the three bytes; the byte after the pixel is not touched
//   7, 8       the whole word: byte 3 wraps modulo 256 (a weighted copy has
//              byte 3 = 0, so it stays); subtracting an alpha source from 8
//              writes 0 into byte 3
//   10, 11     only the colour word, channel by channel; the alpha byte and
//              the fourth byte stay, 555 bit 15 becomes 0
//   12, 13     bytes 0-2 channel by channel; byte 3 (the alpha) becomes 255
//
// The unkeyed 16-bit same-layout steps also have a pair form (Pair) for two
// pixels in one 32-bit word, which the unstretched walk uses.
#include "draw/pixel/BltDispatch.h"
#include "draw/pixel/PixelLayout.h"
#include "effect/add/ScaledRows.h"
#include "effect/add/SaturatingPixel.h"

#include <type_traits>

namespace pixel {

enum class AddSubKind { Add, Sub };

struct AddSubParams
{
    int ratio = 255; // only its low 8 bits count; ratio families only
    DWORD key = 0;   // the source's colour key in its own format; keyed families only
};

// The pairs every family serves: each layout onto itself, and an alpha
// source onto the plain layout of its channel order.
using AddSubPairs =
    PairList<Pair<Layout565, Layout565>, Pair<Layout555, Layout555>, Pair<LayoutBGR24, LayoutBGR24>,
             Pair<LayoutRGB24, LayoutRGB24>, Pair<LayoutBGRX32, LayoutBGRX32>,
             Pair<LayoutRGBX32, LayoutRGBX32>, Pair<LayoutA565, LayoutA565>, Pair<LayoutA555, LayoutA555>,
             Pair<LayoutARGB, LayoutARGB>, Pair<LayoutABGR, LayoutABGR>, Pair<LayoutA565, Layout565>,
             Pair<LayoutA555, Layout555>, Pair<LayoutARGB, LayoutBGR24>, Pair<LayoutABGR, LayoutRGB24>,
             Pair<LayoutARGB, LayoutBGRX32>, Pair<LayoutABGR, LayoutRGBX32>>;

template <AddSubKind Kind, bool Keyed, bool Ratio> struct AddSubFamily
{
    static constexpr bool kSub = Kind == AddSubKind::Sub;

    template <class Src, class Dst> struct Step
    {
        static constexpr bool kSame = std::is_same_v<Src, Dst>;
        static constexpr bool kPairForm = !Keyed && kSame && Dst::kBytes == 2;

        explicit Step(const AddSubParams& p) : ratio(p.ratio & 255), key(p.key) {}

        void operator()(BYTE* d, const BYTE* s) const
        {
            if constexpr (Keyed)
                if (Src::IsKey(s, key)) return;
            Apply(d, Weigh(Src::Load(s)));
        }

        // Two 16-bit pixels: the destination word at d, the source word at s.
        void Pair(BYTE* d, const BYTE* s) const requires kPairForm
        {
            DWORD v = Load32(s);
            if constexpr (Ratio)
                v = Dst::kWord555 ? sat::Level555Pair(v, sat::RatioLevel(ratio))
                                  : sat::Level565Pair(v, sat::RatioLevel(ratio));
            ApplyPair(d, v);
        }

        // A whole unstretched row of the weighted addition between two plain
        // 32-bit planes of one layout.
        static constexpr bool kAddScaledRow =
            Ratio && !Keyed && !kSub && kSame && Dst::kBytes == 4 && !Dst::kAlpha;
        void Row(BYTE* d, const BYTE* s, int w) const requires kAddScaledRow
        {
            int i = scaled::rows::AddScaledRow32(d, s, w, static_cast<unsigned>(ratio));
            for (; i < w; ++i)
                (*this)(d + 4 * i, s + 4 * i);
        }

        // The weighted copy of the raw source pixel v, in the destination's
        // form.
        DWORD Weigh(DWORD v) const
        {
            if constexpr (Src::kBytes == 2) {
                if constexpr (!Ratio)
                    return v;
                else if constexpr (Src::kWord555)
                    return sat::Level555(v, sat::RatioLevel(ratio));
                else
                    return sat::Level565(v, sat::RatioLevel565Single(ratio));
            } else if constexpr (Src::kAlpha && Src::kCopyBytes == 3) {
                // Alpha-16: the colour word, the ratio on its channels.
                DWORD w = v & 0xFFFF;
                if constexpr (Ratio)
                    w = Src::kWord555 ? sat::ScaleWord555(w, ratio) : sat::ScaleWord565(w, ratio);
                if constexpr (kSame) return w;
                const int alpha = static_cast<int>(v >> 16) & 0xF;
                return Src::kWord555 ? sat::Level555(w, alpha) : sat::Level565(w, alpha & 0xE);
            } else {
                // Bytes: the ratio, then (an alpha source onto a plain layout)
                // the source's alpha.
                DWORD w = v;
                if constexpr (Ratio) w = sat::ScaleBytes(w, ratio);
                if constexpr (Src::kAlpha && !kSame) w = sat::ScaleBytes(w, static_cast<int>(v >> 24));
                return w;
            }
        }

        // Adds the weighted source v to the destination pixel at d (or
        // subtracts it).
        static void Apply(BYTE* d, DWORD v)
        {
            if constexpr (Dst::kBytes == 2) {
                const DWORD w = Load16(d);
                if constexpr (Dst::kWord555)
                    Store16(d, kSub ? sat::Sub555(w, v) : sat::Add555(w, v));
                else
                    Store16(d, kSub ? sat::Sub565(w, v) : sat::Add565(w, v));
            } else if constexpr (Dst::kBytes == 3) {
                const DWORD w = Load24(d);
                Store24(d, kSub ? sat::Sub24(w, v) : sat::Add24(w, v));
            } else if constexpr (!Dst::kAlpha) {
                DWORD r = kSub ? sat::Sub32(Load32(d), v) : sat::Add32(Load32(d), v);
                if constexpr (kSub && std::is_same_v<Src, LayoutABGR>) r &= 0xFFFFFF;
                Store32(d, r);
            } else if constexpr (Dst::kCopyBytes == 3) {
                // Alpha-16: only the colour word is written.
                const Channels c = sat::AddSubPixelA<kSub>(Dst::Widen(Load16(d)), Dst::Widen(v & 0xFFFF));
                Store16(d, Dst::kWord555 ? Pack555(c) : Pack565(c));
            } else {
                // Alpha-32: bytes 0-2 one by one (like bytes meet), alpha 255.
                const Channels c = sat::AddSubPixelA<kSub>(
                    Channels{d[0], d[1], d[2], 255}, Channels{static_cast<BYTE>(v), static_cast<BYTE>(v >> 8),
                                                              static_cast<BYTE>(v >> 16), 255});
                Store32(d, c.r | static_cast<DWORD>(c.g) << 8 | static_cast<DWORD>(c.b) << 16 | 0xFF000000u);
            }
        }

        // Two 16-bit destination pixels at d and two weighted source pixels.
        static void ApplyPair(BYTE* d, DWORD v) requires(Dst::kBytes == 2)
        {
            const DWORD w = Load32(d);
            if constexpr (Dst::kWord555)
                Store32(d, kSub ? sat::Sub555Pair(w, v) : sat::Add555Pair(w, v));
            else
                Store32(d, kSub ? sat::Sub565Pair(w, v) : sat::Add565Pair(w, v));
        }

        int ratio;
        DWORD key;
    };
};

} // namespace pixel
