#include "platform/display/MetafileRecords.h"

#include "platform/Clock.h"
#include "platform/MulDiv.h"
#include "platform/display/DibHeader.h"
#include "platform/display/FileBytes.h"
#include "platform/display/MetafileMapping.h"
#include "platform/display/PictureFormats.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>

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
constexpr WORD kSetMapMode = 0x0103;
constexpr WORD kSetWindowOrg = 0x020B;
constexpr WORD kSetWindowExt = 0x020C;
constexpr WORD kSetViewportExt = 0x020E;
constexpr WORD kRestoreDc = 0x0127;
constexpr WORD kSaveDc = 0x001E;
constexpr WORD kCreateFont = 0x02FB;
constexpr WORD kCreatePen = 0x02FA;
constexpr WORD kTextOut = 0x0521;
constexpr WORD kExtTextOut = 0x0A32;
constexpr int kAnisotropic = 8;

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

std::string Say(const char* format, ...)
{
    char text[200];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

bool Refuse(std::string* why, const std::string& reason)
{
    if (why) *why = reason;
    return false;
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

bool TwoWordsFit(const BYTE*, std::size_t bytes) // height, width of a font; style, width of a pen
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
    {0x0D33, BitmapAfter<18>},      // bitmap set onto the device
    {0x0142, BitmapAfter<4>},       // bitmap pattern brush
    {kCreateFont, TwoWordsFit},     // font: height, width, ...
    {kCreatePen, TwoWordsFit},      // pen: style, width, ...
};

// What libwmf's work grows with, beyond the page: a bitmap is stretched
// over its whole destination, each character is drawn at the full size of its
// font, and a line with the square of its pen's width. The records that draw
// a bitmap, with the size their parameters have without one (never, for
// those that always hold one), and where the destination's height (then
// width) is.
struct BitmapDestination
{
    WORD function;
    std::size_t bytesWithoutBitmap;
    std::size_t heightAt;
};
constexpr std::size_t kAlwaysABitmap = std::numeric_limits<std::size_t>::max();
constexpr BitmapDestination kBitmapDestinations[] = {
    {0x0940, 18, 8},              // bitmap blit
    {0x0B41, 22, 12},             // bitmap stretch blit
    {0x0F43, kAlwaysABitmap, 14}, // stretched bitmap
    {0x0D33, kAlwaysABitmap, 10}, // bitmap set onto the device: its size is its destination's
};

// Whether the time is up; the clock is read once every kRecordsPerLook
// records.
class Timer
{
  public:
    explicit Timer(long long deadlineMs) : m_deadlineMs(deadlineMs) {}
    bool Up()
    {
        if (m_records++ % kRecordsPerLook != 0) return false;
        return MonotonicMs() >= m_deadlineMs;
    }

  private:
    static constexpr unsigned kRecordsPerLook = 4096;
    long long m_deadlineMs;
    unsigned m_records = 0;
};

std::string TooLate()
{
    return "the time ran out while the metafile's records were walked";
}

// ---- the frame: the headers, where the records end, the first window

struct Frame
{
    bool placeable = false;
    int left = 0, top = 0, right = 0, bottom = 0, inch = 0;
    std::size_t header = 0; // where the metafile header starts
    // The first window origin and extent the records set (an extent of 0 sets
    // none).
    bool originSet = false, extentSet = false;
    int originX = 0, originY = 0, extentX = 0, extentY = 0;
};

bool ReadFrame(const BYTE* data, std::size_t size, Frame* f, Timer* timer, std::string* why)
{
    std::size_t at = 0;
    if (HasPlaceableHeader(data, size)) {
        if (size < kPlaceableSize) return Refuse(why, "the placeable header is cut short");
        f->placeable = true;
        f->left = ReadSigned16(data + 6);
        f->top = ReadSigned16(data + 8);
        f->right = ReadSigned16(data + 10);
        f->bottom = ReadSigned16(data + 12);
        f->inch = Read16(data + 14);
        if (f->inch == 0 || f->left == f->right || f->top == f->bottom)
            return Refuse(why, "the placeable header has an empty box or no units per inch");
        at = kPlaceableSize;
    }
    if (size - at < kHeaderSize || !IsMetafileHeader(data + at)) return Refuse(why, "no metafile header");
    f->header = at;
    at += kHeaderSize;
    for (;;) {
        if (timer->Up()) return Refuse(why, TooLate());
        if (size - at < kRecordHeaderSize) return Refuse(why, "no end record");
        const DWORD words = Read32(data + at);
        const WORD function = Read16(data + at + 4);
        if (words < kMinRecordWords || words > (size - at) / 2)
            return Refuse(why, Say("the record at byte %zu is shorter than its header or reaches past the "
                                   "end of the file",
                                   at));
        if (function == kEof) return true;
        const BYTE* params = data + at + kRecordHeaderSize;
        const std::size_t paramBytes = 2 * static_cast<std::size_t>(words) - kRecordHeaderSize;
        if (paramBytes >= 4 && function == kSetWindowOrg && !f->originSet) {
            f->originSet = true;
            f->originY = ReadSigned16(params);
            f->originX = ReadSigned16(params + 2);
        } else if (paramBytes >= 4 && function == kSetWindowExt && !f->extentSet && Read16(params) != 0 &&
                   Read16(params + 2) != 0) {
            f->extentSet = true;
            f->extentY = ReadSigned16(params);
            f->extentX = ReadSigned16(params + 2);
        }
        at += 2 * static_cast<std::size_t>(words);
    }
}

// A physical length (units at inch per inch) in pixels, through HIMETRIC
// units as the picture object keeps it.
int PlaceablePixels(int units, int inch)
{
    return MulDiv(MulDiv(units, 2540, inch), kScreenLogicalDpi, 2540);
}

// ---- the normalised copy

// The copy, written into a buffer made for it or (without one) only
// measured; either way it holds no more than its limit, and a record that
// would take it past the limit leaves it over, holding none of that record.
class Copy
{
  public:
    Copy(std::vector<BYTE>* out, std::size_t limit) : m_out(out), m_limit(limit) {}

    bool Over() const { return m_over; }
    std::size_t Size() const { return m_size; }
    std::size_t Limit() const { return m_limit; }

    void Header(const BYTE* p) { Put(p, kHeaderSize); }
    void Bytes(const BYTE* p, std::size_t n)
    {
        Put(p, n);
        m_largest = std::max<DWORD>(m_largest, static_cast<DWORD>(n / 2));
    }
    // A font record; a height (its first parameter) of 0 becomes the height
    // libwmf draws text at without a font.
    void Font(const BYTE* p, std::size_t n)
    {
        Bytes(p, n);
        if (m_out && !m_over && Read16(p + kRecordHeaderSize) == 0)
            Write16(m_out->data() + m_size - n + kRecordHeaderSize, kDefaultTextHeight);
    }
    void Record(WORD function, int high, int low)
    {
        BYTE r[10];
        Write32(r, 5);
        Write16(r + 4, function);
        Write16(r + 6, static_cast<WORD>(high));
        Write16(r + 8, static_cast<WORD>(low));
        Bytes(r, sizeof r);
    }
    // The mapping as explicit records, when it is not the one told last (or
    // always); false when libwmf cannot be told it.
    bool Mapping(const MetafileMapping& mapping, bool always)
    {
        LibwmfMapping m;
        if (!mapping.ForLibwmf(&m)) return false;
        if (always || !m_told || !(m == m_last)) {
            if (always) {
                const BYTE mode[8] = {4, 0, 0, 0, kSetMapMode & 0xFF, kSetMapMode >> 8, kAnisotropic, 0};
                Bytes(mode, sizeof mode);
            }
            Record(kSetWindowOrg, m.windowY, m.windowX);
            Record(kSetWindowExt, m.windowHeight, m.windowWidth);
            Record(kSetViewportExt, m.viewportHeight, m.viewportWidth);
        }
        m_told = true;
        m_last = m;
        return true;
    }
    void End()
    {
        const BYTE end[6] = {3, 0, 0, 0, 0, 0};
        Bytes(end, sizeof end);
        if (!m_out || m_over) return;
        Write32(m_out->data() + kFileWordsAt, static_cast<DWORD>(m_size / 2));
        Write32(m_out->data() + kMaxRecordAt, m_largest);
    }

  private:
    void Put(const BYTE* p, std::size_t n)
    {
        if (m_over || n > m_limit - m_size) {
            m_over = true;
            return;
        }
        if (m_out) m_out->insert(m_out->end(), p, p + n);
        m_size += n;
    }

    std::vector<BYTE>* m_out;
    std::size_t m_limit;
    std::size_t m_size = 0;
    bool m_over = false;
    DWORD m_largest = kMinRecordWords;
    bool m_told = false;
    LibwmfMapping m_last{};
};

// In the metafile's units: the largest height or width of a font made so far
// (or of the text drawn before any font), the widest pen made so far.
struct Work
{
    int largestFont = kDefaultTextHeight;
    int widestPen = 0;
};

// The copy would pass its limit with the records before byte `at`.
bool CopyTooLarge(const Copy& copy, std::size_t at, std::string* why)
{
    return Refuse(
        why, Say("the records' copy for the painter would pass %zu bytes before byte %zu", copy.Limit(), at));
}

bool WalkRecords(const BYTE* data, std::size_t at, MetafileMapping mapping, Copy* copy, Timer* timer,
                 std::string* why)
{
    Work work;
    if (!copy->Mapping(mapping, true))
        return Refuse(why, "the window origin is beyond the range of coordinates");
    for (;;) {
        if (copy->Over()) return CopyTooLarge(*copy, at, why);
        if (timer->Up()) return Refuse(why, TooLate());
        const DWORD words = Read32(data + at);
        const WORD function = Read16(data + at + 4);
        const std::size_t bytes = 2 * static_cast<std::size_t>(words);
        if (function == kEof) {
            copy->End();
            return !copy->Over() || CopyTooLarge(*copy, at, why);
        }
        const BYTE* params = data + at + kRecordHeaderSize;
        const std::size_t paramBytes = bytes - kRecordHeaderSize;
        for (const RecordRule& rule : kRecordRules)
            if (rule.function == function && !rule.fits(params, paramBytes))
                return Refuse(why,
                              Say("the record at byte %zu (function 0x%04X) does not hold what it counts "
                                  "or holds a bitmap larger than a page",
                                  at, function));
        const int mappingWords = MetafileMapping::ParameterWords(function);
        if (mappingWords >= 0) {
            if (paramBytes < 2 * static_cast<std::size_t>(mappingWords))
                return Refuse(why,
                              Say("the record at byte %zu (function 0x%04X) does not hold its parameters", at,
                                  function));
            mapping.Play(function, params);
            // libwmf keeps its own saved states too; after a restore it is
            // told the mapping again.
            if (function == kSaveDc || function == kRestoreDc) copy->Bytes(data + at, bytes);
            if (!copy->Mapping(mapping, function == kRestoreDc))
                return Refuse(why,
                              Say("the window origin after byte %zu is beyond the range of coordinates", at));
        } else if (function == kCreateFont) {
            // A height of 0 becomes kDefaultTextHeight in the copy, which
            // the largest font counts from the start.
            work.largestFont = std::max(
                {work.largestFont, std::abs(ReadSigned16(params)), std::abs(ReadSigned16(params + 2))});
            copy->Font(data + at, bytes);
        } else {
            copy->Bytes(data + at, bytes);
        }
        // libwmf takes a pen's width unsigned: 0xFFFF is 65535 units.
        if (function == kCreatePen)
            work.widestPen = std::max(work.widestPen, static_cast<int>(Read16(params + 2)));
        const double scaleX = mapping.ScaleX(), scaleY = mapping.ScaleY();
        const double scale = std::max(scaleX, scaleY);
        if (work.widestPen * scale > kMaxMetafilePenWidth)
            return Refuse(why, Say("a pen wider than %d pixels at byte %zu", kMaxMetafilePenWidth, at));
        if (function == kTextOut || function == kExtTextOut) {
            const double glyph = work.largestFont * scale;
            const double length = Read16(params + (function == kTextOut ? 0 : 4));
            if (glyph * glyph * length > kMaxMetafilePixels)
                return Refuse(why, Say("the text at byte %zu would cover more than %lld pixels", at,
                                       kMaxMetafilePixels));
        }
        for (const BitmapDestination& d : kBitmapDestinations) {
            if (d.function != function || paramBytes == d.bytesWithoutBitmap || paramBytes < d.heightAt + 4)
                continue;
            // libwmf does not come back from some mirrored destinations
            // (negative sizes): none is drawn.
            const int height = ReadSigned16(params + d.heightAt);
            const int width = ReadSigned16(params + d.heightAt + 2);
            if (height < 0 || width < 0)
                return Refuse(why, Say("the bitmap at byte %zu is drawn mirrored", at));
            if (static_cast<double>(height) * width * scaleX * scaleY > kMaxMetafilePixels)
                return Refuse(why, Say("the bitmap at byte %zu is drawn over more than %lld pixels", at,
                                       kMaxMetafilePixels));
        }
        at += bytes;
    }
}

} // namespace

