#pragma once

#include "platform/font/Font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Where fonts come from. The text layer (Font) chooses the face, caches what a
// backend makes, lays characters out, turns vertical glyphs and paints; a
// backend only measures faces and renders single glyphs. The FreeType backend
// is the default; tests install a FakeFontBackend for exact arithmetic.
namespace platform {

// The four faces the kit knows.
enum class FaceKind { Gothic, PGothic, Mincho, PMincho };

struct FaceChoice
{
    FaceKind kind = FaceKind::Gothic;
    bool vertical = false;
};

// A Shift-JIS face name to a face: the kit's four names (and their Latin
// names), "@" in front for vertical writing; anything else is the Gothic face.
FaceChoice ChooseFace(std::string_view sjisFaceName);

// The fontconfig family that draws a face ("IPAGothic" and so on).
const char* FaceFamily(FaceKind kind);

// What a backend is asked to make: one face at one size and style.
struct FaceRequest
{
    FaceKind kind = FaceKind::Gothic;
    int height = 16; // GDI sense: > 0 cell height, < 0 em height; never 0, |height| <= kMaxFontHeight
    bool bold = false;
    bool italic = false;
    bool antialiased = false;
};

// One rendered glyph. Bi-level faces give coverage 0 or 255 only.
struct GlyphImage
{
    int advance = 0; // pixels the pen moves on
    int left = 0;    // column of the first bitmap column, from the pen
    int top = 0;     // row of the first bitmap row, from the top of the cell
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // width * height bytes, rows top down
};

struct GlyphQuery
{
    int code = 0;              // the kit's character code (a byte, or lead + 256 * trail)
    char32_t unicode = 0;      // its Unicode code point, 0 when it has none
    bool verticalForm = false; // the vertical-writing form is wanted (drawn upright; the caller turns it)
};

// A face at one size. Called under the text layer's lock only.
class SizedFace
{
  public:
    virtual ~SizedFace() = default;
    virtual FontMetrics Metrics() const = 0;
    // False when the glyph cannot be rendered; it then takes no room.
    virtual bool Render(const GlyphQuery& query, GlyphImage& out) = 0;
    virtual std::string FamilyName() const = 0;
};

class FontBackend
{
  public:
    virtual ~FontBackend() = default;
    // Null when no face can be made.
    virtual std::unique_ptr<SizedFace> Open(const FaceRequest& request) = 0;
};

// Installs a backend for fonts created from now on (fonts already made keep
// theirs); null restores FreeType. The caller keeps the backend alive while it
// is installed. Installing clears the caches.
void SetFontBackend(FontBackend* backend);

// The FreeType backend's face file for a face (path and index inside the
// file), for tools and benchmarks that need the file itself; an empty path
// when none is installed.
struct FaceFile
{
    std::string path;
    int index = 0;
};
FaceFile FindFaceFile(FaceKind kind);

} // namespace platform
