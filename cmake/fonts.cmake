# Fonts and text output in platform/font: FreeType renders the glyphs,
# fontconfig finds the face files. The glyph benchmark's reference calls
# FreeType directly.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
list(APPEND VMO_PLATFORM_PRIVATE_LIBS PkgConfig::FREETYPE PkgConfig::FONTCONFIG)
list(APPEND VMO_BENCH_LIBS PkgConfig::FREETYPE)
