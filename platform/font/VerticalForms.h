#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The vertical-writing forms of an OpenType face: its glyph substitution
// table's 'vrt2' feature, or 'vert' when there is no 'vrt2' (single
// substitutions, also behind extension lookups, applied in lookup order).
namespace platform {

using GlyphSubstitution = std::pair<std::uint16_t, std::uint16_t>;

// Reads the substitutions from the bytes of a GSUB table, sorted by the first
// glyph. The table comes from a font file: every offset and count is checked,
// the work is bounded, and what a damaged table does not hold is left out.
std::vector<GlyphSubstitution> ReadVerticalForms(const std::uint8_t* data, std::size_t size);

// The vertical form of a glyph, or the glyph itself.
std::uint16_t VerticalForm(const std::vector<GlyphSubstitution>& forms, std::uint16_t glyph);

} // namespace platform
