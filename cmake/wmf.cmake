# libwmf: draws Windows metafiles for the picture decoder in platform/.
pkg_check_modules(WMF REQUIRED IMPORTED_TARGET libwmf)
