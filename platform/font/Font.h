#pragma once

#include "platform/Types.h"

#include <memory>
#include <string>
#include <string_view>

// Text output for the kit: what GDI fonts did, on FreeType.
//
// What the kit may call (everything else in platform/font is for the drawing
// context, tests, tools and benchmarks):
//
//   platform::Font font(request);       creating a font (CreateFontA); cheap, see below
//   font.IsValid()                      false when no face could be made (CreateFontA failed)
//   font.GetMetrics()                   cell height, ascent, descent (GetTextMetrics)
//   font.GetTextExtent(text)            GetTextExtentPoint32A
//   font.GetCharWidth(code)             the advance of one character
//   font.TextOut(target, x, y, text, paint)   TextOutA with the colours and the
//                                       background mode of the device context
//
// Tests of the kit install platform::FakeFontBackend (FakeFontBackend.h) with
// platform::SetFontBackend to get exactly known advances and glyph boxes.
//
// Text is the kit's Shift-JIS: a lead byte (0x81-0x9F, 0xE0-0xFC) and the byte
// after it are one character; a lead byte in the last position is a character
// of its own. Characters map to Unicode through CP932 (0x5C and 0x7E stay
// ASCII); a character without a glyph draws the face's missing-glyph shape.
//
// Creating a font costs a lookup: faces, sizes and rendered glyphs are cached
// for the whole process, so the kit may create a font for every draw and every
// measure. Font objects are small handles and may be copied. All operations
// are safe to call from any thread (one lock guards the caches).
namespace platform {

// GDI output qualities, with the numbers the kit stores. ANTIALIASED_QUALITY
// and the two ClearType qualities give antialiased glyphs (greys, no colour
// fringes); every other quality gives bi-level glyphs, whose pixels are either
// the text colour or untouched.
enum : int {
    DEFAULT_QUALITY = 0,
    DRAFT_QUALITY = 1,
    PROOF_QUALITY = 2,
    NONANTIALIASED_QUALITY = 3,
    ANTIALIASED_QUALITY = 4,
    CLEARTYPE_QUALITY = 5,
    CLEARTYPE_NATURAL_QUALITY = 6,
};

// Weights: 0 means normal (400); 600 and above draw bold, synthetically
// emboldened when the face has no bold form (each glyph wider by one pixel per 32
// pixels of em, rounded, at least one, and its advance as much wider).
enum : int { FW_DONTCARE = 0, FW_NORMAL = 400, FW_SEMIBOLD = 600, FW_BOLD = 700 };

// Background modes of a text output.
enum : int { TRANSPARENT = 1, OPAQUE = 2 };

// The largest font height (either sign) a font may have; beyond it creation fails.
constexpr int kMaxFontHeight = 2048;

struct FontRequest
{
    // > 0: the cell height (ascent + descent) in pixels; < 0: the em height;
    // 0: a cell height of 16.
    int nHeight = 0;
    int nWeight = FW_NORMAL;
    bool bItalic = false; // glyphs sheared by 1/4 of their height, advances unchanged
    bool bUnderline = false;
    bool bStrikeOut = false;
    int nQuality = DEFAULT_QUALITY;
    // The face name as the kit holds it, in Shift-JIS: "ＭＳ ゴシック",
    // "ＭＳ Ｐゴシック", "ＭＳ 明朝", "ＭＳ Ｐ明朝" (also their names in Latin
    // letters, "MS Gothic" and so on), each optionally with "@" in front for
    // vertical writing. Any other name gives the fixed-pitch Gothic face.
    std::string strFaceName;
};

// Measures of a font in pixels. Rows count from the top of the cell.
struct FontMetrics
{
    int nHeight = 0;          // ascent + descent: the cell height, also the height of every extent
    int nAscent = 0;          // rows above the baseline
    int nDescent = 0;         // rows from the baseline down
    int nInternalLeading = 0; // cell height - em height
    int nUnderlineTop = 0;    // first row of the underline
    int nUnderlineThickness = 0;
    int nStrikeOutTop = 0; // first row of the strike-out line
    int nStrikeOutThickness = 0;
};

// A caller's 32-bit pixels: bytes blue, green, red, and a fourth byte, rows
// nPitch bytes apart (negative for bottom-up storage; lpBits is the top row).
// Output touches only pixels inside rcClip (left and top inclusive, right and
// bottom exclusive) and inside the nWidth x nHeight image.
struct TextTarget
{
    BYTE* lpBits = nullptr;
    int nWidth = 0;
    int nHeight = 0;
    int nPitch = 0;
    RECT rcClip = {0, 0, 0, 0};
};

// How a text output colours its pixels. A drawn pixel gets the colour's blue,
// green and red bytes and 0 in its fourth byte, as GDI leaves it. With OPAQUE
// the text's cell (from x to x + extent width, y to y + cell height) is first
// filled with rgbBack. Antialiased glyphs blend each channel as
// (text * coverage + old * (255 - coverage)) / 255, rounded to nearest.
struct TextPaint
{
    COLORREF rgbText = 0;
    int nBackMode = TRANSPARENT;
    COLORREF rgbBack = 0xFFFFFF;
};

class FontInstance;

class Font
{
  public:
    Font() = default;
    explicit Font(const FontRequest& request);
    Font(const Font& other);
    Font(Font&& other) noexcept;
    Font& operator=(const Font& other);
    Font& operator=(Font&& other) noexcept;
    ~Font();

    bool IsValid() const { return m_instance != nullptr; }
    // All zero for an invalid font.
    FontMetrics GetMetrics() const;
    bool IsVertical() const;
    bool IsAntialiased() const;

    // The width is the sum of the characters' integer advances; the height is
    // the cell height, also for an empty text. An invalid font gives 0 x 0.
    SIZE GetTextExtent(std::string_view sjis) const;
    // The advance of one character code of the kit (a single byte, or lead +
    // 256 * trail); 0 for an invalid font.
    int GetCharWidth(int code) const;

    // Writes the text with the cell's top-left corner at (x, y). The baseline
    // is at y + ascent. Underline and strike-out lines span the extent width.
    //
    // Vertical writing (a face name with "@"), as GDI does it: the text still
    // runs left to right, but every double-byte character is drawn in its
    // vertical-writing form and turned 90 degrees counter-clockwise inside its
    // cell, so that the whole output turned 90 degrees clockwise reads top to
    // bottom with upright characters (single-byte characters stay as they are
    // and lie on their side after the turn). Extents are those of the
    // horizontal face.
    void TextOut(const TextTarget& target, int x, int y, std::string_view sjis, const TextPaint& paint) const;

    // The box (left and top inclusive, right and bottom exclusive) that holds
    // every pixel TextOut(target, x, y, sjis, paint) may write, whatever the
    // target: the text's cell, its lines and every glyph's bitmap. Coordinates
    // are cut to the int range. All zero for an invalid font.
    RECT GetInkBox(int x, int y, std::string_view sjis) const;

    // The family name of the face that draws (for logs and tests).
    std::string GetFamilyName() const;

  private:
    void Release();

    std::shared_ptr<FontInstance> m_instance;
    bool m_underline = false;
    bool m_strikeOut = false;
};

} // namespace platform
