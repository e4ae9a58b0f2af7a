# FreeType renders the glyphs of platform/font; the glyph benchmark's reference
# calls it directly.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
