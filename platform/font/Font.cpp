/*
 * Implements Font as a small handle to a FontInstance shared through a process-wide cache keyed by
 * face, size and style. A FontInstance renders each glyph the first time it is asked for, through
 * its SizedFace. It keeps the glyphs in 256 pages of 256 slots, with their bitmaps packed into one
 * byte pool. The measuring and drawing methods walk the Shift-JIS text with ForEachChar and fetch
 * each glyph. TextOut also paints into a 32-bit target, clipped with int64 coordinates. Every
 * access to the cache or to an instance's glyphs happens under the FontSystem lock, including the
 * release of the last reference.
 */
#include "platform/font/Font.h"

#include "platform/text/ShiftJis.h"
#include "platform/text/TextCodec.h"
#include "platform/font/FontBackend.h"
#include "platform/font/FreeTypeBackend.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace platform {

// A face at one size with its rendered glyphs, shared by every Font made with
// the same request. Glyphs are kept ready to paint: vertical forms already
// turned into the upright line.
class FontInstance
{
  public:
    // One cached glyph. Position and size are relative to the pen and the cell top; offset locates
    // its bitmap in m_pool.
    struct Glyph
    {
        int advance = 0;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        std::size_t offset = 0;
        // Also set for glyphs that failed to render or have no ink, so they are not rendered
        // again.
        bool ready = false;
    };

    FontInstance(std::unique_ptr<SizedFace> face, bool vertical, bool antialiased)
        : m_face(std::move(face)), m_metrics(m_face->Metrics()), m_vertical(vertical),
          m_antialiased(antialiased)
    {
    }

    const FontMetrics& Metrics() const { return m_metrics; }
    bool Vertical() const { return m_vertical; }
    bool Antialiased() const { return m_antialiased; }
    std::string FamilyName() const { return m_face->FamilyName(); }

    // The glyph of a character code 0 to 0xFFFF. The returned bitmap pointer
    // stays valid until the next call.
    Glyph Get(int code, const std::uint8_t*& bits)
    {
        // A code is lead + 256 * trail, so the trail byte picks the page and the lead byte the
        // slot. Example: 0x4081 is page 0x40, slot 0x81.
        const auto* page = m_pages[(code >> 8) & 0xFF].get();
        if (page && (*page)[code & 0xFF].ready) {
            bits = m_pool.data() + (*page)[code & 0xFF].offset;
            return (*page)[code & 0xFF];
        }
        // Loading may start the cache again, so the page is looked up afterwards.
        const Glyph glyph = Load(code);
        auto& slot = m_pages[(code >> 8) & 0xFF];
        if (!slot) slot = std::make_unique<std::array<Glyph, 256>>();
        (*slot)[code & 0xFF] = glyph;
        // The pointer is only good until the next Get, because a later Load may grow the pool and
        // reallocate it, or clear it.
        bits = m_pool.data() + glyph.offset;
        return glyph;
    }

  private:
    // Rendered glyphs of one size are kept up to this many bytes; then the
    // cache starts again.
    static constexpr std::size_t kPoolLimit = 8u << 20;

