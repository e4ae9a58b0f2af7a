/*
 * Implements the default backend. Fontconfig finds a file for each face and weight, once. FreeType
 * opens each file once and keeps it in a FaceFileData that all sizes of that file share, together
 * with the vertical forms read from the file's GSUB table. Open derives GDI-style metrics from the
 * face header and gives each FtSizedFace its own FT_Size on the shared face. Render activates that
 * size, then loads, shears, emboldens and renders the outline, and copies the bitmap into top-down
 * 0–255 coverage. The FreeType library is held by shared pointer, so it stays alive while any face
 * or size made from it does.
 */
#include "platform/font/FreeTypeBackend.h"

#include "platform/font/VerticalForms.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>

namespace platform {
namespace {

// round(a * b / c) for c > 0, in 64 bits.
int MulDivRound(std::int64_t a, std::int64_t b, std::int64_t c)
{
    std::int64_t n = a * b;
    // Rounds half away from zero: a=5, b=1, c=2 gives (10+2)/4 = 3, and a=-5 gives -3. The product
    // is formed in 64 bits and only the quotient is narrowed to int.
    std::int64_t q = n >= 0 ? (2 * n + c) / (2 * c) : -((-2 * n + c) / (2 * c));
    return static_cast<int>(q);
}

// Owns the FreeType library. A failed init leaves ft null, which Open checks before opening
// anything.
struct Library
{
    FT_Library ft = nullptr;
    Library()
    {
        if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
    }
    ~Library()
    {
        if (ft) FT_Done_FreeType(ft);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

struct ResolvedFace
{
    std::string path;
    int index = 0;
    bool bold = false; // the file itself is a bold face
};

// Compares every family name the pattern lists, case-insensitively, not only the first one.
bool HasFamily(FcPattern* pattern, const char* family)
{
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (FcStrCmpIgnoreCase(value, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    return false;
}

// The best face file for a family; with exactFamily, only one of that family.
bool Match(FcConfig* config, const char* family, bool bold, bool exactFamily, ResolvedFace& out)
{
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Japanese coverage is asked for only on the non-exact try, so the system's general choice
    // leans to fonts that can draw Japanese.
    if (!exactFamily) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool ok = false;
    FcChar8* file = nullptr;
    // Fontconfig returns a best match even for a family it does not have, so an exact request is
    // refused unless the match really lists that family.
    if ((!exactFamily || HasFamily(match, family)) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        int index = 0, weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        out.path = reinterpret_cast<const char*>(file);
        out.index = index;
        // The file's own weight decides later whether bold must be synthesized; a match with no
        // weight counts as regular.
        out.bold = weight >= FC_WEIGHT_BOLD;
        ok = true;
    }
    FcPatternDestroy(match);
    return ok;
}

// The face's own family; else the Gothic family; else whatever the system
// draws Japanese with.
bool Resolve(FcConfig* config, FaceKind kind, bool bold, ResolvedFace& out)
{
    if (!config) return false;
    // Out is written only when a try succeeds, so it holds the first of the three matches found.
    return Match(config, FaceFamily(kind), bold, true, out) ||
           Match(config, FaceFamily(FaceKind::Gothic), bold, true, out) ||
           Match(config, FaceFamily(FaceKind::Gothic), bold, false, out);
}

// One opened face file, shared by all its sizes.
struct FaceFileData
{
    // The destructor body frees the face before this member is released, so the library outlives
    // the face.
    std::shared_ptr<Library> library;
    FT_Face face = nullptr;
    bool bold = false;
    // Sorted substitutions from ReadVerticalForms, searched by VerticalForm during Render.
    std::vector<GlyphSubstitution> verticalForms;

    ~FaceFileData()
    {
        if (face) FT_Done_Face(face);
    }
};

class FtSizedFace : public SizedFace
{
  public:
    FtSizedFace(std::shared_ptr<FaceFileData> file, FT_Size size, const FontMetrics& metrics, int em,
                const FaceRequest& request)
        : m_file(std::move(file)), m_size(size), m_metrics(metrics), m_em(em), m_italic(request.italic),
          m_antialiased(request.antialiased)
    {
        // Bold is synthesized only when the file is not already bold. The strength grows with the
        // em, rounded: em 16 gives 32/32 = 1 pixel, em 48 gives 2, and em 8 is raised to 1.
        if (request.bold && !m_file->bold) m_boldStrength = std::max(1, (em + 16) / 32);
    }
    // The size is freed in the body, before m_file is released, so it is never left without its
    // face.
    ~FtSizedFace() override { FT_Done_Size(m_size); }

    FontMetrics Metrics() const override { return m_metrics; }
    std::string FamilyName() const override
    {
        return m_file->face->family_name ? m_file->face->family_name : "";
    }

    bool Render(const GlyphQuery& query, GlyphImage& out) override
    {
        FT_Face face = m_file->face;
        // All sizes share one FT_Face, and the face has a single active size. This size must
        // therefore be activated before every load, or the glyph would come out at whatever size
        // was used last.
        if (FT_Activate_Size(m_size) != 0) return false;
        // With no Unicode value, or one the charmap lacks, index 0 is loaded, which is FreeType's
        // missing-glyph index.
        FT_UInt glyph = query.unicode != 0 ? FT_Get_Char_Index(face, query.unicode) : 0;
        // The vertical-form list holds 16-bit glyph indices only.
        if (query.verticalForm && glyph <= 0xFFFF)
            glyph = VerticalForm(m_file->verticalForms, static_cast<std::uint16_t>(glyph));
        const FT_Int32 flags =
            FT_LOAD_NO_BITMAP | (m_antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        if (FT_Load_Glyph(face, glyph, flags) != 0) return false;
        FT_GlyphSlot slot = face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
        // linearHoriAdvance is unhinted 16.16 fixed point. Adding 0x8000 before the shift rounds
        // to the nearest pixel, so 8.5 becomes 9. The bold strength is added so the pen moves past
        // the widened stems.
        out.advance = static_cast<int>((slot->linearHoriAdvance + 0x8000) >> 16) + m_boldStrength;
        if (m_italic) {
            // The 16.16 matrix maps x to x + 0.25*y and keeps y. Points on the baseline stay put,
            // and a point 12 pixels up moves 3 pixels right.
            FT_Matrix shear = {0x10000, 0x4000, 0, 0x10000};
            FT_Outline_Transform(&slot->outline, &shear);
        }
        // Widens every stem to the right by the strength; the left edge stays.
        if (m_boldStrength > 0) FT_Outline_EmboldenXY(&slot->outline, m_boldStrength * 64, 0);
        // Mono rendering gives one bit per pixel; normal rendering gives one grey byte per pixel.
        if (FT_Render_Glyph(slot, m_antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
            return false;

        const FT_Bitmap& bitmap = slot->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int rows = static_cast<int>(bitmap.rows);
        // A glyph far larger than its em is a damaged outline; it takes room but draws nothing.
        const int limit = 8 * m_em + 64;
        out.left = slot->bitmap_left;
        // bitmap_top counts up from the baseline, so subtracting it from the ascent gives the row
        // from the cell's top. Ascent 14 and bitmap_top 12 put the first row at 2.
        out.top = m_metrics.nAscent - slot->bitmap_top;
        out.width = 0;
        out.height = 0;
        out.coverage.clear();
        // Size and pixels are reset first, so an empty or oversized bitmap still reports advance
        // and position but draws nothing. At em 16 the limit is 8*16+64 = 192.
        if (width <= 0 || rows <= 0 || width > limit || rows > limit || !bitmap.buffer) return true;
        const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
        // Other pixel modes, such as LCD or colour, are left without pixels.
        if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return true;
        // Divisor for scaling to 255. With num_grays 256 it is 255 and rows are copied unchanged.
        // With 16 it is 15, so a value of 7 becomes 7*255/15 = 119.
        const int grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        out.width = width;
        out.height = rows;
        out.coverage.assign(static_cast<std::size_t>(width) * rows, 0);
        const int pitch = bitmap.pitch;
        for (int y = 0; y < rows; ++y) {
            // A negative pitch means the rows are stored bottom-up, so row y is taken from the
            // other end to keep the output top-down.
            const unsigned char* row =
                pitch >= 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(y) * pitch
                           : bitmap.buffer + static_cast<std::ptrdiff_t>(rows - 1 - y) * -pitch;
            std::uint8_t* dst = out.coverage.data() + static_cast<std::size_t>(y) * width;
            if (mono) {
                // Each byte holds eight pixels, most significant bit first.
                for (int x = 0; x < width; ++x)
                    dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (grays == 255) {
                std::copy(row, row + width, dst);
            } else {
                for (int x = 0; x < width; ++x)
                    dst[x] = static_cast<std::uint8_t>(std::min(255, row[x] * 255 / grays));
            }
        }
        return true;
    }

  private:
    std::shared_ptr<FaceFileData> m_file;
    FT_Size m_size;
    FontMetrics m_metrics;
    int m_em;
    bool m_italic;
    bool m_antialiased;
    int m_boldStrength = 0;
};

class FreeTypeBackend : public FontBackend
{
  public:
    // The first call builds the library and resolves every face. If FreeType failed to start,
    // m_library stays set with a null ft, so later calls return null without retrying.
    std::unique_ptr<SizedFace> Open(const FaceRequest& request) override
    {
        if (!m_library) {
            m_library = std::make_shared<Library>();
            ResolveAll();
        }
        if (!m_library->ft) return nullptr;
        std::shared_ptr<FaceFileData> file = OpenFile(request.kind, request.bold);
        if (!file) return nullptr;
        FT_Face face = file->face;

        const int upem = face->units_per_EM;
        int faceAscent = face->ascender;
        int faceDescent = -face->descender;
        // A header with no usable ascender and descender falls back to a one-em cell split 4:1,
        // for example 800 and 200 at 1000 units per em.
        if (faceAscent <= 0 || faceDescent < 0 || faceAscent + faceDescent <= 0) {
            faceAscent = upem * 4 / 5;
            faceDescent = upem - faceAscent;
        }
        const int cellUnits = faceAscent + faceDescent;
        FontMetrics m;
        int em = 0;
        // A positive height is the cell: upem 1000, ascender 880, descender 120 and height 16 give
        // em 16, ascent round(14.08) = 14 and descent 2. A negative height is the em itself, with
        // ascent and descent rounded separately, so the cell can differ from the em by rounding.
        if (request.height > 0) {
            const int h = request.height;
            em = std::max(1, MulDivRound(h, upem, cellUnits));
            m.nAscent = MulDivRound(h, faceAscent, cellUnits);
            m.nDescent = h - m.nAscent;
        } else {
            em = -request.height;
            m.nAscent = MulDivRound(em, faceAscent, upem);
            m.nDescent = MulDivRound(em, faceDescent, upem);
        }
        m.nHeight = m.nAscent + m.nDescent;
        // Internal leading is what the cell holds beyond the em; it is 0 when the cell equals the
        // em.
        m.nInternalLeading = m.nHeight - em;

        // Underline: FreeType gives the centre of the stroke (negative below
        // the baseline). Strike-out: the OS/2 table gives its top.
        m.nUnderlineThickness = std::max(1, MulDivRound(face->underline_thickness, em, upem));
        // The scaled position is subtracted from the ascent (negative positions lie below the
        // baseline), then half the thickness moves from the centre to the top. Position -100,
        // thickness 50, em 16 and upem 1000 give thickness 1 and top 14+2-0 = 16.
        m.nUnderlineTop =
            m.nAscent - MulDivRound(face->underline_position, em, upem) - m.nUnderlineThickness / 2;
        // Without a usable OS/2 entry, the strike-out sits a third of the ascent up and is as
        // thick as the underline. A version of 0xFFFF is treated like no table.
        int strikePosition = faceAscent / 3, strikeSize = face->underline_thickness;
        if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
            strikePosition = os2->yStrikeoutPosition;
            strikeSize = os2->yStrikeoutSize;
        }
        m.nStrikeOutThickness = std::max(1, MulDivRound(strikeSize, em, upem));
        m.nStrikeOutTop = m.nAscent - MulDivRound(strikePosition, em, upem);

        FT_Size size = nullptr;
        // Each sized face gets its own FT_Size, so several sizes of one file can exist together.
        // On failure the size is freed here, since no FtSizedFace takes it over.
        if (FT_New_Size(face, &size) != 0) return nullptr;
        if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) {
            FT_Done_Size(size);
            return nullptr;
        }
        return std::make_unique<FtSizedFace>(file, size, m, em, request);
    }

  private:
    // Finds the files of every face once; fontconfig is needed no longer.
    void ResolveAll()
    {
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (!config) return;
        // All four faces are looked up at both weights. A pair that resolves to nothing stays out
        // of m_resolved, and OpenFile returns null for it.
        for (FaceKind kind : {FaceKind::Gothic, FaceKind::PGothic, FaceKind::Mincho, FaceKind::PMincho})
            for (bool bold : {false, true}) {
                ResolvedFace resolved;
                if (Resolve(config, kind, bold, resolved))
                    m_resolved[{static_cast<int>(kind), bold}] = resolved;
            }
        FcConfigDestroy(config);
    }

    std::shared_ptr<FaceFileData> OpenFile(FaceKind kind, bool bold)
    {
        auto found = m_resolved.find(std::make_pair(static_cast<int>(kind), bold));
        if (found == m_resolved.end()) return nullptr;
        const ResolvedFace& resolved = found->second;
        // Files are cached by path and index, so faces or weights that resolve to the same file
        // share one opened face.
        auto fileKey = std::make_pair(resolved.path, resolved.index);
        auto open = m_files.find(fileKey);
        if (open != m_files.end()) return open->second;

        auto data = std::make_shared<FaceFileData>();
        data->library = m_library;
        if (FT_New_Face(m_library->ft, resolved.path.c_str(), resolved.index, &data->face) != 0) {
            // Reset so that the destructor does not free a face FreeType never made.
            data->face = nullptr;
            return nullptr;
        }
        // Unscalable or unitless faces are refused. The data is dropped, which frees the face, and
        // nothing is cached, so a later request tries the file again.
        if (!FT_IS_SCALABLE(data->face) || data->face->units_per_EM == 0) return nullptr;
        // The Unicode charmap is selected so that Render can look up GlyphQuery::unicode directly.
        FT_Select_Charmap(data->face, FT_ENCODING_UNICODE);
        data->bold = resolved.bold;
        FT_ULong length = 0;
        // The first load, with a null buffer, only reports the table's length; the second fills
        // the buffer.
        if (FT_Load_Sfnt_Table(data->face, TTAG_GSUB, 0, nullptr, &length) == 0 && length > 0) {
            std::vector<std::uint8_t> table(length);
            if (FT_Load_Sfnt_Table(data->face, TTAG_GSUB, 0, table.data(), &length) == 0)
                data->verticalForms = ReadVerticalForms(table.data(), table.size());
        }
        m_files.emplace(fileKey, data);
        return data;
    }

    std::shared_ptr<Library> m_library;
    std::map<std::pair<int, bool>, ResolvedFace> m_resolved;
    std::map<std::pair<std::string, int>, std::shared_ptr<FaceFileData>> m_files;
};

} // namespace

std::unique_ptr<FontBackend> MakeFreeTypeBackend()
{
    return std::make_unique<FreeTypeBackend>();
}

FaceFile FindFaceFile(FaceKind kind)
{
    FaceFile out;
    // Each call builds and destroys its own fontconfig configuration, apart from any installed
    // backend, and resolves the regular weight only.
    FcConfig* config = FcInitLoadConfigAndFonts();
    ResolvedFace resolved;
    if (config && Resolve(config, kind, false, resolved)) {
        out.path = resolved.path;
        out.index = resolved.index;
    }
    if (config) FcConfigDestroy(config);
    return out;
}

} // namespace platform
