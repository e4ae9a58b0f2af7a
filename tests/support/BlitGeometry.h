#pragma once

// The arguments of one blit (position, optional source rectangle, stretch size
// and clip) and a generator of random ones, shared by the blit families'
// pair tests.
#include "platform/Types.h"

#include <random>
#include <sstream>
#include <string>

struct Geometry
{
    int x = 0, y = 0;
    bool hasSrcRect = false, hasSize = false, hasClip = false;
    RECT srcRect{};
    SIZE size{};
    RECT clip{};

    const RECT* SrcRect() const { return hasSrcRect ? &srcRect : nullptr; }
    const SIZE* Size() const { return hasSize ? &size : nullptr; }
    const RECT* Clip() const { return hasClip ? &clip : nullptr; }

    std::string Describe() const
    {
        std::ostringstream o;
        o << "x=" << x << " y=" << y;
        if (hasSrcRect)
            o << " src=(" << srcRect.left << "," << srcRect.top << "," << srcRect.right << ","
              << srcRect.bottom << ")";
        if (hasSize) o << " size=" << size.cx << "x" << size.cy;
        if (hasClip)
            o << " clip=(" << clip.left << "," << clip.top << "," << clip.right << "," << clip.bottom << ")";
        return o.str();
    }
};

// How often and how far RandomGeometry reaches: the lowest y, one source
// rectangle in spreadOdds reaching 3 pixels out of the source, a draw of
// 0..9 at or above stretchFrom a real stretch (and stretchFrom - 1 a stretch
// to the same size), stretch sizes up to maxWidth x maxHeight.
struct GeometryRanges
{
    int minY = -6;
    int spreadOdds = 5;
    int stretchFrom = 4;
    int maxWidth = 15;
    int maxHeight = 15;
};

// Random blit geometry: positions around and beyond the destination, source
// rectangles mostly inside the source (sometimes reaching out, empty or
// inverted), no stretch, a stretch to the same size or a real stretch (now
// and then to a zero or negative size), clips inside, across or outside.
inline Geometry RandomGeometry(std::mt19937& rng, int sw, int sh, int dw, int dh,
                               const GeometryRanges& r = {})
{
    auto in = [&](int lo, int hi) {
        return static_cast<int>(lo + rng() % static_cast<unsigned>(hi - lo + 1));
    };
    Geometry g;
    g.x = in(-6, dw + 2);
    g.y = in(r.minY, dh + 2);
    if (in(0, 3) != 0) {
        g.hasSrcRect = true;
        const int spread = in(0, r.spreadOdds - 1) == 0 ? 3 : 0;
        g.srcRect = RECT{in(-spread, sw - 1), in(-spread, sh - 1), 0, 0};
        g.srcRect.right = in(g.srcRect.left - (in(0, 9) == 0 ? 2 : -1), sw + spread);
        g.srcRect.bottom = in(g.srcRect.top - (in(0, 9) == 0 ? 2 : -1), sh + spread);
    }
    const int mode = in(0, 9);
    if (mode >= r.stretchFrom) {
        g.hasSize = true;
        g.size = SIZE{in(mode == 9 ? -2 : 1, r.maxWidth), in(mode == 9 ? -2 : 1, r.maxHeight)};
    } else if (mode == r.stretchFrom - 1) {
        g.hasSize = true;
        const RECT R = g.hasSrcRect ? g.srcRect : RECT{0, 0, sw, sh};
        g.size = SIZE{R.right - R.left, R.bottom - R.top};
    }
    if (in(0, 2) != 0) {
        g.hasClip = true;
        g.clip = RECT{in(-3, dw), in(-3, dh), 0, 0};
        g.clip.right = in(g.clip.left - 1, dw + 3);
        g.clip.bottom = in(g.clip.top - 1, dh + 3);
    }
    return g;
}
