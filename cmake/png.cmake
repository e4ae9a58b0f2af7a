# libpng: the PNG picture decoder in platform/.
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
