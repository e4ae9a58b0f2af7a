#pragma once

// Calling a generic function with the layout traits of a surface type chosen
// at run time, for operations on one plane (fill, pixel reads) that are
// written once for all layouts, and for the display plane's blits.
#include "draw/pixel/PixelLayout.h"

namespace pixel {

// Calls f(L{}) with the traits of a plain layout (types 3-8) and returns
// true; returns false for every other type.
template <class F> bool VisitPlainLayout(int type, F&& f)
{
    switch (type) {
    case SurfaceType::RGB565:
        f(Layout565{});
        return true;
    case SurfaceType::RGB555:
        f(Layout555{});
        return true;
    case SurfaceType::BGR24:
        f(LayoutBGR24{});
        return true;
    case SurfaceType::RGB24:
        f(LayoutRGB24{});
        return true;
    case SurfaceType::BGRX32:
        f(LayoutBGRX32{});
        return true;
    case SurfaceType::RGBX32:
        f(LayoutRGBX32{});
        return true;
    default:
        return false;
    }
}

// Calls f(L{}) with the traits of a colour layout (types 3-8 and 10-13) and
// returns true; returns false for every other type.
template <class F> bool VisitColourLayout(int type, F&& f)
{
    switch (type) {
    case SurfaceType::A565:
        f(LayoutA565{});
        return true;
    case SurfaceType::A555:
        f(LayoutA555{});
        return true;
    case SurfaceType::ARGB:
        f(LayoutARGB{});
        return true;
    case SurfaceType::ABGR:
        f(LayoutABGR{});
        return true;
    default:
        return VisitPlainLayout(type, f);
    }
}

// Calls f(L{}) with the traits of a display layout (types 2-8: the 8-bit
// index and the plain layouts) and returns true; returns false for every other
// type.
template <class F> bool VisitDisplayLayout(int type, F&& f)
{
    if (type != SurfaceType::Palette8) return VisitPlainLayout(type, f);
    f(LayoutPalette8{});
    return true;
}

} // namespace pixel
