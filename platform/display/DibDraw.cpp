// Reading bitmap headers and drawing bitmaps onto drawing contexts.
#include "platform/display/DibHeader.h"
#include "platform/display/DrawContext.h"
#include "platform/display/FileBytes.h"

#include <bit>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// The info header sizes accepted besides the 12-byte core header; each holds the fields read below
// at the same offsets.
bool IsInfoHeaderSize(DWORD size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

} // namespace

// Fills `out` only on success; on any refusal it is left as an empty DibHeader. For uncompressed
// and bitfield data it derives stride and imageBytes, which the caller checks against the bits.
bool ReadDibHeader(const BYTE* info, std::size_t infoSize, DibHeader* out)
{
    *out = DibHeader{};
    // 12 bytes is the smallest header, the core one.
    if (!info || infoSize < 12) return false;
    const DWORD size = Read32(info);
    DibHeader h;
    // Kept wide so a negative height can be negated and width * height compared without overflow.
    long long width = 0;
    long long height = 0;
    int planesUnused = 0;
    DWORD clrUsed = 0;
    if (size == 12) {
        // The core header has 16-bit sizes and 3-byte colour entries, and no compression or colour
        // count, so those stay at their defaults.
        width = Read16(info + 4);
        height = Read16(info + 6);
        planesUnused = Read16(info + 8);
        h.bitCount = Read16(info + 10);
        h.colourBytes = 3;
    } else if (IsInfoHeaderSize(size)) {
        // The whole header must be present; for example, a 124-byte header needs 124 bytes.
        if (infoSize < size) return false;
        width = static_cast<LONG>(Read32(info + 4));
        // Signed, because a negative height marks rows stored top row first.
        height = static_cast<LONG>(Read32(info + 8));
        planesUnused = Read16(info + 12);
        h.bitCount = Read16(info + 14);
        h.compression = Read32(info + 16);
        clrUsed = Read32(info + 32);
    } else {
        return false;
    }
    (void)planesUnused;
    h.headerSize = static_cast<int>(size);
    if (width <= 0 || height == 0) return false;
    h.topDown = height < 0;
    // storedHeight keeps the sign, while height becomes the row count.
    h.storedHeight = static_cast<int>(height);
    if (height < 0) height = -height;
    if (width * height > kMaxDibPixels) return false;
    h.width = static_cast<int>(width);
    h.height = static_cast<int>(height);

    switch (h.bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    switch (h.compression) {
    case kBiRgb:
        break;
    case kBiRle8:
        // Run-length data is read only bottom-up, and only at its own bit depth.
        if (h.bitCount != 8 || h.topDown) return false;
        break;
    case kBiRle4:
        if (h.bitCount != 4 || h.topDown) return false;
        break;
    case kBiBitfields:
        if (h.bitCount != 16 && h.bitCount != 32) return false;
        break;
    default:
        return false;
    }

    std::size_t at = size;
    if (h.compression == kBiBitfields) {
        // The 40-byte header is followed by three masks; the longer headers
        // hold them at the same place.
        if (infoSize < 52) return false;
        h.redMask = Read32(info + 40);
        h.greenMask = Read32(info + 44);
        h.blueMask = Read32(info + 48);
        // After a 40-byte header, the colour table starts past the three masks, at 52.
        if (size == 40) at = 52;
    } else if (h.bitCount == 16) {
        // Without masks, 16-bit pixels are 5-5-5 and 32-bit pixels are 8-8-8 in the low three
        // bytes.
        h.redMask = 0x7C00;
        h.greenMask = 0x03E0;
        h.blueMask = 0x001F;
    } else if (h.bitCount == 32) {
        h.redMask = 0xFF0000;
        h.greenMask = 0x00FF00;
        h.blueMask = 0x0000FF;
    }

    if (h.bitCount <= 8) {
        const DWORD full = 1u << h.bitCount;
        // For example, 8-bit data with clrUsed 0 or above 256 takes 256 entries, and with clrUsed
        // 16 takes 16.
        h.colourCount = static_cast<int>(clrUsed == 0 || clrUsed > full ? full : clrUsed);
        const std::size_t tableBytes = static_cast<std::size_t>(h.colourCount) * h.colourBytes;
        // Written as a subtraction so that a huge table size cannot wrap around.
        if (at > infoSize || tableBytes > infoSize - at) return false;
        h.colours = info + at;
        at += tableBytes;
    }
    h.tableEnd = at;

    if (h.compression == kBiRgb || h.compression == kBiBitfields) {
        // Rows are padded to whole 32-bit words; for example, 3 pixels at 24 bits are 72 bits,
        // rounded up to 96 bits, 12 bytes. Run-length headers leave stride and imageBytes unset.
        h.stride = ((static_cast<std::size_t>(h.width) * h.bitCount + 31) / 32) * 4;
        h.imageBytes = h.stride * static_cast<std::size_t>(h.height);
    }
    *out = h;
    return true;
}

namespace {

// How one 8-bit channel goes into, or comes out of, the bits of a mask.
struct MaskField
{
    int shift = 0;
    int width = 0;
    explicit MaskField(DWORD mask)
    {
        // A zero mask leaves width at 0, so the channel reads as 0 and writes nothing.
        if (mask == 0) return;
        // For example, 0x07E0 gives shift 5 and width 6.
        shift = std::countr_zero(mask);
        width = std::bit_width(mask >> shift);
    }
    // The 8-bit value of the field in pixel p: low bits are zeros.
    DWORD Get(DWORD p, DWORD mask) const
    {
        if (width == 0) return 0;
        const DWORD v = (p & mask) >> shift;
        // Fields wider than 8 bits keep their top 8 bits; narrower ones are shifted up, so a 6-bit
        // 63 becomes 252.
        return width >= 8 ? v >> (width - 8) : v << (8 - width);
    }
    // The field's bits for an 8-bit value: low bits dropped.
    DWORD Put(DWORD c) const
    {
        if (width == 0) return 0;
        // The inverse of Get: 255 put into a 6-bit field gives 63.
        const DWORD v = width >= 8 ? c << (width - 8) : c >> (8 - width);
        return v << shift;
    }
};

// One source row becomes a row of 0xXXRRGGBB words; XX is the fourth byte of
// a 32-bit pixel without masks, else 0.
class RowDecoder
{
  public:
    explicit RowDecoder(const DibHeader& h)
        : m_h(h), m_red(h.redMask), m_green(h.greenMask), m_blue(h.blueMask)
    {
        for (int i = 0; i < h.colourCount; ++i) {
            const BYTE* c = h.colours + static_cast<std::size_t>(i) * h.colourBytes;
            // Table entries are stored blue, green, red.
            m_palette[i] = static_cast<DWORD>(c[2]) << 16 | static_cast<DWORD>(c[1]) << 8 | c[0];
        }
    }

    // The index is masked to 8 bits so it stays inside the 256-entry palette.
    DWORD Colour(unsigned index) const { return m_palette[index & 0xFF]; }

    // Decodes pixels [from, to) of a stored row into out[0 .. to - from).
    void Decode(const BYTE* row, int from, int to, DWORD* out) const
    {
        switch (m_h.bitCount) {
        case 1:
            // Pixels within a byte run from the high bits down; for example, 1-bit column 9 is bit
            // 6 of byte 1.
            for (int c = from; c < to; ++c)
                *out++ = m_palette[(row[c >> 3] >> (7 - (c & 7))) & 1];
            break;
        case 2:
            for (int c = from; c < to; ++c)
                *out++ = m_palette[(row[c >> 2] >> (6 - 2 * (c & 3))) & 3];
            break;
        case 4:
            for (int c = from; c < to; ++c)
                *out++ = m_palette[(row[c >> 1] >> ((c & 1) ? 0 : 4)) & 0xF];
            break;
        case 8:
            for (int c = from; c < to; ++c)
                *out++ = m_palette[row[c]];
            break;
        case 16:
            // Here `from` itself counts the columns.
            for (const BYTE* p = row + 2 * static_cast<std::size_t>(from); from < to; ++from, p += 2)
                *out++ = Masked(Read16(p));
            break;
        case 24:
            for (const BYTE* p = row + 3 * static_cast<std::size_t>(from); from < to; ++from, p += 3)
                *out++ = static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[0];
            break;
        default:
            if (m_h.compression == kBiRgb) {
                // On a little-endian machine, the bytes blue, green, red and fourth give
                // 0xXXRRGGBB directly.
                std::memcpy(out, row + 4 * static_cast<std::size_t>(from),
                            static_cast<std::size_t>(to - from) * 4);
            } else {
                for (const BYTE* p = row + 4 * static_cast<std::size_t>(from); from < to; ++from, p += 4)
                    *out++ = Masked(Read32(p));
            }
            break;
        }
    }

  private:
    DWORD Masked(DWORD p) const
    {
        return m_red.Get(p, m_h.redMask) << 16 | m_green.Get(p, m_h.greenMask) << 8 |
               m_blue.Get(p, m_h.blueMask);
    }

    // Held by reference, so the header must outlive the decoder.
    const DibHeader& m_h;
    MaskField m_red;
    MaskField m_green;
    MaskField m_blue;
    DWORD m_palette[256] = {}; // entries past the table stay black
};

// Writes 0xXXRRGGBB words into the pixels of a drawing context's format.
class RowWriter
{
  public:
    enum class Kind { Unsupported, W565, W555, Bgr24, Rgb24, Bgrx32, Other16, Other24, Other32 };

    explicit RowWriter(const PixelFormat& f)
        : m_format(f), m_red(f.redMask), m_green(f.greenMask), m_blue(f.blueMask)
    {
        const DWORD spare = ~(f.redMask | f.greenMask | f.blueMask);
        // In 32-bit formats, the bits of the top byte outside all three masks are filled from the
        // source word's XX byte.
        m_spare = f.bitCount == 32 ? spare & 0xFF000000u : 0;
        // Known formats get direct conversions; any other 16-, 24- or 32-bit format goes through
        // its masks, and other depths stay unsupported.
        if (f == kFormat565)
            m_kind = Kind::W565;
        else if (f == kFormat555)
            m_kind = Kind::W555;
        else if (f == kFormatBgr24)
            m_kind = Kind::Bgr24;
        else if (f == kFormatRgb24)
            m_kind = Kind::Rgb24;
        else if (f == kFormatBgrx32)
            m_kind = Kind::Bgrx32;
        else if (f.bitCount == 16)
            m_kind = Kind::Other16;
        else if (f.bitCount == 24)
            m_kind = Kind::Other24;
        else if (f.bitCount == 32)
            m_kind = Kind::Other32;
    }

    bool Usable() const { return m_kind != Kind::Unsupported; }
    int Bytes() const { return m_format.bitCount / 8; }

    void Write(BYTE* d, const DWORD* v, int n) const
    {
        switch (m_kind) {
        case Kind::W565:
            for (int i = 0; i < n; ++i, d += 2) {
                const DWORD c = v[i];
                // Keeps the top 5, 6 and 5 bits of red, green and blue, so 0xFF8040 becomes
                // 0xFC08, stored in the machine's byte order.
                const WORD w = static_cast<WORD>((c >> 8 & 0xF800) | (c >> 5 & 0x07E0) | (c >> 3 & 0x1F));
                std::memcpy(d, &w, 2);
            }
            break;
        case Kind::W555:
            for (int i = 0; i < n; ++i, d += 2) {
                const DWORD c = v[i];
                const WORD w = static_cast<WORD>((c >> 9 & 0x7C00) | (c >> 6 & 0x03E0) | (c >> 3 & 0x1F));
                std::memcpy(d, &w, 2);
            }
            break;
        case Kind::Bgr24:
            for (int i = 0; i < n; ++i, d += 3) {
                d[0] = static_cast<BYTE>(v[i]);
                d[1] = static_cast<BYTE>(v[i] >> 8);
                d[2] = static_cast<BYTE>(v[i] >> 16);
            }
            break;
        case Kind::Rgb24:
            for (int i = 0; i < n; ++i, d += 3) {
                d[0] = static_cast<BYTE>(v[i] >> 16);
                d[1] = static_cast<BYTE>(v[i] >> 8);
                d[2] = static_cast<BYTE>(v[i]);
            }
            break;
        case Kind::Bgrx32:
            // The XX byte is copied into the fourth byte too.
            std::memcpy(d, v, static_cast<std::size_t>(n) * 4);
            break;
        case Kind::Other16:
        case Kind::Other24:
        case Kind::Other32: {
            const int bytes = Bytes();
            for (int i = 0; i < n; ++i, d += bytes) {
                const DWORD c = v[i];
                DWORD p = m_red.Put(c >> 16 & 0xFF) | m_green.Put(c >> 8 & 0xFF) | m_blue.Put(c & 0xFF);
                p |= c & m_spare;
                // Written low byte first, whatever the machine's byte order.
                for (int k = 0; k < bytes; ++k)
                    d[k] = static_cast<BYTE>(p >> (8 * k));
            }
            break;
        }
        case Kind::Unsupported:
            break;
        }
    }

  private:
    PixelFormat m_format;
    MaskField m_red;
    MaskField m_green;
    MaskField m_blue;
    DWORD m_spare = 0;
    Kind m_kind = Kind::Unsupported;
};

// The part of an image row that lands inside the context.
struct Span
{
    int from = 0; // first image column drawn
    int to = 0;   // one past the last
};

Span VisibleColumns(const DrawContext& dc, int x, int width)
{
    Span s;
    // For example, on a context 100 wide, x -10 with width 50 draws columns 10 to 50, x 80 draws 0
    // to 20, and x 120 draws none.
    s.from = x < 0 ? -x : 0;
    const long long right = static_cast<long long>(dc.Width()) - x;
    s.to = right < width ? static_cast<int>(right < 0 ? 0 : right) : width;
    if (s.to < s.from) s.to = s.from;
    return s;
}

BYTE* PixelOf(const DrawContext& dc, int x, int y, int bytes)
{
    return dc.Bits() + static_cast<std::ptrdiff_t>(y) * dc.Pitch() + static_cast<std::ptrdiff_t>(x) * bytes;
}

void DrawUncompressed(const DrawContext& dc, int x, int y, const DibHeader& h, const BYTE* bits,
                      const RowWriter& writer)
{
    const Span cols = VisibleColumns(dc, x, h.width);
    if (cols.from >= cols.to) return;
    const RowDecoder decoder(h);
    std::vector<DWORD> row(static_cast<std::size_t>(cols.to - cols.from));
    for (int r = 0; r < h.height; ++r) {
        const long long dy = static_cast<long long>(y) + r;
        // Rows above the context are skipped; the first row below it ends drawing, since the
        // remaining rows lie lower still.
        if (dy < 0) continue;
        if (dy >= dc.Height()) break;
        // Bottom-up images store the last displayed row first.
        const int stored = h.topDown ? r : h.height - 1 - r;
        decoder.Decode(bits + static_cast<std::size_t>(stored) * h.stride, cols.from, cols.to, row.data());
        writer.Write(PixelOf(dc, x + cols.from, static_cast<int>(dy), writer.Bytes()), row.data(),
                     cols.to - cols.from);
    }
}

// Run-length data: the rows are stored bottom row first; the runs write the
// pixels they name and skip the others.
void DrawRunLength(const DrawContext& dc, int x, int y, const DibHeader& h, const BYTE* bits,
                   std::size_t size, const RowWriter& writer)
{
    const RowDecoder decoder(h);
    const bool four = h.compression == kBiRle4;
    long long col = 0;
    long long row = 0; // counted from the bottom
    auto put = [&](unsigned index) {
        // col still advances when a pixel is clipped, so the later pixels of a run keep their
        // columns; rows at or past the height are dropped.
        if (col >= 0 && col < h.width && row < h.height) {
            const long long dx = x + col;
            // Row 0 of the data is the image's bottom row.
            const long long dy = static_cast<long long>(y) + (h.height - 1 - row);
            if (dx >= 0 && dx < dc.Width() && dy >= 0 && dy < dc.Height()) {
                const DWORD v = decoder.Colour(index);
                writer.Write(PixelOf(dc, static_cast<int>(dx), static_cast<int>(dy), writer.Bytes()), &v, 1);
            }
        }
        ++col;
    };
    std::size_t i = 0;
    // Stops when fewer than two bytes remain or when every row is done.
    while (i + 1 < size && row < h.height) {
        const unsigned count = bits[i];
        const unsigned value = bits[i + 1];
        i += 2;
        if (count > 0) {
            for (unsigned k = 0; k < count; ++k)
                put(four ? ((k & 1) ? value & 0xF : value >> 4) : value);
            continue;
        }
        if (value == 0) { // end of line
            col = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            break;
        } else if (value == 2) { // move right and up
            // The move needs two more bytes; if the data is cut short, drawing stops.
            if (i + 1 >= size) break;
            col += bits[i];
            row += bits[i + 1];
            i += 2;
        } else { // 'value' pixels stored as they are, padded to a 16-bit boundary
            const std::size_t bytes = four ? (value + 1) / 2 : value;
            // Drawing stops if the stored pixels run past the end of the data.
            if (bytes > size - i) break;
            for (unsigned k = 0; k < value; ++k)
                put(four ? ((k & 1) ? bits[i + k / 2] & 0xF : bits[i + k / 2] >> 4) : bits[i + k]);
            // For example, 5 stored 4-bit pixels take 3 bytes, padded to 4.
            i += bytes + (bytes & 1);
        }
    }
}

} // namespace

int DrawDIBits(DrawContext* dc, int x, int y, const BYTE* info, std::size_t infoSize, const BYTE* bits,
               std::size_t bitsSize)
{
    // A return of 0 means nothing was drawn.
    if (!dc || !dc->Bits() || !bits) return 0;
    DibHeader h;
    if (!ReadDibHeader(info, infoSize, &h)) return 0;
    const RowWriter writer(dc->Format());
    // Context formats of other depths draw nothing.
    if (!writer.Usable()) return 0;
    if (h.compression == kBiRle8 || h.compression == kBiRle4) {
        // Run-length data checks its own bounds as it goes, so there is no size check against
        // imageBytes.
        DrawRunLength(*dc, x, y, h, bits, bitsSize, writer);
    } else {
        // Uncompressed data must hold every row in full.
        if (h.imageBytes > bitsSize) return 0;
        DrawUncompressed(*dc, x, y, h, bits, writer);
    }
    // On success, returns the number of image rows, however many were clipped.
    return h.height;
}

} // namespace platform
