# fontconfig finds the face files for platform/font.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
