#pragma once

#include "platform/font/Font.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// A 32-bit picture for text output checks: every pixel starts as a marker
// value, so untouched pixels are recognisable.
struct Canvas
{
    static constexpr std::uint32_t kMarker = 0x5A3C1E0Fu;

    int width;
    int height;
    std::vector<std::uint8_t> bytes;

    Canvas(int w, int h, std::uint32_t fill = kMarker)
        : width(w), height(h), bytes(static_cast<std::size_t>(w) * h * 4)
    {
        for (int i = 0; i < w * h; ++i)
            std::memcpy(&bytes[static_cast<std::size_t>(i) * 4], &fill, 4);
    }

    platform::TextTarget Target()
    {
        platform::TextTarget t;
        t.lpBits = bytes.data();
        t.nWidth = width;
        t.nHeight = height;
        t.nPitch = width * 4;
        t.rcClip = {0, 0, width, height};
        return t;
    }

    std::uint32_t At(int x, int y) const
    {
        std::uint32_t v;
        std::memcpy(&v, &bytes[(static_cast<std::size_t>(y) * width + x) * 4], 4);
        return v;
    }

    // Pixels for which `ink` holds: their count and bounding box (right and
    // bottom exclusive; all zero when there are none).
    struct Ink
    {
        int count = 0;
        RECT box = {0, 0, 0, 0};
    };
    Ink Find(const std::function<bool(std::uint32_t)>& ink) const
    {
        Ink r;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!ink(At(x, y))) continue;
                if (r.count == 0) r.box = {x, y, x + 1, y + 1};
                r.box.left = std::min<LONG>(r.box.left, x);
                r.box.top = std::min<LONG>(r.box.top, y);
                r.box.right = std::max<LONG>(r.box.right, x + 1);
                r.box.bottom = std::max<LONG>(r.box.bottom, y + 1);
                ++r.count;
            }
        return r;
    }
    Ink Touched() const
    {
        return Find([](std::uint32_t v) { return v != kMarker; });
    }
};

// The pixel word a drawn pixel of colour c holds: blue, green, red, then 0.
constexpr std::uint32_t Drawn(COLORREF c)
{
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
}

inline platform::Font MakeFont(const std::string& face, int height, int weight = platform::FW_NORMAL,
                               int quality = platform::NONANTIALIASED_QUALITY, bool italic = false,
                               bool underline = false, bool strikeOut = false)
{
    platform::FontRequest r;
    r.strFaceName = face;
    r.nHeight = height;
    r.nWeight = weight;
    r.nQuality = quality;
    r.bItalic = italic;
    r.bUnderline = underline;
    r.bStrikeOut = strikeOut;
    return platform::Font(r);
}

inline platform::TextPaint Paint(COLORREF text, int mode = platform::TRANSPARENT, COLORREF back = 0)
{
    platform::TextPaint p;
    p.rgbText = text;
    p.nBackMode = mode;
    p.rgbBack = back;
    return p;
}

// The kit's code of a double-byte character given as its two bytes.
inline int CodeOf(const std::string& sjis)
{
    const auto lead = static_cast<unsigned char>(sjis[0]);
    return sjis.size() > 1 ? lead | (static_cast<unsigned char>(sjis[1]) << 8) : lead;
}
