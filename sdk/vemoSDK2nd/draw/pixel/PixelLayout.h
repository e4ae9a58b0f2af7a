#pragma once

// Layout traits: one type per surface layout (see draw/SurfaceType.h) that
// says how one pixel of that layout is read and written. Pixel code is written
// once against these traits and instantiated per layout pair; nothing here
// knows about any particular operation.
//
// Every layout L offers:
//   L::kType          the surface type code
//   L::kBytes         bytes per pixel
//   L::kCopyBytes     bytes a copy between two planes of this layout moves
//                     (the alpha-16 layouts leave their fourth byte alone)
//   L::kAlpha         the layout carries per-pixel alpha
//   L::kWord555       the colour is a 5-5-5 word (bit 15 carries no colour)
//   L::Load(p)        the raw pixel at p as a DWORD (2, 3 or 4 bytes; the
//                     alpha-16 layouts give colour word | alpha byte << 16)
//   L::Store(p, v)    writes a raw pixel (kCopyBytes bytes)
//   L::Widen(v)       raw pixel -> 8-bit channels: narrow channels are shifted
//                     up with zeros below (565 white is 248, 252, 248); alpha
//                     4 -> 8 bits by a shift of 4 (15 becomes 240), plain
//                     layouts give alpha 255
//   L::Pack(c)        8-bit channels -> raw pixel: low bits are dropped; alpha
//                     8 -> 4 bits by a shift of 4; plain 32-bit layouts get 0
//                     in byte 3, plain 555 words 0 in bit 15
//   L::IsKey(p, key)  whether the pixel at p counts as the colour key given
//                     in this layout's pixel format: 16-bit words and the
//                     alpha-16 colour words compare 16 bits, 24-bit layouts
//                     three bytes, plain 32-bit layouts all 32 bits, alpha-32
//                     layouts the three colour bytes
//
// All reads and writes go through bytes or memcpy, never through misaligned
// pointers.
#include "draw/SurfaceType.h"
#include "draw/blit/PaletteMatchTable.h"
#include "platform/Types.h"

#include <cstring>

