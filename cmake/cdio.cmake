# libcdio reads the table of contents of the machine's CD drives, and
# libcdio-paranoia their digital audio, for the CD audio player (platform/cd/).
pkg_check_modules(CDIO REQUIRED IMPORTED_TARGET libcdio libcdio_cdda libcdio_paranoia)