bool LooksLikeMetafile(const BYTE* data, std::size_t size)
{
    return HasPlaceableHeader(data, size) || (size >= kHeaderSize && IsMetafileHeader(data));
}

bool PlanMetafile(const BYTE* data, std::size_t size, const MetafileWalkLimits& limits, MetafilePlan* plan,
                  std::string* why)
{
    Timer timer(limits.deadlineMs);
    Frame f;
    if (!ReadFrame(data, size, &f, &timer, why)) return false;
    // The page, and the mapping the picture starts with: the placeable box, or
    // the first window the records set, onto the page; without either, one
    // unit a pixel from (0, 0).
    long long width = 0, height = 0;
    long long x = 0, y = 0, spanX = 1, spanY = 1;
    if (f.placeable) {
        width = PlaceablePixels(std::abs(f.right - f.left), f.inch);
        height = PlaceablePixels(std::abs(f.bottom - f.top), f.inch);
        x = f.left;
        y = f.top;
        spanX = f.right - f.left;
        spanY = f.bottom - f.top;
    } else if (f.extentSet) {
        width = std::abs(f.extentX);
        height = std::abs(f.extentY);
        x = f.originSet ? f.originX : 0;
        y = f.originSet ? f.originY : 0;
        spanX = f.extentX;
        spanY = f.extentY;
    }
    const bool measured = !f.placeable && !f.extentSet;
    if (!measured && (!SizeAllowed(width, height) || width * height > kMaxMetafilePixels))
        return Refuse(why, Say("a page of %lld x %lld pixels is past the limits", width, height));
    const MetafileMapping mapping(x, y, spanX, spanY, measured ? 1 : width, measured ? 1 : height);

    // The walk, first measuring the copy, then making it in a buffer of that
    // size: the copy never grows past its limit, and is never moved.
    auto walk = [&](std::vector<BYTE>* out, std::size_t* copySize) {
        Copy copy(out, limits.maxCopyBytes);
        copy.Header(data + f.header);
        if (!WalkRecords(data, f.header + kHeaderSize, mapping, &copy, &timer, why)) return false;
        *copySize = copy.Size();
        return true;
    };
    std::size_t copySize = 0;
    if (!walk(nullptr, &copySize)) return false;
    plan->width = static_cast<int>(width);
    plan->height = static_cast<int>(height);
    plan->records.clear();
    try {
        plan->records.reserve(copySize);
        return walk(&plan->records, &copySize);
    } catch (const std::bad_alloc&) {
        return Refuse(why, "out of memory for the metafile's records");
    }
}

} // namespace platform::pictures