namespace pixel {

// One pixel as 8-bit channels.
struct Channels
{
    BYTE r;
    BYTE g;
    BYTE b;
    BYTE a; // 255 for layouts without alpha
};

inline DWORD Load16(const BYTE* p)
{
    WORD w;
    std::memcpy(&w, p, 2);
    return w;
}
inline void Store16(BYTE* p, DWORD v)
{
    const WORD w = static_cast<WORD>(v);
    std::memcpy(p, &w, 2);
}
inline DWORD Load24(const BYTE* p)
{
    return p[0] | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16;
}
inline void Store24(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
}
inline DWORD Load32(const BYTE* p)
{
    DWORD v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void Store32(BYTE* p, DWORD v)
{
    std::memcpy(p, &v, 4);
}

// Channel helpers of the 16-bit words.
inline Channels Widen565(DWORD w)
{
    return Channels{static_cast<BYTE>((w >> 8) & 0xF8), static_cast<BYTE>((w >> 3) & 0xFC),
                    static_cast<BYTE>((w << 3) & 0xF8), 255};
}
inline DWORD Pack565(Channels c)
{
    return (c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3);
}
inline Channels Widen555(DWORD w)
{
    return Channels{static_cast<BYTE>((w >> 7) & 0xF8), static_cast<BYTE>((w >> 2) & 0xF8),
                    static_cast<BYTE>((w << 3) & 0xF8), 255};
}
inline DWORD Pack555(Channels c)
{
    return (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3);
}

// ---- 8-bit palette index (type 2). Only ever a destination: a colour is
// matched to the palette through PaletteMatchTable.
struct LayoutPalette8
{
    static constexpr int kType = SurfaceType::Palette8;
    static constexpr int kBytes = 1;
    static constexpr int kCopyBytes = 1;
    static constexpr bool kAlpha = false;
    static constexpr bool kWord555 = false;
    static DWORD Load(const BYTE* p) { return *p; }
    static void Store(BYTE* p, DWORD v) { *p = static_cast<BYTE>(v); }
    static DWORD Pack(Channels c)
    {
        return PaletteMatchTable[(c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3)];
    }
    static bool IsKey(const BYTE* p, DWORD key) { return *p == (key & 0xFF); }
};

// ---- 16-bit words (types 3, 4)
struct Layout565
{
    static constexpr int kType = SurfaceType::RGB565;
    static constexpr int kBytes = 2;
    static constexpr int kCopyBytes = 2;
    static constexpr bool kAlpha = false;
    static constexpr bool kWord555 = false;
    static DWORD Load(const BYTE* p) { return Load16(p); }
    static void Store(BYTE* p, DWORD v) { Store16(p, v); }
    static Channels Widen(DWORD v) { return Widen565(v); }
    static DWORD Pack(Channels c) { return Pack565(c); }
    static bool IsKey(const BYTE* p, DWORD key) { return Load16(p) == (key & 0xFFFF); }
};

struct Layout555
{
    static constexpr int kType = SurfaceType::RGB555;
    static constexpr int kBytes = 2;
    static constexpr int kCopyBytes = 2;
    static constexpr bool kAlpha = false;
    static constexpr bool kWord555 = true;
    static DWORD Load(const BYTE* p) { return Load16(p); }
    static void Store(BYTE* p, DWORD v) { Store16(p, v); }
    static Channels Widen(DWORD v) { return Widen555(v); }
    static DWORD Pack(Channels c) { return Pack555(c); }
    static bool IsKey(const BYTE* p, DWORD key) { return Load16(p) == (key & 0xFFFF); }
};

// ---- 24 and 32 bits. R0 is the byte that holds red (0 or 2); blue is in
// byte 2 - R0.
template <int Type, int Bytes, int R0, bool Alpha> struct LayoutBytes
{
    static constexpr int kType = Type;
    static constexpr int kBytes = Bytes;
    static constexpr int kCopyBytes = Bytes;
    static constexpr bool kAlpha = Alpha;
    static constexpr bool kWord555 = false;
    static constexpr int kRed = R0;
    static constexpr int kBlue = 2 - R0;
    static DWORD Load(const BYTE* p)
    {
        if constexpr (Bytes == 3)
            return Load24(p);
        else
            return Load32(p);
    }
    static void Store(BYTE* p, DWORD v)
    {
        if constexpr (Bytes == 3)
            Store24(p, v);
        else
            Store32(p, v);
    }
    static Channels Widen(DWORD v)
    {
        return Channels{static_cast<BYTE>(v >> (8 * kRed)), static_cast<BYTE>(v >> 8),
                        static_cast<BYTE>(v >> (8 * kBlue)), Alpha ? static_cast<BYTE>(v >> 24) : BYTE{255}};
    }
    static DWORD Pack(Channels c)
    {
        DWORD v = static_cast<DWORD>(c.r) << (8 * kRed) | static_cast<DWORD>(c.g) << 8 |
                  static_cast<DWORD>(c.b) << (8 * kBlue);
        if constexpr (Alpha) v |= static_cast<DWORD>(c.a) << 24;
        return v;
    }
    static bool IsKey(const BYTE* p, DWORD key)
    {
        if constexpr (Bytes == 3)
            return Load24(p) == (key & 0xFFFFFF);
        else if constexpr (Alpha)
            return (Load32(p) & 0xFFFFFF) == (key & 0xFFFFFF);
        else
            return Load32(p) == key;
    }
};

using LayoutBGR24 = LayoutBytes<SurfaceType::BGR24, 3, 2, false>;
using LayoutRGB24 = LayoutBytes<SurfaceType::RGB24, 3, 0, false>;
using LayoutBGRX32 = LayoutBytes<SurfaceType::BGRX32, 4, 2, false>;
using LayoutRGBX32 = LayoutBytes<SurfaceType::RGBX32, 4, 0, false>;
using LayoutARGB = LayoutBytes<SurfaceType::ARGB, 4, 2, true>;
using LayoutABGR = LayoutBytes<SurfaceType::ABGR, 4, 0, true>;

// ---- 16-bit colour with a 4-bit alpha byte (types 10, 11): bytes 0-1 the
// colour word, byte 2 the alpha 0-15, byte 3 never written.
template <int Type, bool Is555> struct LayoutAlpha16
{
    static constexpr int kType = Type;
    static constexpr int kBytes = 4;
    static constexpr int kCopyBytes = 3;
    static constexpr bool kAlpha = true;
    static constexpr bool kWord555 = Is555;
    static DWORD Load(const BYTE* p) { return Load24(p); }
    static void Store(BYTE* p, DWORD v) { Store24(p, v); }
    static Channels Widen(DWORD v)
    {
        Channels c = Is555 ? Widen555(v & 0xFFFF) : Widen565(v & 0xFFFF);
        c.a = static_cast<BYTE>(v >> 12 & 0xF0); // alpha << 4, within 8 bits
        return c;
    }
    static DWORD Pack(Channels c)
    {
        return (Is555 ? Pack555(c) : Pack565(c)) | static_cast<DWORD>(c.a >> 4) << 16;
    }
    static bool IsKey(const BYTE* p, DWORD key) { return Load16(p) == (key & 0xFFFF); }
};

using LayoutA565 = LayoutAlpha16<SurfaceType::A565, false>;
using LayoutA555 = LayoutAlpha16<SurfaceType::A555, true>;

} // namespace pixel