    Glyph Load(int code)
    {
        GlyphQuery query;
        query.code = code;
        query.unicode = SjisCharToUnicode(code);
        // Only double-byte codes are turned; single-byte characters stay upright even in a
        // vertical font.
        const bool turn = m_vertical && code > 0xFF;
        query.verticalForm = turn;
        GlyphImage image;
        Glyph glyph;
        glyph.ready = true;
        // A failed render yields a ready glyph with advance 0 and no bitmap.
        if (!m_face->Render(query, image)) return glyph;
        glyph.advance = image.advance;
        // An empty image, or one whose coverage does not match its size, keeps its advance but
        // draws nothing.
        if (image.width <= 0 || image.height <= 0 ||
            image.coverage.size() != static_cast<std::size_t>(image.width) * image.height)
            return glyph;
        const std::size_t bytes = image.coverage.size();
        // Clearing drops every page as well as the pool, because the cached offsets would
        // otherwise point into freed bytes.
        if (m_pool.size() + bytes > kPoolLimit) {
            for (auto& page : m_pages)
                page.reset();
            m_pool.clear();
        }
        glyph.offset = m_pool.size();
        if (!turn) {
            glyph.left = image.left;
            glyph.top = image.top;
            glyph.width = image.width;
            glyph.height = image.height;
            m_pool.insert(m_pool.end(), image.coverage.begin(), image.coverage.end());
            return glyph;
        }
        // Turn the upright glyph 90 degrees counter-clockwise inside the cell:
        // its advance box (advance x cell height) is centred on the cell box
        // (cell height x advance) it turns into. Bitmap column c becomes row
        // (width - 1 - c), bitmap row r becomes column r.
        const int cell = m_metrics.nHeight;
        // Example: cell 24, advance 20, image left 1, top 1, width 18, height 22. Then ox = 2 and
        // oy = -2, giving left -1, top 24 - 2 - 1 - 18 = 3, width 22 and height 18.
        const int ox = (cell - image.advance) / 2;
        const int oy = (image.advance - cell) / 2;
        glyph.left = oy + image.top;
        glyph.top = cell - ox - image.left - image.width;
        glyph.width = image.height;
        glyph.height = image.width;
        m_pool.resize(m_pool.size() + bytes);
        std::uint8_t* out = m_pool.data() + glyph.offset;
        for (int row = 0; row < glyph.height; ++row)
            for (int col = 0; col < glyph.width; ++col)
                out[static_cast<std::size_t>(row) * glyph.width + col] =
                    image.coverage[static_cast<std::size_t>(col) * image.width + (image.width - 1 - row)];
        return glyph;
    }

    std::unique_ptr<SizedFace> m_face;
    FontMetrics m_metrics;
    bool m_vertical;
    bool m_antialiased;
    std::array<std::unique_ptr<std::array<Glyph, 256>>, 256> m_pages;
    std::vector<std::uint8_t> m_pool;
};

namespace {

// The process's fonts: the backend in use and the sizes made so far. Never
// destroyed, so that fonts held in static objects can still be released at exit.
struct FontSystem
{
    std::mutex lock;
    // The backend is not owned; the FreeType one is made on first use and kept in freeType.
    FontBackend* backend = nullptr; // null: the FreeType backend
    std::unique_ptr<FontBackend> freeType;
    std::unordered_map<std::uint64_t, std::shared_ptr<FontInstance>> instances;

    FontBackend& Backend()
    {
        if (backend) return *backend;
        if (!freeType) freeType = MakeFreeTypeBackend();
        return *freeType;
    }
};

FontSystem& System()
{
    // Allocated and never deleted, so it outlives static Font objects whose destructors take the
    // lock.
    static FontSystem* system = new FontSystem;
    return *system;
}

// Sizes no font uses any more are dropped once this many are kept.
constexpr std::size_t kInstanceLimit = 64;

std::uint64_t InstanceKey(const FaceRequest& r, bool vertical)
{
    // The height is offset by kMaxFontHeight so -2048..2048 becomes 0..4096, which is non-negative
    // and stays below bit 16. The constructor rejects larger heights before a key is made. Heights
    // 16 and -16 give different keys.
    return static_cast<std::uint64_t>(r.height + kMaxFontHeight) |
           (static_cast<std::uint64_t>(r.kind) << 16) | (static_cast<std::uint64_t>(vertical) << 20) |
           (static_cast<std::uint64_t>(r.bold) << 21) | (static_cast<std::uint64_t>(r.italic) << 22) |
           (static_cast<std::uint64_t>(r.antialiased) << 23);
}

// Calls f(code) for each character: a lead byte and a non-zero byte after it
// are one code (lead + 256 * trail); any other byte is a code of its own.
template <typename F> void ForEachChar(std::string_view text, F f)
{
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(text[i]);
        // A lead byte followed by a zero byte is taken on its own, and the zero is then its own
        // code. Example: bytes 0x82 0xA0 give code 0xA082.
        if (IsSjisLeadByte(b) && i + 1 < n && text[i + 1] != 0) {
            f(b | (static_cast<unsigned char>(text[i + 1]) << 8));
            i += 2;
        } else {
            f(static_cast<int>(b));
            i += 1;
        }
    }
}

