#pragma once

#include "platform/Types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The system's picture decoders, read from memory into 32-bit pixels: PNG
// (libpng), JPEG (libjpeg), GIF (giflib, the first frame on its logical
// screen), icons (ICO) and Windows metafiles (WMF, drawn by libwmf). The
// stand-in for the operating system's picture objects; sizes are in pixels.
// Enhanced metafiles (EMF) are not read.
//
// Icons: of the images an icon file holds, the largest (in pixels), then the
// deepest (bits per pixel), the first of equals. An image is a PNG file or a
// bitmap without its file header whose height counts its colour rows and the
// rows of its mask below them (1, 4, 8, 16, 24 or 32 bits per pixel,
// uncompressed). A pixel its mask marks has alpha 0, the others 255; a 32-bit
// image whose fourth bytes are not all 0 carries its alpha there instead.
// Colours keep their stored values whatever their alpha, as PNG's do. Every
// directory entry must lie inside the file and be an image of one of these
// forms, and the chosen image must hold all its rows and mask.
//
// Metafiles, with or without the placeable header: a placeable metafile is
// as large as its bounding box at its units per inch: the box in HIMETRIC
// units (0.01 mm) converted to pixels at kScreenLogicalDpi, each step rounded.
// A metafile without that header is as large as the first window extent it
// sets, one unit per pixel, or, when it sets none, reaches from (0, 0) to the
// far corner of what it draws. The page is white, every pixel opaque. The
// records play as into a picture of the system's: the mapping starts
// anisotropic with the placeable box (else that first window, else one unit a
// pixel from (0, 0)) as the window and the page as the viewport, and the
// records' map modes, window and viewport origins and extents, offsets,
// scalings, saves and restores change it as the system's device context does
// (platform/display/MetafileMapping.h). Before anything draws a metafile its
// records are walked: each must lie inside the file, the end record must come,
// the points and text a record counts and the bitmaps it holds must fit in it,
// and no bitmap may be drawn mirrored (a destination of negative size). A
// metafile larger than kMaxMetafilePixels is given up, and so is one that
// would stretch a bitmap over more pixels than that, or whose text would (a
// text's length times the square of the largest font so far, in pixels; text
// before any font, and a font of height 0, are 12 units high), or whose pens
// would be wider than kMaxMetafilePenWidth pixels, or whose records, as they
// are given to the drawing, would pass the size it takes
// (platform/display/MetafileRecords.h). libwmf then draws it in a process of
// its own under limits of processor time, memory and stack, ended with the
// program; a load that takes longer than kMetafileTimeLimitMs in all (the walk
// over the records and the process's start included), or whose drawing
// process ends in any other way than with the page, gives up the metafile
// (platform/display/MetafilePainter.h).
namespace platform {

// Pictures with more pixels than this, or wider or higher than
// kMaxPictureSide, are refused.
inline constexpr long long kMaxPicturePixels = 1LL << 26;
inline constexpr int kMaxPictureSide = 32767;
// The screen's logical pixels per inch, at which sizes given in physical
// units become pixels.
inline constexpr int kScreenLogicalDpi = 96;
// Metafiles are drawn onto a page of at most this many pixels (the bitmaps
// they hold are no larger), with pens no wider, within this time.
inline constexpr long long kMaxMetafilePixels = 1LL << 24;
inline constexpr int kMaxMetafilePenWidth = 64;
inline constexpr int kMetafileTimeLimitMs = 5000;

struct Picture
{
    int width = 0;
    int height = 0;
    // Rows top down, width * 4 bytes each: blue, green, red, alpha.
    std::vector<BYTE> pixels;
};

// The picture the data holds, or null when no decoder takes it (an unknown
// format, damaged or truncated data, a size past the limits). The format is
// told by the data's first bytes, never by a file name. When the metafile
// reader refuses the data, *refusal (when given) says why in a line of
// English; otherwise it is left empty.
std::unique_ptr<Picture> DecodePicture(const BYTE* data, std::size_t size, std::string* refusal = nullptr);

} // namespace platform
