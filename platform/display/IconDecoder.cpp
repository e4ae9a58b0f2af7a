// Icon files (ICO): a directory of images, of which the largest and then
// deepest is decoded, from its PNG form or from its bitmap form with the mask
// below the colour rows.
#include "platform/display/DibHeader.h"
#include "platform/display/DrawContext.h"
#include "platform/display/FileBytes.h"
#include "platform/display/PictureFormats.h"
#include "platform/display/PixelFormat.h"

#include <cstring>
#include <new>
#include <vector>

namespace platform::pictures {

namespace {

// The directory: reserved 0, type 1, the count of entries; then 16 bytes per
// entry, of which only the image's size in bytes (at 8) and its offset from
// the file's start (at 12) are read: the sizes and depths stored beside them
// are only hints, and the images' own headers are read instead.
constexpr std::size_t kDirectorySize = 6;
constexpr std::size_t kEntrySize = 16;
constexpr std::size_t kBitmapHeaderSize = 40;

// One image of the file, as its header describes it; a size past the limits
// is not read.
struct IconImage
{
    const BYTE* data = nullptr;
    std::size_t size = 0;
    bool png = false;
    long long width = 0;
    long long height = 0;
    int depth = 0; // bits per pixel
};

// The size and depth of a PNG image, from its first chunk (IHDR): width and
// height, then bit depth and colour type, whose samples per pixel give the
// depth.
bool ReadPngImage(IconImage* image)
{
    if (image->size < 26 || std::memcmp(image->data + 12, "IHDR", 4) != 0) return false;
    const BYTE* ihdr = image->data + 16;
    int samples = 0;
    switch (ihdr[9]) {
    case 0: // grey
    case 3: // palette
        samples = 1;
        break;
    case 4: // grey and alpha
        samples = 2;
        break;
    case 2: // RGB
        samples = 3;
        break;
    case 6: // RGB and alpha
        samples = 4;
        break;
    default:
        return false;
    }
    image->png = true;
    image->width = Read32BigEndian(ihdr);
    image->height = Read32BigEndian(ihdr + 4);
    image->depth = ihdr[8] * samples;
    return SizeAllowed(image->width, image->height);
}

// The size and depth of a bitmap image: a 40-byte header whose height counts
// the colour rows and as many mask rows.
bool ReadBitmapImage(IconImage* image)
{
    if (image->size < kBitmapHeaderSize || Read32(image->data) != kBitmapHeaderSize) return false;
    image->width = static_cast<LONG>(Read32(image->data + 4));
    image->height = static_cast<LONG>(Read32(image->data + 8)) / 2;
    image->depth = Read16(image->data + 14);
    return SizeAllowed(image->width, image->height);
}

std::unique_ptr<Picture> DecodeIconBitmap(const IconImage& image)
{
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    // The header with the height of the colour rows alone, followed by the
    // colour table, is an ordinary bitmap header.
    std::vector<BYTE> info;
    try {
        info.assign(image.data, image.data + image.size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    Write32(info.data() + 8, static_cast<DWORD>(height));
    DibHeader h;
    if (!ReadDibHeader(info.data(), info.size(), &h) || h.compression != kBiRgb) return nullptr;
    // The colour rows, then the mask: one bit per pixel, 1 for a transparent
    // one, rows of whole 32-bit words, the bottom row first like the colours.
    const std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    if (h.tableEnd > image.size || h.imageBytes > image.size - h.tableEnd) return nullptr;
    const std::size_t maskAt = h.tableEnd + h.imageBytes;
    if (maskStride * height > image.size - maskAt) return nullptr;

    std::unique_ptr<Picture> p = NewPicture(width, height);
    if (!p) return nullptr;
    DrawContext dc(p->pixels.data(), width * 4, width, height, kFormatBgrx32);
    if (DrawDIBits(&dc, 0, 0, info.data(), info.size(), image.data + h.tableEnd, h.imageBytes) != height)
        return nullptr;
    // A 32-bit image brought its fourth bytes along: its alpha, unless they
    // are all 0 (an image made before icons had alpha).
    bool alphaStored = false;
    if (h.bitCount == 32)
        for (std::size_t i = 3; i < p->pixels.size() && !alphaStored; i += 4)
            alphaStored = p->pixels[i] != 0;
    if (alphaStored) return p;
    for (int y = 0; y < height; ++y) {
        const BYTE* mask = image.data + maskAt + static_cast<std::size_t>(height - 1 - y) * maskStride;
        BYTE* row = p->pixels.data() + static_cast<std::size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            const bool transparent = (mask[x >> 3] >> (7 - (x & 7))) & 1;
            row[x * 4 + 3] = transparent ? 0 : 255;
        }
    }
    return p;
}

} // namespace

bool LooksLikeIcon(const BYTE* data, std::size_t size)
{
    return size >= kDirectorySize && Read16(data) == 0 && Read16(data + 2) == 1;
}

std::unique_ptr<Picture> DecodeIcon(const BYTE* data, std::size_t size)
{
    if (!LooksLikeIcon(data, size)) return nullptr;
    const std::size_t count = Read16(data + 4);
    if (count == 0 || count > (size - kDirectorySize) / kEntrySize) return nullptr;
    IconImage best;
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE* entry = data + kDirectorySize + i * kEntrySize;
        const std::size_t bytes = Read32(entry + 8);
        const std::size_t offset = Read32(entry + 12);
        if (offset > size || bytes > size - offset) return nullptr;
        IconImage image;
        image.data = data + offset;
        image.size = bytes;
        if (!(LooksLikePng(image.data, image.size) ? ReadPngImage(&image) : ReadBitmapImage(&image)))
            return nullptr;
        const long long area = image.width * image.height;
        const long long bestArea = best.width * best.height;
        if (!best.data || area > bestArea || (area == bestArea && image.depth > best.depth)) best = image;
    }
    return best.png ? DecodePng(best.data, best.size) : DecodeIconBitmap(best);
}

} // namespace platform::pictures