struct ClipBox
{
    std::int64_t left, top, right, bottom;
    bool Empty() const { return left >= right || top >= bottom; }
};

ClipBox ClipOf(const TextTarget& t)
{
    // An image without pixels or size gets an empty box, and the drawing functions then return
    // early.
    if (!t.lpBits || t.nWidth <= 0 || t.nHeight <= 0) return {0, 0, 0, 0};
    return {std::max<std::int64_t>(t.rcClip.left, 0), std::max<std::int64_t>(t.rcClip.top, 0),
            std::min<std::int64_t>(t.rcClip.right, t.nWidth),
            std::min<std::int64_t>(t.rcClip.bottom, t.nHeight)};
}

struct Colour
{
    std::uint8_t b, g, r;
};

inline std::uint8_t* PixelAt(const TextTarget& t, std::int64_t x, std::int64_t y)
{
    // y * nPitch is computed in int64, so a negative pitch walks rows upward from lpBits.
    return t.lpBits + y * t.nPitch + x * 4;
}

inline void Put(std::uint8_t* p, Colour c)
{
    p[0] = c.b;
    p[1] = c.g;
    p[2] = c.r;
    p[3] = 0;
}

inline std::uint8_t Mix(int text, int old, int a)
{
    // Example: text 255 over old 0 at coverage 128 gives (32640 + 127) / 255 = 128.
    return static_cast<std::uint8_t>((text * a + old * (255 - a) + 127) / 255);
}

void FillRect(const TextTarget& t, const ClipBox& clip, std::int64_t left, std::int64_t top,
              std::int64_t right, std::int64_t bottom, Colour c)
{
    // The rectangle is cut to the clip box first; a rectangle that ends up empty makes the loops
    // run zero times.
    left = std::max(left, clip.left);
    top = std::max(top, clip.top);
    right = std::min(right, clip.right);
    bottom = std::min(bottom, clip.bottom);
    for (std::int64_t y = top; y < bottom; ++y) {
        std::uint8_t* p = PixelAt(t, left, y);
        for (std::int64_t x = left; x < right; ++x, p += 4)
            Put(p, c);
    }
}

void PaintGlyph(const TextTarget& t, const ClipBox& clip, std::int64_t gx, std::int64_t gy, int width,
                int height, const std::uint8_t* bits, Colour c, bool antialiased)
{
    const std::int64_t left = std::max(gx, clip.left);
    const std::int64_t top = std::max(gy, clip.top);
    const std::int64_t right = std::min(gx + width, clip.right);
    const std::int64_t bottom = std::min(gy + height, clip.bottom);
    for (std::int64_t y = top; y < bottom; ++y) {
        // Starts at the bitmap pixel under the clipped corner, so a glyph partly left of or above
        // the clip is read from its offset.
        const std::uint8_t* src = bits + (y - gy) * width + (left - gx);
        std::uint8_t* p = PixelAt(t, left, y);
        for (std::int64_t x = left; x < right; ++x, ++src, p += 4) {
            const int a = *src;
            if (a == 0) continue;
            // Bi-level fonts treat any non-zero coverage as full ink, which keeps their pixels
            // either the text colour or untouched.
            if (a == 255 || !antialiased) {
                Put(p, c);
            } else {
                p[0] = Mix(c.b, p[0], a);
                p[1] = Mix(c.g, p[1], a);
                p[2] = Mix(c.r, p[2], a);
                p[3] = 0;
            }
        }
    }
}

std::int64_t Advances(FontInstance& instance, std::string_view text)
{
    std::int64_t width = 0;
    ForEachChar(text, [&](int code) {
        const std::uint8_t* bits = nullptr;
        // Each advance fetches and possibly renders the glyph, so measuring also fills the glyph
        // cache.
        width += instance.Get(code, bits).advance;
    });
    return width;
}

} // namespace

void SetFontBackend(FontBackend* backend)
{
    FontSystem& s = System();
    std::lock_guard<std::mutex> guard(s.lock);
    // Later Font creations use this backend until it is replaced, so it has to stay alive that
    // long. Passing null returns to FreeType.
    s.backend = backend;
    // Fonts already made keep their instances through their own shared pointers; only the cache
    // forgets them.
    s.instances.clear();
}

