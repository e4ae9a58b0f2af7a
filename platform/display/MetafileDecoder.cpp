// Windows metafiles (WMF): walked record by record here, then drawn by
// libwmf's gd device, which hands the page over as a PNG file.
//
// libwmf believes what a metafile says: a bitmap header sizes its allocation
// whatever follows it, and the metafile header's largest record sizes its
// record buffer. So libwmf is given only metafiles whose records have been
// checked (MetafileWalk below), with a header rewritten from what the walk
// found, without the placeable header; the page's size and the time it may
// take are ours.
#include "platform/MulDiv.h"
#include "platform/display/DibHeader.h"
#include "platform/display/FileBytes.h"
#include "platform/display/PictureFormats.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace platform::pictures {

namespace {

// The placeable header: key, handle, bounding box (left, top, right, bottom,
// signed words), units per inch, reserved, checksum.
constexpr DWORD kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
// The metafile header: type (1 memory, 2 disk), its size in words (9),
// version, the file's size in words, objects, the largest record in words,
// an unused word.
constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kFileWordsAt = 6;
constexpr std::size_t kMaxRecordAt = 12;
// A record: its size in words (at least 3), its function, its parameters.
constexpr std::size_t kRecordHeaderSize = 6;
constexpr DWORD kMinRecordWords = 3;

constexpr WORD kEof = 0x0000;
constexpr WORD kSetWindowOrg = 0x020B;
constexpr WORD kSetWindowExt = 0x020C;
constexpr WORD kCreateFont = 0x02FB;
constexpr WORD kCreatePen = 0x02FA;
constexpr WORD kTextOut = 0x0521;
constexpr WORD kExtTextOut = 0x0A32;

bool HasPlaceableHeader(const BYTE* data, std::size_t size)
{
    return size >= 4 && Read32(data) == kPlaceableKey;
}

bool IsMetafileHeader(const BYTE* p)
{
    const WORD type = Read16(p);
    const WORD version = Read16(p + 4);
    return (type == 1 || type == 2) && Read16(p + 2) == kHeaderSize / 2 &&
           (version == 0x0100 || version == 0x0300);
}

// ---- what records must hold

// A bitmap inside a record (bytes of it left there): a header the bitmap
// reader takes, no larger than a page, whose rows fit in the record; run-length
// data draws at most 255 pixels per two of its bytes. libwmf makes room for
// as many colours as a 40-byte header names, whatever the bit count, and
// believes its image size: both must fit in the record too.
bool BitmapFits(const BYTE* dib, std::size_t bytes)
{
    DibHeader h;
    if (!ReadDibHeader(dib, bytes, &h) || h.tableEnd > bytes) return false;
    if (h.headerSize >= 40 && (Read32(dib + 32) > (bytes - h.headerSize) / 4 || Read32(dib + 20) > bytes))
        return false;
    const long long pixels = static_cast<long long>(h.width) * h.height;
    if (pixels > kMaxMetafilePixels) return false;
    const std::size_t data = bytes - h.tableEnd;
    if (h.compression == kBiRle8 || h.compression == kBiRle4)
        return pixels <= 255 * static_cast<long long>(data / 2 + 1);
    return h.imageBytes <= data;
}

// Each rule gets the record's parameters (bytes of them).
bool PointsFit(const BYTE* p, std::size_t bytes) // count, then x, y per point
{
    return bytes >= 2 && 4 * static_cast<std::size_t>(Read16(p)) <= bytes - 2;
}

bool PolygonsFit(const BYTE* p, std::size_t bytes) // count, points per polygon, then the points
{
    if (bytes < 2) return false;
    const std::size_t polygons = Read16(p);
    if (2 * polygons > bytes - 2) return false;
    std::size_t points = 0;
    for (std::size_t i = 0; i < polygons; ++i)
        points += Read16(p + 2 + 2 * i);
    return 4 * points <= bytes - 2 - 2 * polygons;
}

bool TextFits(const BYTE* p, std::size_t bytes) // length, the text (padded to words), y, x
{
    return bytes >= 2 && (static_cast<std::size_t>(Read16(p)) + 1) / 2 * 2 + 4 <= bytes - 2;
}

bool PlacedTextFits(const BYTE* p, std::size_t bytes) // y, x, length, options, [rectangle], the text
{
    if (bytes < 8) return false;
    const std::size_t rectangle = (Read16(p + 6) & 0x0006) ? 8 : 0; // opaque or clipped
    return 8 + rectangle + Read16(p + 4) <= bytes;
}

// The bitmap follows the raster operation and the record's coordinates; a
// record of only the function's fixed words (the high byte of the function
// counts them) holds none.
template <std::size_t kBitmapAt, WORD kFunction> bool BlitFits(const BYTE* p, std::size_t bytes)
{
    if (bytes == 2 * static_cast<std::size_t>(kFunction >> 8)) return true;
    return bytes >= kBitmapAt && BitmapFits(p + kBitmapAt, bytes - kBitmapAt);
}

template <std::size_t kBitmapAt> bool BitmapAfter(const BYTE* p, std::size_t bytes)
{
    return bytes >= kBitmapAt && BitmapFits(p + kBitmapAt, bytes - kBitmapAt);
}

bool TwoWordsFit(const BYTE*, std::size_t bytes) // y, x of a window; height, width of a font
{
    return bytes >= 4;
}

struct RecordRule
{
    WORD function;
    bool (*fits)(const BYTE* params, std::size_t bytes);
};
constexpr RecordRule kRecordRules[] = {
    {0x0324, PointsFit},            // polygon
    {0x0325, PointsFit},            // polyline
    {0x0538, PolygonsFit},          // polypolygon
    {kTextOut, TextFits},           // text out
    {kExtTextOut, PlacedTextFits},  // extended text out
    {0x0940, BlitFits<16, 0x0940>}, // bitmap blit
    {0x0B41, BlitFits<20, 0x0B41>}, // bitmap stretch blit
    {0x0F43, BitmapAfter<22>},      // stretched bitmap
    {0x0142, BitmapAfter<4>},       // bitmap pattern brush
    {kSetWindowOrg, TwoWordsFit},   // window origin
    {kSetWindowExt, TwoWordsFit},   // window extent
    {kCreateFont, TwoWordsFit},     // font: height, width, ...
    {kCreatePen, TwoWordsFit},      // pen: style, width, ...
};

// What libwmf's work grows with, beyond the page: a bitmap is stretched
// over its whole destination, each character is drawn at the full size of its
// font, and a line with the square of its pen's width. The records that draw
// a bitmap, with the size their parameters have without one, and where the
// destination's height (then width) is.
struct BitmapDestination
{
    WORD function;
    std::size_t bytesWithoutBitmap;
    std::size_t heightAt;
};
constexpr BitmapDestination kBitmapDestinations[] = {
    {0x0940, 18, 8},  // bitmap blit
    {0x0B41, 22, 12}, // bitmap stretch blit
    {0x0F43, 0, 14},  // stretched bitmap
};

// ---- the walk

struct MetafileWalk
{
    bool placeable = false;
    int left = 0, top = 0, right = 0, bottom = 0, inch = 0;
    std::size_t header = 0; // where the metafile header starts
    std::size_t end = 0;    // just past the end record
    DWORD largestRecord = 0;
    // The first window origin and extent the records set.
    bool originSet = false, extentSet = false;
    int originX = 0, originY = 0, extentX = 0, extentY = 0;
    // In the metafile's units: the largest area a bitmap is drawn onto, the
    // largest height or width of a font, the widest pen; and the longest
    // text.
    long long largestBitmap = 0;
    int largestFont = 0;
    int widestPen = 0;
    std::size_t longestText = 0;
};

bool Walk(const BYTE* data, std::size_t size, MetafileWalk* w)
{
    std::size_t at = 0;
    if (HasPlaceableHeader(data, size)) {
        if (size < kPlaceableSize) return false;
        w->placeable = true;
        w->left = ReadSigned16(data + 6);
        w->top = ReadSigned16(data + 8);
        w->right = ReadSigned16(data + 10);
        w->bottom = ReadSigned16(data + 12);
        w->inch = Read16(data + 14);
        if (w->inch == 0 || w->left == w->right || w->top == w->bottom) return false;
        at = kPlaceableSize;
    }
    if (size - at < kHeaderSize || !IsMetafileHeader(data + at)) return false;
    w->header = at;
    at += kHeaderSize;
    for (;;) {
        if (size - at < kRecordHeaderSize) return false; // no end record
        const DWORD words = Read32(data + at);
        const WORD function = Read16(data + at + 4);
        if (words < kMinRecordWords || words > (size - at) / 2) return false;
        const std::size_t bytes = 2 * static_cast<std::size_t>(words);
        w->largestRecord = std::max(w->largestRecord, words);
        if (function == kEof) {
            w->end = at + bytes;
            return true;
        }
        const BYTE* params = data + at + kRecordHeaderSize;
        const std::size_t paramBytes = bytes - kRecordHeaderSize;
        for (const RecordRule& rule : kRecordRules)
            if (rule.function == function && !rule.fits(params, paramBytes)) return false;
        if (function == kSetWindowOrg && !w->originSet) {
            w->originSet = true;
            w->originY = ReadSigned16(params);
            w->originX = ReadSigned16(params + 2);
        } else if (function == kSetWindowExt && !w->extentSet) {
            w->extentSet = true;
            w->extentY = ReadSigned16(params);
            w->extentX = ReadSigned16(params + 2);
        } else if (function == kCreateFont) {
            w->largestFont = std::max(
                {w->largestFont, std::abs(ReadSigned16(params)), std::abs(ReadSigned16(params + 2))});
        } else if (function == kCreatePen) {
            // libwmf takes a pen's width unsigned: 0xFFFF is 65535 units.
            w->widestPen = std::max(w->widestPen, static_cast<int>(Read16(params + 2)));
        } else if (function == kTextOut || function == kExtTextOut) {
            w->longestText =
                std::max<std::size_t>(w->longestText, Read16(params + (function == kTextOut ? 0 : 4)));
        }
        for (const BitmapDestination& d : kBitmapDestinations) {
            if (d.function != function || paramBytes == d.bytesWithoutBitmap || paramBytes < d.heightAt + 4)
                continue;
            // libwmf does not come back from some mirrored destinations
            // (negative sizes): none is drawn.
            const int height = ReadSigned16(params + d.heightAt);
            const int width = ReadSigned16(params + d.heightAt + 2);
            if (height < 0 || width < 0) return false;
            w->largestBitmap = std::max(w->largestBitmap, static_cast<long long>(height) * width);
        }
        at += bytes;
    }
}

// ---- drawing

// The PNG file of the drawn page.
struct Page
{
    std::vector<BYTE> png;
    bool failed = false;
};

int CollectPng(void* context, char* buffer, int length)
{
    Page* page = static_cast<Page*>(context);
    if (length < 0 || page->failed) return 0;
    try {
        page->png.insert(page->png.end(), buffer, buffer + length);
    } catch (const std::bad_alloc&) {
        page->failed = true;
        return 0;
    }
    return length;
}

int PastDeadline(void* context, float)
{
    const auto* deadline = static_cast<const std::chrono::steady_clock::time_point*>(context);
    return std::chrono::steady_clock::now() > *deadline ? 1 : 0;
}

struct ApiCloser
{
    void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// The rest of the metafile after the placeable header, through its end
// record, its header's file size and largest record set to what they are.
bool Normalised(const BYTE* data, const MetafileWalk& w, std::vector<BYTE>* out)
{
    try {
        out->assign(data + w.header, data + w.end);
    } catch (const std::bad_alloc&) {
        return false;
    }
    Write32(out->data() + kFileWordsAt, static_cast<DWORD>(out->size() / 2));
    Write32(out->data() + kMaxRecordAt, w.largestRecord);
    return true;
}

// A physical length (units at inch per inch) in pixels, through HIMETRIC
// units as the picture object keeps it.
int PlaceablePixels(int units, int inch)
{
    return MulDiv(MulDiv(units, 2540, inch), kScreenLogicalDpi, 2540);
}

} // namespace

bool LooksLikeMetafile(const BYTE* data, std::size_t size)
{
    return HasPlaceableHeader(data, size) || (size >= kHeaderSize && IsMetafileHeader(data));
}

std::unique_ptr<Picture> DecodeMetafile(const BYTE* data, std::size_t size)
{
    MetafileWalk walk;
    if (!Walk(data, size, &walk)) return nullptr;
    std::vector<BYTE> records;
    if (!Normalised(data, walk, &records)) return nullptr;

    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.function = wmf_gd_function;
    wmfAPI* created = nullptr;
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&created, flags, &options) != wmf_E_None) return nullptr; // it freed what it made
    std::unique_ptr<wmfAPI, ApiCloser> api(created);
    wmf_gd_t* device = WMF_GD_GetData(api.get());
    if (!(device->flags & WMF_GD_SUPPORTS_PNG)) return nullptr;
    std::chrono::steady_clock::time_point deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kMetafileTimeLimitMs);
    wmf_status_function(api.get(), &deadline, PastDeadline);
    if (wmf_mem_open(api.get(), records.data(), static_cast<long>(records.size())) != wmf_E_None)
        return nullptr;
    wmfD_Rect drawn;
    if (wmf_scan(api.get(), 0, &drawn) != wmf_E_None) return nullptr;

    // The frame that fills the picture: the window the records set, else the
    // placeable box, else from (0, 0) to what is drawn. libwmf draws a
    // metafile without the placeable header one unit to one unit of its page,
    // measured from the window origin the records set (else from 0).
    long long width = 0, height = 0;
    double x0 = walk.originSet ? 0 : (walk.placeable ? walk.left : 0);
    double y0 = walk.originSet ? 0 : (walk.placeable ? walk.top : 0);
    double spanX = 0, spanY = 0;
    if (walk.extentSet) {
        spanX = walk.extentX;
        spanY = walk.extentY;
    } else if (walk.placeable) {
        spanX = walk.right - walk.left;
        spanY = walk.bottom - walk.top;
    } else {
        x0 = y0 = 0;
        spanX = std::floor(drawn.BR.x);
        spanY = std::floor(drawn.BR.y);
        if (!(spanX >= 1 && spanY >= 1 && spanX <= kMaxPictureSide && spanY <= kMaxPictureSide))
            return nullptr;
    }
    if (walk.placeable) {
        width = PlaceablePixels(std::abs(walk.right - walk.left), walk.inch);
        height = PlaceablePixels(std::abs(walk.bottom - walk.top), walk.inch);
    } else {
        width = static_cast<long long>(std::abs(spanX));
        height = static_cast<long long>(std::abs(spanY));
    }
    if (spanX == 0 || spanY == 0 || !SizeAllowed(width, height) || width * height > kMaxMetafilePixels)
        return nullptr;
    // Pixels of the picture per unit of the metafile; the work that bitmaps
    // and text ask for, in pixels.
    const double scaleX = width / std::abs(spanX), scaleY = height / std::abs(spanY);
    const double glyph = walk.largestFont * std::max(scaleX, scaleY);
    if (walk.largestBitmap * scaleX * scaleY > kMaxMetafilePixels ||
        glyph * glyph * static_cast<double>(walk.longestText) > kMaxMetafilePixels ||
        walk.widestPen * std::max(scaleX, scaleY) > kMaxMetafilePenWidth)
        return nullptr;

    Page page;
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_MEMORY | WMF_GD_OWN_BUFFER;
    device->sink.context = &page;
    device->sink.function = CollectPng;
    device->bbox.TL.x = static_cast<float>(std::min(x0, x0 + spanX));
    device->bbox.TL.y = static_cast<float>(std::min(y0, y0 + spanY));
    device->bbox.BR.x = static_cast<float>(std::max(x0, x0 + spanX));
    device->bbox.BR.y = static_cast<float>(std::max(y0, y0 + spanY));
    device->width = static_cast<unsigned int>(width);
    device->height = static_cast<unsigned int>(height);
    wmfD_Rect played;
    if (wmf_play(api.get(), 0, &played) != wmf_E_None || page.failed || page.png.empty()) return nullptr;
    std::unique_ptr<Picture> p = DecodePng(page.png.data(), page.png.size());
    if (!p || p->width != width || p->height != height) return nullptr;
    return p;
}

} // namespace platform::pictures
