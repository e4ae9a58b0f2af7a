# zlib: the packed-image benchmark's reference unpacks the same pixels with it.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