Font::Font(const FontRequest& request)
{
    m_underline = request.bUnderline;
    m_strikeOut = request.bStrikeOut;
    // An out-of-range height leaves the font invalid, but the underline and strike-out flags are
    // still kept.
    if (request.nHeight > kMaxFontHeight || request.nHeight < -kMaxFontHeight) return;
    const FaceChoice choice = ChooseFace(request.strFaceName);
    FaceRequest face;
    face.kind = choice.kind;
    face.height = request.nHeight != 0 ? request.nHeight : 16;
    face.bold = request.nWeight >= FW_SEMIBOLD;
    face.italic = request.bItalic;
    face.antialiased = request.nQuality == ANTIALIASED_QUALITY || request.nQuality == CLEARTYPE_QUALITY ||
                       request.nQuality == CLEARTYPE_NATURAL_QUALITY;
    const std::uint64_t key = InstanceKey(face, choice.vertical);

    FontSystem& s = System();
    std::lock_guard<std::mutex> guard(s.lock);
    auto found = s.instances.find(key);
    if (found != s.instances.end()) {
        m_instance = found->second;
        return;
    }
    // Opening happens under the lock; if the backend cannot make the face, the font stays invalid.
    std::unique_ptr<SizedFace> sized = s.Backend().Open(face);
    if (!sized) return;
    // When 64 or more sizes are kept, entries held only by the cache (use count 1) are dropped.
    // Sizes still in use stay, so the cache can grow past the limit.
    if (s.instances.size() >= kInstanceLimit) {
        for (auto it = s.instances.begin(); it != s.instances.end();)
            it = it->second.use_count() == 1 ? s.instances.erase(it) : std::next(it);
    }
    m_instance = std::make_shared<FontInstance>(std::move(sized), choice.vertical, face.antialiased);
    s.instances.emplace(key, m_instance);
}

Font::Font(const Font& other) : m_underline(other.m_underline), m_strikeOut(other.m_strikeOut)
{
    if (other.m_instance) {
        std::lock_guard<std::mutex> guard(System().lock);
        // The shared pointer is copied under the same lock that guards the cache.
        m_instance = other.m_instance;
    }
}

Font::Font(Font&& other) noexcept
    : m_instance(std::move(other.m_instance)), m_underline(other.m_underline), m_strikeOut(other.m_strikeOut)
{
}

