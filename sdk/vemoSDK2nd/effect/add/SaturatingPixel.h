#pragma once

// Saturating addition and subtraction of pixels, channel by channel: a sum
// stops at the channel's maximum (31, 63 or 255), a difference at 0, and no
// channel carries or borrows into its neighbour. Every function takes the
// destination pixel d and the source pixel s and returns the new destination
// pixel (d + s or d - s).
//
// The 16-bit, 24-bit and plain 32-bit forms work on all channels at once with
// carry masks: the carries out of each channel's top bit are collected into a
// mask M that is all ones in every channel that overflows (underflows for the
// subtraction); such channels are then forced to their maximum (to 0), and the
// others take the plain sum (difference), which cannot spill any more.
//
//   565 words       all 16 bits are channels.
//   555 words       bit 15 carries no colour: bit 15 of the result is the
//                   exclusive or of the two words' bits 15; bits 0-14 never
//                   depend on it.
//   pairs           two 16-bit pixels in one 32-bit word (the left pixel in the
//                   low half); each half is exactly the one-pixel result.
//   24-bit          the three low bytes (bytes above them are dropped); one
//                   form for both byte orders, as the three channels are alike.
//   32-bit          bytes 0-2 saturate; byte 3 wraps modulo 256, taking no
//                   carry or borrow from byte 2.
//
// The alpha layouts work per channel on 8-bit channels (AddSubPixelA).
//
// The weighting helpers scale a source pixel before the step through the
// start-up tables of draw/blit/BlendTables.h (no multiplication per pixel).
#include "draw/blit/BlendTables.h"
#include "draw/pixel/PixelLayout.h"
#include "platform/Types.h"

#include <cstdint>

