# libjpeg: the JPEG picture decoder in platform/.
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