Font& Font::operator=(const Font& other)
{
    if (this != &other) {
        // Copying first and then moving means the old instance is released only after the new one
        // is held.
        Font copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Font& Font::operator=(Font&& other) noexcept
{
    if (this != &other) {
        // The old instance is released under the lock before this handle takes the other one.
        Release();
        m_instance = std::move(other.m_instance);
        m_underline = other.m_underline;
        m_strikeOut = other.m_strikeOut;
    }
    return *this;
}

Font::~Font()
{
    Release();
}

// The last holder of a size may free FreeType objects, which must happen under the lock.
void Font::Release()
{
    if (!m_instance) return;
    std::lock_guard<std::mutex> guard(System().lock);
    m_instance.reset();
}

FontMetrics Font::GetMetrics() const
{
    return m_instance ? m_instance->Metrics() : FontMetrics{};
}
bool Font::IsVertical() const
{
    return m_instance && m_instance->Vertical();
}
bool Font::IsAntialiased() const
{
    return m_instance && m_instance->Antialiased();
}

std::string Font::GetFamilyName() const
{
    if (!m_instance) return {};
    std::lock_guard<std::mutex> guard(System().lock);
    return m_instance->FamilyName();
}

SIZE Font::GetTextExtent(std::string_view sjis) const
{
    if (!m_instance) return {0, 0};
    std::lock_guard<std::mutex> guard(System().lock);
    const std::int64_t width = Advances(*m_instance, sjis);
    // Integer advances are summed in int64 and clamped to the int range. The height is the cell
    // height even for empty text.
    return {static_cast<LONG>(std::clamp<std::int64_t>(width, 0, INT_MAX)), m_instance->Metrics().nHeight};
}

int Font::GetCharWidth(int code) const
{
    // Codes beyond two bytes are rejected, because glyph pages are indexed by the two bytes of the
    // code.
    if (!m_instance || code < 0 || code > 0xFFFF) return 0;
    std::lock_guard<std::mutex> guard(System().lock);
    const std::uint8_t* bits = nullptr;
    return m_instance->Get(code, bits).advance;
}

void Font::TextOut(const TextTarget& target, int x, int y, std::string_view sjis,
                   const TextPaint& paint) const
{
    if (!m_instance) return;
    const ClipBox clip = ClipOf(target);
    // Nothing is locked or drawn when the target has no pixels or the clip misses it.
    if (clip.Empty()) return;
    std::lock_guard<std::mutex> guard(System().lock);
    FontInstance& instance = *m_instance;
    const FontMetrics& m = instance.Metrics();
    const Colour text = {GetBValue(paint.rgbText), GetGValue(paint.rgbText), GetRValue(paint.rgbText)};

    std::int64_t width = 0;
    // The extent is only measured when the background or a line needs it; otherwise width stays 0.
    if (paint.nBackMode == OPAQUE || m_underline || m_strikeOut) width = Advances(instance, sjis);
    if (paint.nBackMode == OPAQUE) {
        const Colour back = {GetBValue(paint.rgbBack), GetGValue(paint.rgbBack), GetRValue(paint.rgbBack)};
        // The background is filled before any glyph, so antialiased glyphs blend over the
        // background colour.
        FillRect(target, clip, x, y, x + width, std::int64_t{y} + m.nHeight, back);
    }

    std::int64_t pen = x;
    ForEachChar(sjis, [&](int code) {
        const std::uint8_t* bits = nullptr;
        const FontInstance::Glyph g = instance.Get(code, bits);
        if (g.width > 0)
            PaintGlyph(target, clip, pen + g.left, std::int64_t{y} + g.top, g.width, g.height, bits, text,
                       instance.Antialiased());
        // The pen moves by the advance even for glyphs without ink, such as spaces.
        pen += g.advance;
    });

    // The lines stay inside the cell, so that they fall inside what the text measures.
    auto line = [&](int top, int thickness) {
        // Example with a 20-row cell: an underline starting at row 20 and one row thick is moved
        // to row 19. The thickness is held between 1 and the cell height.
        thickness = std::clamp(thickness, 1, std::max(1, m.nHeight));
        top = std::clamp(top, 0, std::max(0, m.nHeight - thickness));
        FillRect(target, clip, x, std::int64_t{y} + top, x + width, std::int64_t{y} + top + thickness, text);
    };
    if (m_underline) line(m.nUnderlineTop, m.nUnderlineThickness);
    if (m_strikeOut) line(m.nStrikeOutTop, m.nStrikeOutThickness);
}

RECT Font::GetInkBox(int x, int y, std::string_view sjis) const
{
    if (!m_instance) return {0, 0, 0, 0};
    std::lock_guard<std::mutex> guard(System().lock);
    FontInstance& instance = *m_instance;
    // Starts as a zero-width cell at x, so the box always holds the cell's rows.
    std::int64_t left = x, top = y, right = x, bottom = std::int64_t{y} + instance.Metrics().nHeight;
    std::int64_t pen = x;
    ForEachChar(sjis, [&](int code) {
        const std::uint8_t* bits = nullptr;
        const FontInstance::Glyph g = instance.Get(code, bits);
        if (g.width > 0 && g.height > 0) {
            left = std::min(left, pen + g.left);
            top = std::min(top, std::int64_t{y} + g.top);
            right = std::max(right, pen + g.left + g.width);
            bottom = std::max(bottom, std::int64_t{y} + g.top + g.height);
        }
        pen += g.advance;
    });
    // Extending to the final pen covers the background and the lines, which span the extent width
    // even past the last glyph's ink.
    right = std::max(right, pen);
    auto cut = [](std::int64_t v) {
        return static_cast<LONG>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
    };
    return {cut(left), cut(top), cut(right), cut(bottom)};
}

} // namespace platform