namespace pixel::sat {

namespace detail {
// The 565 overflow mask from the carries C (bits 4, 10 and 15 of one word, or
// of each half of a pair): the carry bits are spread down over their channel
// by an arithmetic shift and completed by the additions below.
inline DWORD Mask565(DWORD c)
{
    const DWORD t = static_cast<DWORD>(static_cast<std::int32_t>((c + 0x3DF0u) << 16) >> 21);
    return ((t & 0xFBFFu) + 0x200u) ^ 0x3EFu;
}
inline DWORD Mask565Pair(DWORD c)
{
    const DWORD t = static_cast<DWORD>(static_cast<std::int32_t>(c + 0x3DF7BDF0u) >> 5);
    return ((t & 0xFBFF7BFFu) + 0x02004200u) ^ 0x03EF7BEFu;
}
} // namespace detail

// ---- 565
inline DWORD Add565(DWORD d, DWORD s)
{
    const DWORD x = (((s ^ d) >> 1) & 0x7BEFu) + (s & d);
    const DWORD m = detail::Mask565(x & 0x8410u);
    return (m | (s + d - m)) & 0xFFFFu;
}
inline DWORD Sub565(DWORD d, DWORD s)
{
    const DWORD x = (((~d ^ s) >> 1) & 0x7BEFu) + (~d & s);
    const DWORD m = detail::Mask565(x & 0x8410u);
    return ((d | m) - (s | m)) & 0xFFFFu;
}
inline DWORD Add565Pair(DWORD d, DWORD s)
{
    const DWORD x = (((s ^ d) >> 1) & 0x7BEF7BEFu) + (s & d);
    const DWORD m = detail::Mask565Pair(x & 0x84108410u);
    return m | (s + d - m);
}
inline DWORD Sub565Pair(DWORD d, DWORD s)
{
    const DWORD x = (((~d ^ s) >> 1) & 0x7BEF7BEFu) + (~d & s);
    const DWORD m = detail::Mask565Pair(x & 0x84108410u);
    return (d | m) - (s | m);
}

// ---- 555
inline DWORD Add555(DWORD d, DWORD s)
{
    const DWORD x = ((s ^ d) & 0x7BDEu) + ((s & d) << 1);
    const DWORD c = (x >> 5) & 0x421u;
    const DWORD m = (c + 0x3DEFu) ^ 0x3DEFu;
    return (m | (s + d - m)) & 0xFFFFu;
}
inline DWORD Sub555(DWORD d, DWORD s)
{
    const DWORD x = ((~d ^ s) & 0x7BDEu) + ((~d & s) << 1);
    const DWORD c = (x >> 5) & 0x421u;
    const DWORD m = (c + 0x3DEFu) ^ 0x3DEFu;
    return ((d | m) - (s | m)) & 0xFFFFu;
}
// The pair forms take the sources' bits 15 out of the arithmetic and put
// them back by exclusive or, so that a source word with bit 15 set cannot
// carry into the pixel beside it.
inline DWORD Add555Pair(DWORD d, DWORD s)
{
    const DWORD top = s & 0x80008000u;
    s &= 0x7FFF7FFFu;
    const DWORD x = ((s ^ d) & 0x7BDE7BDEu) + ((s & d) << 1);
    const DWORD c = (x >> 5) & 0x04210421u;
    const DWORD m = (c + 0x3DEF3DEFu) ^ 0x3DEF3DEFu;
    return (m | (s + d - m)) ^ top;
}
inline DWORD Sub555Pair(DWORD d, DWORD s)
{
    const DWORD top = s & 0x80008000u;
    s &= 0x7FFF7FFFu;
    const DWORD x = ((~d ^ s) & 0x7BDE7BDEu) + ((~d & s) << 1);
    const DWORD c = (x >> 5) & 0x04210421u;
    const DWORD m = (c + 0x3DEF3DEFu) ^ 0x3DEF3DEFu;
    return ((d | m) - (s | m)) ^ top;
}

// ---- three bytes (24-bit layouts) and whole 32-bit words
inline DWORD Add32(DWORD d, DWORD s)
{
    const DWORD x = ((s ^ d) & 0xFEFEFEu) + ((s & d) << 1);
    const DWORD c = (x >> 8) & 0x10101u;
    const DWORD m = (c + 0x7F7F7Fu) ^ 0x7F7F7Fu;
    return m | (s + d - m);
}
inline DWORD Sub32(DWORD d, DWORD s)
{
    const DWORD x = ((~d ^ s) & 0xFEFEFEu) + ((~d & s) << 1);
    const DWORD c = (x >> 8) & 0x10101u;
    const DWORD m = (c + 0x7F7F7Fu) ^ 0x7F7F7Fu;
    return (d | m) - (s | m);
}
inline DWORD Add24(DWORD d, DWORD s)
{
    return Add32(d & 0xFFFFFFu, s & 0xFFFFFFu) & 0xFFFFFFu;
}
inline DWORD Sub24(DWORD d, DWORD s)
{
    return Sub32(d & 0xFFFFFFu, s & 0xFFFFFFu) & 0xFFFFFFu;
}

// ---- 8-bit channels, compared one by one (the alpha layouts). Only r, g and
// b change; a is d's.
template <bool Subtract> inline Channels AddSubPixelA(Channels d, Channels s)
{
    auto one = [](int dc, int sc) {
        const int v = Subtract ? dc - sc : dc + sc;
        return static_cast<BYTE>(v > 255 ? 255 : v < 0 ? 0 : v);
    };
    return Channels{one(d.r, s.r), one(d.g, s.g), one(d.b, s.b), d.a};
}

// ---- weighting of a source pixel

// The 16-level table level that a ratio 0-255 selects: 555 words (and 565
// pairs) use ratio / 16, a 565 pixel handled alone the even level below.
constexpr int RatioLevel(int ratio)
{
    return (ratio & 255) >> 4;
}
constexpr int RatioLevel565Single(int ratio)
{
    return ((ratio & 255) >> 5) * 2;
}

inline DWORD Level565(DWORD w, int level)
{
    return Level565Table[level][w & 0xFFFFu];
}
inline DWORD Level555(DWORD w, int level)
{
    return Level555Table[level][w & 0xFFFFu];
}
inline DWORD Level565Pair(DWORD p, int level)
{
    return Level565(p, level) | Level565(p >> 16, level) << 16;
}
inline DWORD Level555Pair(DWORD p, int level)
{
    return Level555(p, level) | Level555(p >> 16, level) << 16;
}

// Bytes 0-2 each times k / 255 (truncated); byte 3 becomes 0.
inline DWORD ScaleBytes(DWORD v, int k)
{
    const BYTE* row = BlendMulTable[k & 255];
    return row[v & 255] | static_cast<DWORD>(row[(v >> 8) & 255]) << 8 |
           static_cast<DWORD>(row[(v >> 16) & 255]) << 16;
}

// A 565 or 555 colour word with each channel widened to 8 bits (zeros
// below), times k / 255, and narrowed again by dropping the low bits.
inline DWORD ScaleWord565(DWORD w, int k)
{
    const BYTE* row = BlendMulTable[k & 255];
    const Channels c = Widen565(w);
    return Pack565(Channels{row[c.r], row[c.g], row[c.b], 255});
}
inline DWORD ScaleWord555(DWORD w, int k)
{
    const BYTE* row = BlendMulTable[k & 255];
    const Channels c = Widen555(w);
    return Pack555(Channels{row[c.r], row[c.g], row[c.b], 255});
}

} // namespace pixel::sat
