#pragma once

// The step functors of the basic blits (see BltWalk.h for the step shape):
// the converting copy, the keyed converting copy and the fill of a rectangle.
// New blit families add their own steps beside these, in their own headers,
// built on the layout traits and PixelConvert.
#include "draw/pixel/ConvertRows.h"
#include "draw/pixel/PixelConvert.h"
#include "draw/pixel/PixelLayout.h"

#include <type_traits>

namespace pixel {

struct CopyParams
{
};

// A 565 source and a plain 32-bit destination.
template <class Src, class Dst>
constexpr bool kWiden565 = std::is_same_v<Src, Layout565> && !Dst::kAlpha && Dst::kBytes == 4;

// Writes every source pixel converted into the destination layout.
template <class Src, class Dst> struct CopyStep
{
    explicit CopyStep(const CopyParams&) {}
    static constexpr bool kRowCopy = std::is_same_v<Src, Dst> && Dst::kCopyBytes == Dst::kBytes;
    void operator()(BYTE* d, const BYTE* s) const { ConvertPixel<Src, Dst>(d, s); }

    // 565 rows to and from the plain 32-bit layouts, several pixels at a time.
    void Row(BYTE* d, const BYTE* s, int w) const requires(kWiden565<Src, Dst> || kWiden565<Dst, Src>)
    {
        int i;
        if constexpr (kWiden565<Src, Dst>)
            i = rows::WidenRow565<Dst::kRed>(d, s, w);
        else
            i = rows::NarrowRow565<Src::kRed>(d, s, w);
        for (; i < w; ++i)
            ConvertPixel<Src, Dst>(d + Dst::kBytes * i, s + Src::kBytes * i);
    }
};

struct ColorKeyParams
{
    DWORD key; // the source's colour key in the source's pixel format
};

// One plain layout of 16 or 32 bits on both sides, whose key compares the
// whole pixel.
template <class Src, class Dst>
constexpr bool kKeyedRows = std::is_same_v<Src, Dst> && !Src::kAlpha && Src::kCopyBytes == Src::kBytes &&
                            (Src::kBytes == 2 || Src::kBytes == 4);

// As CopyStep, leaving the destination pixel alone where the source pixel
// counts as the key (Src::IsKey).
template <class Src, class Dst> struct ColorKeyStep
{
    explicit ColorKeyStep(const ColorKeyParams& p) : key(p.key) {}
    void operator()(BYTE* d, const BYTE* s) const
    {
        if (!Src::IsKey(s, key)) ConvertPixel<Src, Dst>(d, s);
    }

    // Rows within one plain layout of 16 or 32 bits, several pixels at a time.
    void Row(BYTE* d, const BYTE* s, int w) const requires(kKeyedRows<Src, Dst>)
    {
        for (int i = rows::KeyedCopyRow<Src::kBytes>(d, s, w, key); i < w; ++i)
            (*this)(d + Src::kBytes * i, s + Src::kBytes * i);
    }
    DWORD key;
};

// Writes one raw pixel value (Dst::kCopyBytes bytes) into every pixel.
template <class Dst> struct FillStep
{
    DWORD value;
    void operator()(BYTE* d) const { Dst::Store(d, value); }
};

} // namespace pixel
